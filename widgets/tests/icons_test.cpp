/*
 * Checks the icon set in three places: the SVG files in the icon folder, the name table compiled
 * into the program and the loader that serves icons by path. The hand-written list in
 * expected_names is the reference, and the first test holds both folder and table to it, so the
 * later tests can walk either one. Those check the markup of each file, what it draws at 16 px and
 * which paths the loader accepts.
 */
#include "widgets/icons.h"

#include "ui/svg.h"
#include "widgets/icon_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ui {
namespace {

// A new icon needs its file, an entry here and an entry in icons::kNames, or the set test fails.
// Names must not repeat: the set comparison would hide a duplicate here, but the size comparison
// would not.
const std::vector<std::string>& expected_names() {
  static const std::vector<std::string> names{
      "activity", "audio-lines", "audio-waveform", "bandage", "bell", "book-open", "bot", "brush",
      "brush-cleaning", "chart-column", "check", "chevron-down", "chevron-left", "chevron-right", "chevron-up",
      "chevrons-up-down", "circle", "circle-alert", "circle-check", "circle-question-mark", "clock", "compass",
      "crop", "download", "ellipsis", "eraser", "external-link", "fast-forward", "file-plus", "file-text", "flag",
      "folder-open", "gauge", "graduation-cap", "hard-drive-download", "headphones", "house", "inbox", "info",
      "lasso", "layers", "layout-template", "lightbulb", "list-ordered", "lock", "magnet", "mail", "maximize-2",
      "menu", "metronome", "mic", "monitor", "moon", "move-horizontal", "music", "package", "pause", "play", "plus",
      "radio", "redo-2", "repeat", "rewind", "rotate-ccw", "scan-search", "scissors", "search", "settings",
      "sliders-horizontal", "speaker", "square", "square-dashed", "star", "sun", "sun-moon", "timer", "undo-2",
      "volume-1", "wind", "wrench", "x", "zoom-in", "zoom-out"};
  return names;
}

// Binary mode keeps the bytes as they are on disk, which the loader comparison relies on. A file
// that cannot be opened gives an empty string, so it shows up as lacking its required attributes.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(Icons, TheFolderHoldsExactlyTheSet) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ORV_ICON_FOLDER)) {
    EXPECT_EQ(entry.path().extension(), ".svg") << entry.path();
    files.insert(entry.path().stem().string());
  }
  EXPECT_EQ(files, std::set<std::string>(expected_names().begin(), expected_names().end()));
  EXPECT_EQ(icons::kNames.size(), expected_names().size());
  // A std::set iterates in sorted order, so this also requires kNames to be sorted by bytes:
  // "chevron-up" comes before "chevrons-up-down" because '-' is less than 's'.
  EXPECT_TRUE(std::ranges::equal(icons::kNames, files));
}

TEST(Icons, EveryFileIsASmallStrokedDrawing) {
  // Matches opening tags alone, since a closing tag has a slash after the bracket and not a
  // letter.
  const std::regex element("<([a-zA-Z]+)");
  const std::set<std::string> shapes{"svg", "path", "circle", "rect", "line", "polyline", "polygon", "ellipse"};
  for (const std::string& name : expected_names()) {
    const std::string svg = read_text(std::filesystem::path(ORV_ICON_FOLDER) / (name + ".svg"));
    EXPECT_LT(svg.size(), 1024u) << name;
    for (const char* required : {"viewBox=\"0 0 16 16\"", "fill=\"none\"", "stroke=\"currentColor\"",
                                 "stroke-width=\"1.5\"", "stroke-linecap=\"round\"", "stroke-linejoin=\"round\""}) {
      EXPECT_NE(svg.find(required), std::string::npos) << name << " lacks " << required;
    }
    for (const char* refused : {"href", "url(", "style", "<text", "<image", "<script", "transform"}) {
      EXPECT_EQ(svg.find(refused), std::string::npos) << name << " holds " << refused;
    }
    // First and last occurrence being the same place means the attribute appears once. That one is
    // the fill="none" required above, so a shape cannot add its own. The same works for "stroke=",
    // which does not match "stroke-width=".
    EXPECT_EQ(svg.find("fill="), svg.rfind("fill=")) << name << " sets a fill of its own";
    EXPECT_EQ(svg.find("stroke="), svg.rfind("stroke=")) << name << " sets a stroke of its own";
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(shapes.contains((*it)[1].str())) << name << " holds <" << (*it)[1].str();
    }
  }
}

TEST(Icons, EveryIconDrawsSomethingAt16PixelsInOneColour) {
  for (const std::string_view name : icons::kNames) {
    const std::optional<std::string_view> svg = icon_svg("icons/" + std::string(name) + ".svg");
    ASSERT_TRUE(svg) << name;
    auto pixels = rasterize_svg(*svg, 16, 16, 1, {});
    ASSERT_TRUE(pixels) << name << ": " << pixels.error().message;
    int drawn = 0;
    // Four bytes a pixel with alpha last. Transparent pixels are skipped, so `drawn` counts the
    // pixels the strokes touch.
    for (std::size_t i = 0; i < pixels->pixels.size(); i += 4) {
      const std::uint8_t alpha = pixels->pixels[i + 3];
      if (alpha == 0) continue;
      ++drawn;
      // currentColor is black when nothing sets it: every drawn pixel is black at some alpha.
      EXPECT_EQ(pixels->pixels[i] + pixels->pixels[i + 1] + pixels->pixels[i + 2], 0) << name;
    }
    EXPECT_GT(drawn, 12) << name;
  }
}

TEST(Icons, TheLoaderServesOnlyTheSet) {
  const AssetLoader loader = icon_set_loader();
  EXPECT_TRUE(loader("icons/x.svg"));
  EXPECT_EQ(*loader("icons/plus.svg"), read_text(std::filesystem::path(ORV_ICON_FOLDER) / "plus.svg"));
  // Paths are matched as written and not resolved: "icons/../icons/x.svg" is refused although a
  // file system would lead it to an icon that exists.
  for (const char* path : {"icons/nothing.svg", "x.svg", "icons/x", "icons/../icons/x.svg", "", "icons/.svg"}) {
    EXPECT_FALSE(loader(path)) << path;
  }
  // Being constexpr, this also proves that an IconId can be made from a literal at compile time.
  constexpr IconId plus = "plus";
  EXPECT_EQ(plus.path(), "icons/plus.svg");
  EXPECT_EQ(plus.name(), "plus");
}

}  // namespace
}  // namespace ui
