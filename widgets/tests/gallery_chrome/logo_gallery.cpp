// The brand logo's gallery pages on their own, under <build>/gallery/chrome-logo/, until the
// chrome gallery draws them with its other pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "widgets/tests/gallery_chrome/logo_pages.h"

namespace ui::gallery {
namespace {

class GalleryLogo : public ::testing::TestWithParam<Page> {};

TEST_P(GalleryLogo, DrawsEverySize) { draw_page(GetParam(), logo_sheets(), gallery_folder("chrome-logo")); }

INSTANTIATE_TEST_SUITE_P(Pages, GalleryLogo, ::testing::ValuesIn(logo_pages()), [](const auto& info) {
  std::string name = page_name(info.param);
  std::ranges::replace(name, '-', '_');
  return name;
});

TEST(GalleryLogoIndex, ListsEveryPage) {
  write_index(gallery_folder("chrome-logo"), "Brand logo", logo_pages());
  EXPECT_TRUE(std::filesystem::exists(gallery_folder("chrome-logo") / "index.html"));
}

}  // namespace
}  // namespace ui::gallery
