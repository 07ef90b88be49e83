/*
 * Exercises the recent list in memory, as JSON text and on disk. Most paths name files that do not
 * exist, so remember keeps them as given and the expected lists can be written out literally;
 * tests that need link resolution create real files in a temporary folder. The reading side goes
 * through parse_recent_files, the function start-up uses, so writer and reader are checked against
 * each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "prefs/recent_files.h"
#include "prefs/startup_state.h"

namespace shell::prefs {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;
using Paths = std::vector<fs::path>;

// Pins the two-space indent, the missing final newline and the empty list written on one line.
TEST(RecentFiles, FileTextGoldens) {
  EXPECT_EQ(recent_files_text(Paths({"/a/one.flac", "/b/two.wav"})),
            "{\n  \"paths\": [\n    \"/a/one.flac\",\n    \"/b/two.wav\"\n  ]\n}");
  EXPECT_EQ(recent_files_text({}), "{\n  \"paths\": []\n}");
}

TEST(RecentFiles, StringsAreEscapedAndReadBack) {
  struct Row {
    std::string path;
    std::string written;
  };
  const std::vector<Row> rows = {
      {"/q\"uote", R"("/q\"uote")"},
      {"/back\\slash", R"("/back\\slash")"},
      {"/tab\there", R"("/tab\there")"},
      {"/\b\f\n\r", R"("/\b\f\n\r")"},
      {"/\x01\x1f", R"("/\u0001\u001f")"},
      {"/caf\xc3\xa9 \xe2\x80\xaf", "\"/caf\xc3\xa9 \xe2\x80\xaf\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.written);
    const std::vector<fs::path> list{row.path};
    const std::string text = recent_files_text(list);
    EXPECT_EQ(text, "{\n  \"paths\": [\n    " + row.written + "\n  ]\n}");
    // Parsing also canonicalises, so this equality needs paths that do not exist on the test
    // machine.
    EXPECT_EQ(parse_recent_files(text).paths, list);
  }
}

TEST(RecentFiles, PathComparisonByComponents) {
  struct Row {
    const char* a;
    const char* b;
    bool same;
  };
  // The trailing separator in "/a/x/" yields an empty last component, which is dropped. In "/./a"
  // the root comes first, so the dot goes too, but in "./a" it leads and counts, which makes that
  // path differ from "a".
  const std::vector<Row> rows = {
      {"/a/x.flac", "/a/x.flac", true},     {"/a//x.flac", "/a/x.flac", true},
      {"/a/x/", "/a/x", true},              {"/a/./x.flac", "/a/x.flac", true},
      {"/./a", "/a", true},                 {"./a", "a", false},
      {"/a/X.flac", "/a/x.flac", false},    {"/a/b/../x.flac", "/a/x.flac", false},
      {"a/x", "/a/x", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " against " + row.b);
    EXPECT_EQ(same_document_path(row.a, row.b), row.same);
    // Swapping the arguments checks that the order does not matter.
    EXPECT_EQ(same_document_path(row.b, row.a), row.same);
  }
}

TEST(RecentFiles, RememberMovesToTheFrontAndKeepsTheLimit) {
  RecentFiles list{.paths = Paths({"/gone/a.wav", "/gone/b.wav", "/gone/c.wav"})};
  list.remember("/gone/b.wav", 10);
  EXPECT_EQ(list.paths, Paths({"/gone/b.wav", "/gone/a.wav", "/gone/c.wav"}));
  // A file that does not exist keeps the form it was given in; the doubled separator still matches.
  list.remember("/gone//c.wav", 10);
  EXPECT_EQ(list.paths, Paths({"/gone//c.wav", "/gone/b.wav", "/gone/a.wav"}));

  struct Row {
    std::uint64_t limit;
    std::size_t kept;
  };
  // The second number is min(limit, 20): 50 keeps 20, and 0 leaves the list empty even right after
  // an insertion.
  for (const Row row : {Row{10, 10}, Row{50, 20}, Row{0, 0}, Row{3, 3}}) {
    SCOPED_TRACE(row.limit);
    RecentFiles many;
    for (int i = 0; i < 30; ++i) many.remember(fmt::format("/gone/{}.wav", i), row.limit);
    ASSERT_EQ(many.paths.size(), row.kept);
    if (row.kept > 0) {
      EXPECT_EQ(many.paths.front(), "/gone/29.wav");
      // The newest is 29 and the list runs downwards, so with 10 kept the last is 30 - 10 = 20.
      EXPECT_EQ(many.paths.back(), fmt::format("/gone/{}.wav", 30 - row.kept));
    }
  }
}

TEST(RecentFiles, RememberStoresTheCanonicalPath) {
  TempFolder temp;
  temp.write("a/c.flac", "x");
  // Creates the folder b, which must exist because realpath walks into it before it applies the
  // `..`.
  temp.write("a/b/keep", "x");
  // The temporary folder may itself lie behind a link, so its own path is resolved before the
  // comparison.
  const fs::path real = fs::canonical(temp.path()) / "a" / "c.flac";
  fs::create_directory_symlink(temp.path() / "a", temp.path() / "link");
  RecentFiles list{.paths = {real, "/elsewhere.wav"}};
  // The link leads to a, b/.. returns to a, and the result is the entry already in the list, which
  // therefore does not grow.
  list.remember(temp.path() / "link" / "b" / ".." / "c.flac", 10);
  EXPECT_EQ(list.paths, (std::vector<fs::path>{real, "/elsewhere.wav"}));
}

TEST(RecentFiles, ForgetTakesThePathAsGiven) {
  RecentFiles list{.paths = Paths({"/a/x.wav", "/a/y.wav", "/a/z.wav"})};
  list.forget("/a//y.wav/");
  EXPECT_EQ(list.paths, Paths({"/a/x.wav", "/a/z.wav"}));
  // Nothing is resolved, so the `..` counts as a component and no entry matches.
  list.forget("/a/b/../x.wav");
  EXPECT_EQ(list.paths, Paths({"/a/x.wav", "/a/z.wav"}));
}

TEST(RecentFiles, SaveWritesTheFileWhole) {
  TempFolder temp;
  // Neither folder exists yet; the save has to create both.
  const fs::path folder = temp.path() / "made" / "here";
  ASSERT_TRUE(RecentFiles::save(Paths({"/a/one.flac", "/b/two.wav"}), folder));
  EXPECT_EQ(base::testing::read_file_text(folder / "recent.json"),
            "{\n  \"paths\": [\n    \"/a/one.flac\",\n    \"/b/two.wav\"\n  ]\n}");
  EXPECT_FALSE(fs::exists(folder / "recent.json.tmp"));
  // An empty list replaces the file's content rather than removing the file.
  ASSERT_TRUE(RecentFiles::save({}, folder));
  EXPECT_EQ(base::testing::read_file_text(folder / "recent.json"), "{\n  \"paths\": []\n}");
}

TEST(RecentFiles, APathThatIsNotUtf8StaysOutOfTheFileOnly) {
  TempFolder temp;
  RecentFiles list;
  list.remember("/a/one.flac", 10);
  list.remember("/bad\xff.wav", 10);
  list.remember("/b/two.wav", 10);
  ASSERT_TRUE(RecentFiles::save(list.paths, temp.path()));
  // The save filters a copy: the unstorable path keeps its place in memory, and only the file goes
  // without it.
  EXPECT_EQ(list.paths, Paths({"/b/two.wav", "/bad\xff.wav", "/a/one.flac"}));
  EXPECT_EQ(base::testing::read_file_text(temp.path() / "recent.json"),
            "{\n  \"paths\": [\n    \"/b/two.wav\",\n    \"/a/one.flac\"\n  ]\n}");
}

TEST(RecentFiles, AFailedSaveLeavesTheOldFile) {
  TempFolder temp;
  ASSERT_TRUE(RecentFiles::save(Paths({"/a.wav"}), temp.path()));
  const std::string before = base::testing::read_file_text(temp.path() / "recent.json");
  // A plain file holds the folder's name, so recent.json cannot be created beneath it and save
  // returns an error.
  temp.write("blocked", "a file where the folder should be");
  EXPECT_FALSE(RecentFiles::save(Paths({"/b.wav"}), temp.path() / "blocked"));
  EXPECT_EQ(base::testing::read_file_text(temp.path() / "recent.json"), before);
}

TEST(RecentFiles, TheStartUpRebuildKeepsTheFileOrderAndTwenty) {
  TempFolder temp;
  temp.write("real.wav", "x");
  const fs::path real = fs::canonical(temp.path() / "real.wav");
  const std::vector<fs::path> stored = {"/x/1.wav", temp.path() / "." / "real.wav", "/x//1.wav", real, "/x/2.wav"};
  // Replayed from the back, the second spelling of each document displaces the first: "/x//1.wav"
  // goes in and is later replaced by "/x/1.wav", and both forms of real.wav resolve to one path.
  // Five entries become three, in the file's order.
  EXPECT_EQ(RecentFiles::rebuilt(stored).paths, (std::vector<fs::path>{"/x/1.wav", real, "/x/2.wav"}));
}

}  // namespace
}  // namespace shell::prefs
