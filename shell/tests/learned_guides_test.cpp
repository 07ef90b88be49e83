/*
 * Follows the set of read guides from its JSON text, through its file in a data folder, to the one
 * instance shared by the app. The file is loaded at first use; from then on the set in memory
 * decides, and each new mark writes the whole set out again. Text that is not exactly one array of
 * strings counts as no marks, and a failed save costs the file but not the mark in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "shell/learn/learned_guides.h"
#include "ui/test/harness.h"

namespace shell::learn {
namespace {

namespace fs = std::filesystem;
using base::testing::read_file_text;
using base::testing::TempFolder;
using Ids = std::set<std::string, std::less<>>;

class LearnedGuidesFile : public ::testing::Test {
 protected:
  std::string file() const { return read_file_text(temp.path() / "learned.json"); }

  // Has to be declared before the set below, whose initialiser takes the folder's path.
  TempFolder temp;
  LearnedGuides guides{temp.path()};
};

TEST_F(LearnedGuidesFile, OnlyANewMarkWritesAndIdsAreInByteOrder) {
  guides.mark_read("open");
  EXPECT_EQ(file(), "[\n  \"open\"\n]");
  guides.mark_read("edit");
  EXPECT_EQ(file(), "[\n  \"edit\",\n  \"open\"\n]");
  // Removing the file makes a write visible: marking a known id again must not bring it back.
  fs::remove(temp.path() / "learned.json");
  guides.mark_read("open");
  EXPECT_FALSE(fs::exists(temp.path() / "learned.json"));
  EXPECT_TRUE(guides.contains("open"));
  EXPECT_FALSE(guides.contains("play"));
  EXPECT_EQ(guides.count(), 2u);
}

TEST_F(LearnedGuidesFile, TheFileIsReadOnFirstUse) {
  // The set already exists at this point, so finding these ids shows that its constructor did not
  // read the file. The repeated id counts once, which gives 2.
  temp.write("learned.json", " [\"loud\", \"noise\", \"loud\"]\n");
  EXPECT_EQ(guides.count(), 2u);
  // The new content is ignored because the set is already loaded. The next mark then replaces it
  // with the two ids from memory plus the new one.
  temp.write("learned.json", "[]");
  EXPECT_TRUE(guides.contains("loud"));
  guides.mark_read("fix");
  EXPECT_EQ(file(), "[\n  \"fix\",\n  \"loud\",\n  \"noise\"\n]");
}

TEST(LearnedGuidesText, ReaderAcceptsOnlyAnArrayOfStrings) {
  struct Row {
    std::string text;
    std::optional<Ids> ids;
  };
  // An empty array is a valid, empty set, while an empty text is refused with nullopt. White space
  // around the array is allowed; a second value or a comma after it is not.
  const std::vector<Row> rows = {
      {R"(["open", "edit"])", Ids{"edit", "open"}},
      {"\t\r\n[\"a\\n\"] \n", Ids{"a\n"}},
      {R"(["x", "x"])", Ids{"x"}},
      {"[]", Ids{}},
      {"", std::nullopt},
      {R"({"open": true})", std::nullopt},
      {"3", std::nullopt},
      {R"(["open", 3])", std::nullopt},
      {R"(["open"] ["edit"])", std::nullopt},
      {R"(["open"],)", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(parse_learned_guides(row.text), row.ids);
  }
}

TEST(LearnedGuidesText, IdsAreEscaped) {
  EXPECT_EQ(learned_guides_text({"q\"uote", "t\tab\x01"}), "[\n  \"q\\\"uote\",\n  \"t\\tab\\u0001\"\n]");
  // The byte 0xFF cannot occur in UTF-8, so there is no valid text to write and the result is
  // nullopt.
  EXPECT_EQ(learned_guides_text({"bad\xff"}), std::nullopt);
}

TEST_F(LearnedGuidesFile, ADamagedFileCountsAsEmptyAndIsReplaced) {
  for (const char* damaged : {R"({"a": 1})", "7", R"(["a", 1])", R"(["a"] x)"}) {
    SCOPED_TRACE(damaged);
    // A new folder and set for each text, because a set reads its file only once.
    TempFolder folder;
    folder.write("learned.json", damaged);
    LearnedGuides fresh(folder.path());
    EXPECT_EQ(fresh.count(), 0u);
    fresh.mark_read("record");
    EXPECT_EQ(read_file_text(folder.path() / "learned.json"), "[\n  \"record\"\n]");
  }
}

TEST_F(LearnedGuidesFile, AFailedSaveWarnsAndKeepsTheMark) {
  // A plain file stands where the folder would be, so learned.json cannot be created below it and
  // the save has to fail.
  temp.write("blocked", "a file where the data folder should be");
  LearnedGuides blocked(temp.path() / "blocked");
  base::testing::CapturedLog log(base::log::Level::Warn);
  blocked.mark_read("session");
  EXPECT_TRUE(blocked.contains("session"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].starts_with("[WARN shell::learn] learned guides: ")) << log.lines[0];
}

TEST(LearnedGuidesOfTheApp, EveryPanelMarksTheOneSet) {
  TempFolder temp;
  ui::test::Harness h;
  h.app().set_global(LearnedGuidesGlobal{std::make_shared<LearnedGuides>(temp.path())});
  // The start screen's panel and the editor's compact panel each reach the set on their own.
  learned_guides(h.app()).mark_read("open");
  learned_guides(h.app()).mark_read("markers");
  EXPECT_EQ(read_file_text(temp.path() / "learned.json"), "[\n  \"markers\",\n  \"open\"\n]");
}

TEST(LearnedGuidesOfTheApp, WithoutAnInstalledSetMarksStayInMemory) {
  ui::test::Harness h;
  // Two separate lookups must reach the same set even though no global was installed, or the mark
  // would be lost between them.
  learned_guides(h.app()).mark_read("open");
  EXPECT_TRUE(learned_guides(h.app()).contains("open"));
}

}  // namespace
}  // namespace shell::learn
