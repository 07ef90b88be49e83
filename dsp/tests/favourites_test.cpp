/*
 * Tests how favourites are read from and saved to favourites.json in a temporary folder. Reading
 * keeps whatever can be understood and marks the result partial when something was left out.
 * Saving through FavouritesFile depends on the read before it: a file that was not taken whole is
 * moved to a backup name before the first save replaces it. Most tests write raw JSON, read it
 * back, and compare the names, values and flags.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "dsp/rack/favourites.h"

namespace sound_app::dsp {
namespace {

namespace fs = std::filesystem;
using Id = RackEffectId;
using base::testing::CapturedLog;
using base::testing::TempFolder;

void write_text(const fs::path& path, std::string_view text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller reads it. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string favourite_json(std::string_view name, std::string_view items) {
  // The doubled braces are fmt's escapes for single ones. The name is inserted without JSON
  // escaping, which lets a test put invalid bytes into the file.
  return fmt::format(R"({{"name":"{}","items":[{}]}})", name, items);
}

std::string file_of(std::string_view elements) {
  return fmt::format(R"({{"favourites":[{}]}})", elements);
}

constexpr std::string_view kGate = R"({"fx":"gate","values":[-50]})";
// What kGate reads as: the file gives only the first value, -50, and the other three are filled in
// from the gate's defaults.
const Favourite kGateFavourite{"Gate", {{Id::Gate, {-50, 2, 200, -40}, true}}, std::nullopt};

class FavouritesFolder : public ::testing::Test {
 protected:
  fs::path file() const { return folder_.path() / "favourites.json"; }
  // This reads without a FavouritesFile, so it neither logs nor affects what a later save does.
  FavouritesRead read() const { return read_favourites(folder_.path()); }
  const fs::path& folder() const { return folder_.path(); }

  // Whether saving through FavouritesFile moved the file aside first.
  bool set_aside_on_first_save() {
    FavouritesFile favourites(folder());
    const auto list = favourites.read();
    // The old text has to be taken before the save overwrites it; it is then compared with the
    // backup to show that nothing was lost.
    const std::string before = read_text(file());
    EXPECT_TRUE(favourites.save(list).has_value());
    const bool aside = fs::exists(folder() / "favourites.json.bak");
    if (aside) {
      EXPECT_EQ(read_text(folder() / "favourites.json.bak"), before);
    }
    return aside;
  }

 private:
  TempFolder folder_;
};

struct FileCase {
  std::string name;
  std::string text;
  std::vector<std::string> names;  // the favourites read, in order
  bool partial;
};

// Damage inside one favourite costs only that favourite, while broken syntax or encoding costs the
// whole file. An unknown effect name drops the favourite that holds it, and a blank name does too,
// but the spaces around " a " are kept.
TEST_F(FavouritesFolder, ReadsWhatItCanAndTellsWhatItLeftOut) {
  const FileCase cases[] = {
      {"extra key", R"({"version":3,"favourites":[)" + favourite_json("Gate", kGate) + "]}",
       {"Gate"}, false},
      {"empty object", "{}", {}, false},
      {"sequence form", "[[" + favourite_json("Gate", kGate) + R"(,["Pair",[]]]])",
       {"Gate", "Pair"}, false},
      {"favourites twice", R"({"favourites":[],"favourites":[]})", {}, true},
      {"blank and spaced names",
       file_of(favourite_json("   ", kGate) + "," + favourite_json(" a ", kGate)), {" a "}, true},
      {"bad item", file_of(favourite_json("Bad", R"({"fx":"gat","values":[]})") + "," +
                           favourite_json("Good", kGate)),
       {"Good"}, true},
      {"missing name", file_of(R"({"items":[]},)" + favourite_json("Good", kGate)), {"Good"}, true},
      {"syntax error", file_of(favourite_json("Gate", kGate)) + ",", {}, true},
      {"wrong top level", R"("favourites")", {}, true},
      {"null favourites", R"({"favourites":null})", {}, true},
      {"depth bomb",
       std::string(kFavouritesFileLimit / 2, '[') + std::string(kFavouritesFileLimit / 2, ']'),
       {},
       true},
      {"invalid UTF-8", file_of(favourite_json("Gate\xC3(", kGate)), {}, true},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_text(file(), c.text);
    // The local variable hides the method of the same name from here on, even in its own
    // initializer, hence this->.
    const FavouritesRead read = this->read();
    std::vector<std::string> names;
    for (const Favourite& f : read.favourites) names.push_back(f.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(read.partial, c.partial);
    // Leaving something out sets partial but gives no warning text. The nested brackets fill the
    // size limit without passing it, so they are refused as content and not for their length.
    EXPECT_FALSE(read.warning.has_value());
  }
}

TEST_F(FavouritesFolder, LimitsOfFiveHundredFavouritesAndSixtyFourItems) {
  std::string elements;
  for (int i = 0; i < 501; ++i) {
    // Bad entries are 7, 107, 207, 307 and 407 among the first 500. They count towards the limit,
    // so 500 - 5 = 495 remain and the last one is f499.
    const bool bad = i % 100 == 7;
    elements += (i ? "," : "") +
                favourite_json(fmt::format("f{}", i), bad ? R"(["gate",["x"]])" : kGate);
  }
  write_text(file(), file_of(elements));
  FavouritesRead read = this->read();
  ASSERT_EQ(read.favourites.size(), 495u);  // five of the first 500 are bad; 501st unread
  EXPECT_EQ(read.favourites.back().name, "f499");
  EXPECT_TRUE(read.partial);

  std::string items;
  // Of 70 items 64 are kept, and the gain of 99 is clamped to 24. An item without an enabled flag
  // reads as enabled.
  for (int i = 0; i < 70; ++i) items += std::string(i ? "," : "") + R"(["amplify",[99]])";
  write_text(file(), file_of(favourite_json("Long", items)));
  read = this->read();
  ASSERT_EQ(read.favourites.size(), 1u);
  ASSERT_EQ(read.favourites[0].items.size(), 64u);
  EXPECT_EQ(read.favourites[0].items[63], (RackItem{Id::Amplify, {24}, true}));
  EXPECT_TRUE(read.partial);
}

TEST_F(FavouritesFolder, NamesKeepTwoHundredCharacters) {
  std::string name;
  // This letter takes two bytes in UTF-8, so 200 kept characters are 400 bytes. A limit counted in
  // bytes would fail the size check below.
  for (int i = 0; i < 201; ++i) name += "é";
  write_text(file(), file_of(favourite_json(name, kGate)));
  const FavouritesRead read = this->read();
  ASSERT_EQ(read.favourites.size(), 1u);
  EXPECT_EQ(read.favourites[0].name.size(), 400u);
  EXPECT_TRUE(read.partial);

  // Unicode spaces count as blank too, so this favourite is dropped.
  write_text(file(), file_of(favourite_json("\xE2\x80\x83\xC2\xA0", kGate)));  // em space, nbsp
  EXPECT_TRUE(this->read().favourites.empty());
}

TEST_F(FavouritesFolder, ReadsUpToOneMebibyte) {
  const std::string content = file_of(favourite_json("Gate", kGate));
  // Spaces after the JSON are valid, so the padding brings the file to exactly the limit without
  // changing its meaning.
  write_text(file(), content + std::string(kFavouritesFileLimit - content.size(), ' '));
  ASSERT_EQ(fs::file_size(file()), 1'048'576u);
  CapturedLog log;
  {
    FavouritesFile favourites(folder());
    EXPECT_EQ(favourites.read(), std::vector<Favourite>{kGateFavourite});
  }
  EXPECT_TRUE(log.lines.empty());

  // One byte more and the file is not read at all.
  write_text(file(), content + std::string(kFavouritesFileLimit - content.size() + 1, ' '));
  const FavouritesRead read = this->read();
  EXPECT_TRUE(read.favourites.empty());
  EXPECT_EQ(read.warning, "the favourites file is too large; it was not read");
  EXPECT_TRUE(set_aside_on_first_save());
  // One line comes from FavouritesFile's read and one from its save. The direct read above adds
  // none, as it only returns its warning.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0],
            "[WARN sound_app::effects] the favourites file is too large; it was not read");
  EXPECT_EQ(log.lines[1],
            fmt::format("[WARN sound_app::effects] the favourites file could not be read whole; "
                        "it was kept as {}",
                        (folder() / "favourites.json.bak").string()));
}

TEST_F(FavouritesFolder, NoFolderOrNoFileMeansNone) {
  EXPECT_TRUE(read_favourites(std::nullopt).favourites.empty());
  const FavouritesRead none = read();
  EXPECT_TRUE(none.favourites.empty());
  EXPECT_FALSE(none.partial);
  EXPECT_FALSE(FavouritesFile(std::nullopt).save({}).has_value());
}

TEST_F(FavouritesFolder, AFileNotTakenWholeIsSetAsideBeforeTheFirstSave) {
  write_text(file(), file_of(favourite_json("Bad", R"(["gate",[true]])") + "," +
                             favourite_json("Good", kGate)));
  // An older backup must survive, so the file goes to the next free name, .bak.2.
  write_text(folder() / "favourites.json.bak", "older");
  FavouritesFile favourites(folder());
  auto list = favourites.read();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(favourites.save(list).has_value());
  EXPECT_EQ(read_text(folder() / "favourites.json.bak"), "older");
  EXPECT_NE(read_text(folder() / "favourites.json.bak.2").find("\"Bad\""), std::string::npos);
  list.push_back(kGateFavourite);
  ASSERT_TRUE(favourites.save(list).has_value());  // only the first save sets aside
  EXPECT_FALSE(fs::exists(folder() / "favourites.json.bak.3"));
  EXPECT_EQ(read().favourites.size(), 2u);

  // The earlier backups have to go first, because the helper only checks whether
  // favourites.json.bak exists.
  for (const char* aside : {"favourites.json.bak", "favourites.json.bak.2"}) fs::remove(folder() / aside);
  write_text(file(), file_of(favourite_json("Gate", kGate)));
  EXPECT_FALSE(set_aside_on_first_save());
}

TEST_F(FavouritesFolder, SavesOnlyUserFavouritesInTheGoldenLayout) {
  const std::vector<Favourite> list{
      {"Podcast voice", {{Id::Hum, {0, 6, 30}, true}}, "podcast_voice"},
      {"Warm voice", {{Id::Filter, {1, 100, 0.71f, 0}, true}, {Id::Reverse, {}, false}}, std::nullopt},
      {" a ", {{Id::Amplify, {std::numeric_limits<float>::quiet_NaN()}, true}}, std::nullopt},
  };
  // The target folders do not exist yet, so saving has to create them. The first favourite carries
  // an id, podcast_voice, and must be left out of the file.
  ASSERT_TRUE(save_favourites(folder() / "new" / "folder", list).has_value());
  // The test needs this variable set to the root of the source tree.
  const fs::path golden = fs::path(std::getenv("ORV_SOURCE_DIR")) / "dsp/tests/data/favourites.golden.json";
  EXPECT_EQ(read_text(folder() / "new/folder/favourites.json"), read_text(golden));

  const FavouritesRead back = read_favourites(folder() / "new" / "folder");
  ASSERT_EQ(back.favourites.size(), 2u);
  // With the first entry left out, list[1] comes back at index 0.
  EXPECT_EQ(back.favourites[0], list[1]);
  EXPECT_EQ(back.favourites[1].items[0].values, std::vector<float>{0.0f});  // NaN became the default
  EXPECT_FALSE(back.partial);
}

TEST_F(FavouritesFolder, SavingWritesThroughALink) {
  write_text(folder() / "real.json", "{}");
  fs::create_symlink(folder() / "real.json", file());
  // Pointer and count pass a single favourite without building a vector.
  ASSERT_TRUE(save_favourites(folder(), {&kGateFavourite, 1}).has_value());
  // The link must remain a link while its target gets the new content; replacing the path itself
  // would turn it into a plain file.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(read_favourites(folder()).favourites, std::vector<Favourite>{kGateFavourite});
}

TEST_F(FavouritesFolder, FailedSavesKeepTheOldFileAndLeaveNoTemporaryFile) {
  const auto temporary_files = [this] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
      count += entry.path().extension() == ".tmp";
    }
    return count;
  };
  // A folder in the file's place makes the save fail before anything is written there.
  fs::create_directory(file());
  auto saved = save_favourites(folder(), {&kGateFavourite, 1});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(), "the target is a folder");
  fs::remove(file());

  write_text(file(), "old");
  // The folder stays writable, so a rename over the file could still succeed; the save has to
  // refuse because of the file's own permissions.
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  saved = save_favourites(folder(), {&kGateFavourite, 1});
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error().message(), "the file is read-only");
  EXPECT_EQ(read_text(file()), "old");
  EXPECT_EQ(temporary_files(), 0);
}

}  // namespace
}  // namespace sound_app::dsp
