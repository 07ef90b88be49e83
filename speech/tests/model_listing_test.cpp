/*
 * Checks write_model_catalogue, which writes the app's own list of model versions to .catalogues
 * and removes version folders that neither this list nor a recent list of another app names. It
 * also clears old files from .partial. Each test lays out folders and files of a chosen age, calls
 * run() and looks at what is left. The ages are counted from now_, which the environment's clock
 * returns too, so the limits can be tested to the second.
 */
#include "speech/listings/model_listing.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "base/testing/temp_folder.h"
#include "speech/tests/model_fixtures.h"

namespace ml {
namespace {

using std::chrono::seconds;
using testing::file_of;
using testing::model_of;

TEST(ListingFileNameTest, KeepsSafeCharactersAndCutsAfter96) {
  const std::string letters(100, 'q');
  // Replacement and length go by character, not by byte: the two-byte \xC3\xA9 becomes one
  // underscore. In the last row 95 letters and one underscore make 96, so the second such
  // character is cut. The ".txt" comes on top of the 96.
  const std::pair<std::string, std::string> rows[] = {
      {"hu.zorvik.sound", "hu.zorvik.sound.txt"},
      {letters, std::string(96, 'q') + ".txt"},
      {"a b/c\xC3\xA9-d.e", "a_b_c_-d.e.txt"},
      {std::string(95, 'q') + "\xC3\xA9\xC3\xA9", std::string(95, 'q') + "_.txt"},
  };
  for (const auto& [bundle_id, name] : rows) {
    EXPECT_EQ(listing_file_name(bundle_id), name) << bundle_id;
  }
}

class ModelListingTest : public ::testing::Test {
 protected:
  // The catalogue names x/1 and y/2, so other versions such as x/0 and y/1 stay only if something
  // else protects them.
  ModelListingTest() {
    Model x = model_of("x", {file_of("f", "f")});
    x.name = "x";
    x.version = "1";
    Model y = model_of("y", {file_of("f", "f")});
    y.name = "y";
    y.version = "2";
    catalog_.base_url = "https://models.invalid";
    catalog_.model = {x, y};
    // The environment keeps a pointer to the catalogue and the clock captures this fixture, so
    // neither may be used after the fixture is gone.
    environment_.catalog = &catalog_;
    environment_.models_dir = models_dir_;
    environment_.bundle_id = "hu.zorvik.sound";
    environment_.clock = [this] { return now_; };
  }

  void run() { write_model_catalogue(environment_, models_dir_); }

  void make_version(const std::string& key) { std::filesystem::create_directories(models_dir_ / key); }
  // Looks at the entry itself without following it, so a link counts even when its target is
  // missing.
  bool has_version(const std::string& key) const {
    return std::filesystem::exists(std::filesystem::symlink_status(models_dir_ / key));
  }

  // Writes a file whose modification time lies `age` before the test's now.
  void write_aged(const std::filesystem::path& path, std::string_view content, seconds age) {
    base::testing::write_file(path, content);
    const auto modified = std::chrono::system_clock::to_time_t(now_) - age.count();
    // The first entry is the access time and the second the modification time. A negative age
    // gives a time in the future.
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  void other_listing(std::string_view content, seconds age = seconds(3600)) {
    write_aged(models_dir_ / ".catalogues" / "hu.zorvik.other.txt", content, age);
  }

  ModelCatalog catalog_;
  base::testing::TempFolder folder_;
  std::filesystem::path models_dir_ = folder_.path() / "hu.zorvik.models";
  // Cut to whole seconds, because write_aged sets whole seconds. With a fraction left over, a file
  // meant to be exactly 120 days old would be slightly older and fall on the wrong side of the
  // limit.
  std::chrono::system_clock::time_point now_ =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          seconds(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()))));
  ModelEnvironment environment_;
};

