// The tests of a gallery program: one per registered page, and one that writes the index of each
// folder. They live beside `register_pages`, so that a program links them exactly when it
// registers pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

std::vector<PageGroup>& groups() {
  static std::vector<PageGroup> all;
  return all;
}

// A page and the group that draws it.
struct GroupPage {
  std::size_t group;
  Page page;
};

void PrintTo(const GroupPage& entry, std::ostream* out) { PrintTo(entry.page, out); }

// The pages of the group, in its languages and both appearances.
std::vector<GroupPage> pages_of(std::size_t index) {
  const PageGroup& group = groups()[index];
  std::vector<GroupPage> all;
  const std::size_t languages = group.every_language ? l10n::language_count : 1;
  for (const Sheet& sheet : group.sheets()) {
    for (std::size_t language = 0; language < languages; ++language) {
      for (bool dark : {false, true}) {
        all.push_back({index, {group.folder, sheet.widget, static_cast<l10n::Language>(language), dark}});
      }
    }
  }
  return all;
}

// Every page, each folder's groups in the order of their rank.
std::vector<GroupPage> all_pages() {
  std::vector<std::size_t> order(groups().size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [](std::size_t index) { return groups()[index].rank; });
  std::vector<GroupPage> all;
  for (const std::size_t index : order) std::ranges::move(pages_of(index), std::back_inserter(all));
  return all;
}

struct Gallery : ::testing::TestWithParam<GroupPage> {};

TEST_P(Gallery, DrawsEveryStateWithinItsBox) {
  const auto& [group, page] = GetParam();
  draw_page(groups()[group], page, gallery_folder(page.folder));
}

INSTANTIATE_TEST_SUITE_P(Pages, Gallery, ::testing::ValuesIn(all_pages()), [](const auto& info) {
  std::string name = info.param.page.folder + "_" + page_name(info.param.page);
  std::ranges::replace(name, '-', '_');
  return name;
});

TEST(GalleryIndex, ListsEveryPageOfEachFolder) {
  std::map<std::string, std::vector<Page>> folders;
  for (GroupPage& entry : all_pages()) folders[entry.page.folder].push_back(std::move(entry.page));
  for (const auto& [folder, pages] : folders) {
    write_index(gallery_folder(folder), pages);
    EXPECT_TRUE(std::filesystem::exists(gallery_folder(folder) / "index.html")) << folder;
  }
}

}  // namespace

bool register_pages(PageGroup group) {
  groups().push_back(std::move(group));
  return true;
}

}  // namespace ui::gallery
