// A gallery page is saved where it is asked to be, and a page that cannot be saved fails the
// test that draws it, naming the file.

#include "widgets/testing/gallery.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "widgets/button.h"

namespace ui::gallery {
namespace {

namespace fs = std::filesystem;

const PageGroup kGroup{.folder = "buttons", .sheets = [] {
                         return std::vector<Sheet>{{"button", {cell("at rest", {120, 48}, [] { return components::button::Button("ok", "OK"); })}}};
                       }};
const Page kPage{"buttons", "button", l10n::Language::en, false};

TEST(GalleryPage, IsSavedInAFolderMadeForIt) {
  base::testing::TempFolder temporary;
  const fs::path folder = temporary.path() / "gallery" / "buttons";
  draw_page(kGroup, kPage, folder);
  EXPECT_TRUE(fs::is_regular_file(folder / "button-en-light.png"));
}

TEST(GalleryPage, ThatCannotBeSavedFailsWithItsPath) {
  base::testing::TempFolder temporary;
  const fs::path file = temporary.path() / "taken";
  base::testing::write_file(file, "not a folder");
  for (const fs::path& folder : {file, file / "gallery"}) {
    EXPECT_NONFATAL_FAILURE(draw_page(kGroup, kPage, folder), (folder / "button-en-light.png").string());
  }
}

}  // namespace
}  // namespace ui::gallery