TEST_F(ModelListingTest, WritesTheOwnListingWhole) {
  run();
  EXPECT_EQ(base::testing::read_file_text(models_dir_ / ".catalogues" / "hu.zorvik.sound.txt"), "x/1\ny/2\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(models_dir_ / ".catalogues")) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u) << "no temporary file is left";
}

TEST_F(ModelListingTest, RemovesVersionsThatNoRecentListingNames) {
  // 120 days are 120 x 86,400 = 10,368,000 seconds, and a listing of just that age still counts.
  // At 121 days it protects nothing and is itself deleted. For the size limit, "x/0\n" has 4
  // bytes, so 4 + 65,533 is one byte too many, while 4 + 65,532 = 65,536 is still read and, since
  // it names x/9, leaves x/0 to be removed.
  const struct {
    const char* what;
    std::optional<std::string> listing;
    seconds age;
    bool x0_kept;
    bool listing_kept;
  } rows[] = {
      {"no other listing", std::nullopt, seconds(0), false, false},
      {"a recent listing names it", "x/0\n", seconds(3600), true, true},
      {"with Windows line ends", "y/7\r\nx/0\r\n", seconds(3600), true, true},
      {"without a last line end", "x/0", seconds(3600), true, true},
      {"exactly 120 days old", "x/0\n", seconds(10'368'000), true, true},
      {"121 days old", "x/0\n", seconds(10'454'400), false, false},
      {"modified in the future", "x/0\n", seconds(-3600), true, true},
      {"65,537 bytes", "x/0\n" + std::string(65'533, '#'), seconds(3600), true, true},
      {"65,536 bytes without it", "x/9\n" + std::string(65'532, '#'), seconds(3600), false, true},
      {"not UTF-8", "x/0\n\xFF\n", seconds(3600), true, true},
  };
  for (const auto& row : rows) {
    std::filesystem::remove_all(models_dir_);
    make_version("x/0");
    make_version("x/1");
    make_version("y/2");
    make_version("y/1");
    if (row.listing) {
      other_listing(*row.listing, row.age);
    }
    run();
    EXPECT_EQ(has_version("x/0"), row.x0_kept) << row.what;
    EXPECT_TRUE(has_version("x/1") && has_version("y/2")) << row.what;
    // No listing in the table names y/1, so it survives only when pruning stops altogether. This
    // tells a listing that cannot be used, by its size or by the byte FF that UTF-8 never
    // contains, from one that was read and names x/0.
    const bool unreadable = row.listing && (row.listing->size() > 65'536 || row.listing->find('\xFF') != std::string::npos);
    EXPECT_EQ(has_version("y/1"), unreadable) << row.what << ": an unusable listing stops all pruning";
    EXPECT_EQ(std::filesystem::exists(models_dir_ / ".catalogues" / "hu.zorvik.other.txt"), row.listing_kept)
        << row.what;
  }
}

TEST_F(ModelListingTest, RemovesTemporaryFilesOlderThanADay) {
  const std::filesystem::path partial = models_dir_ / ".partial";
  // A day is 86,400 seconds: one second more is removed, exactly one day stays. A time in the
  // future counts as young.
  write_aged(partial / "old.part", "o", seconds(86'401));
  write_aged(partial / "day.part", "d", seconds(86'400));
  write_aged(partial / "young.part", "y", seconds(60));
  write_aged(partial / "future.part", "f", seconds(-600));
  run();
  EXPECT_FALSE(std::filesystem::exists(partial / "old.part"));
  for (const char* name : {"day.part", "young.part", "future.part"}) {
    EXPECT_TRUE(std::filesystem::exists(partial / name)) << name;
  }
}

TEST_F(ModelListingTest, AListingsFolderThatIsAFileStopsPruning) {
  // With a plain file in the place of the folder, no listing of another app can be looked up.
  // Nothing names x/0 here, so its survival shows that doubt leads to keeping and not to deleting.
  base::testing::write_file(models_dir_ / ".catalogues", "a plain file");
  make_version("x/0");
  make_version("x/1");
  run();
  EXPECT_EQ(base::testing::read_file_text(models_dir_ / ".catalogues"), "a plain file");
  EXPECT_TRUE(has_version("x/0"));
  EXPECT_TRUE(has_version("x/1"));
}

TEST_F(ModelListingTest, PrunesFoldersAndLinksButNotPlainFilesOrLinkedModelFolders) {
  const std::filesystem::path elsewhere = folder_.path() / "elsewhere";
  std::filesystem::create_directories(elsewhere / "inside");
  base::testing::write_file(models_dir_ / "x" / "0" / "weights.bin", "w");
  // A link in the place of a version is removed as a link; following it would delete folders that
  // lie outside the models folder.
  std::filesystem::create_directory_symlink(elsewhere, models_dir_ / "x" / "linked");
  base::testing::write_file(models_dir_ / "x" / "notes.txt", "n");
  // Version 5 is not in the catalogue and would be pruned in a real folder. It stays because y
  // itself is a link, and its contents are left alone.
  std::filesystem::create_directories(folder_.path() / "y-elsewhere" / "5");
  std::filesystem::create_directory_symlink(folder_.path() / "y-elsewhere", models_dir_ / "y");
  run();
  EXPECT_FALSE(has_version("x/0"));
  EXPECT_FALSE(has_version("x/linked"));
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "inside")) << "only the link goes";
  EXPECT_TRUE(has_version("x/notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "y-elsewhere" / "5")) << "a linked model folder stays";
}

}  // namespace
}  // namespace ml
