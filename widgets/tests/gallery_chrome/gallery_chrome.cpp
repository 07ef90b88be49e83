// The gallery of the window chrome: each registered group of pages (chrome_pages.h) drawn cell
// by cell in its languages and both appearances under <build>/gallery/chrome/, with an
// index.html. A cell fails when it does not settle, draws nothing, or has a text reach past its
// box without being cut by design.

#include <gtest/gtest.h>

#include <algorithm>

#include "widgets/appearance.h"
#include "widgets/tests/gallery_chrome/chrome_pages.h"

namespace ui::gallery {
namespace {

std::vector<PageGroup>& groups() {
  static std::vector<PageGroup> all;
  return all;
}

std::vector<PageGroup> ranked() {
  std::vector<PageGroup> all = groups();
  std::ranges::stable_sort(all, {}, &PageGroup::rank);
  return all;
}

}  // namespace

bool register_pages(int rank, std::function<std::vector<Sheet>()> sheets, bool every_language,
                    std::function<void(test::WidgetHarness&)> before_each) {
  groups().push_back({rank, std::move(sheets), every_language, std::move(before_each)});
  return true;
}

std::vector<Sheet> chrome_sheets() {
  std::vector<Sheet> all;
  for (const PageGroup& group : ranked()) std::ranges::move(group.sheets(), std::back_inserter(all));
  return all;
}

std::vector<Page> chrome_pages() {
  std::vector<Page> all;
  for (const PageGroup& group : ranked()) {
    for (const Sheet& sheet : group.sheets()) {
      const std::size_t languages = group.every_language ? l10n::language_count : 1;
      for (std::size_t language = 0; language < languages; ++language) {
        for (bool dark : {false, true}) all.push_back({sheet.widget, static_cast<l10n::Language>(language), dark});
      }
    }
  }
  return all;
}

Cell window_cell(std::string caption, Size size, std::function<AnyElement(ViewContext&)> bar, std::function<void(test::Harness&)> act) {
  return {std::move(caption), size,
          [bar = std::move(bar)](ViewContext& cx) {
            const UiPalette& palette = theme_colors(cx.app());
            return kit::root()
                .size_full()
                .flex_col()
                .bg(palette.window_background)
                .text_color(palette.text)
                .child(bar(cx))
                .child(div().flex_1())
                .into_any_element();
          },
          std::move(act)};
}

namespace {

struct GalleryChrome : ::testing::TestWithParam<Page> {};

// The hook of the group that holds the page's sheet.
std::function<void(test::WidgetHarness&)> before_each_of(const Page& page) {
  for (const PageGroup& group : ranked()) {
    const std::vector<Sheet> sheets = group.sheets();
    if (std::ranges::find(sheets, page.widget, &Sheet::widget) != sheets.end()) return group.before_each;
  }
  return nullptr;
}

TEST_P(GalleryChrome, DrawsEveryStateWithinItsBox) {
  draw_page(GetParam(), chrome_sheets(), gallery_folder("chrome"), before_each_of(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sheets, GalleryChrome, ::testing::ValuesIn(chrome_pages()), [](const auto& info) {
  std::string name = page_name(info.param);
  std::ranges::replace(name, '-', '_');
  return name;
});

TEST(GalleryChromeIndex, ListsEverySheet) {
  write_index(gallery_folder("chrome"), "Window chrome", chrome_pages());
  EXPECT_TRUE(std::filesystem::exists(gallery_folder("chrome") / "index.html"));
}

}  // namespace
}  // namespace ui::gallery
