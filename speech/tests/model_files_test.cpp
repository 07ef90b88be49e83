/*
 * Checks how catalogue records are matched to a platform, sized and looked up, and how files on
 * disk are verified and forgotten. The first tests work on records in memory. The ModelFolderTest
 * ones write real files below a temporary folder, mostly with put_file, and ask
 * verified_model_paths about them. That call first needs each file to be present with the right
 * size, then checks its digest and remembers a success, so a test that counts reads takes
 * verified_file_reads before and after and compares the two.
 */
#include "speech/models/model_files.h"

#include <gtest/gtest.h>

#include "base/testing/temp_folder.h"
#include "speech/tests/model_fixtures.h"

namespace ml {
namespace {

using testing::file_of;
using testing::model_of;
using testing::put_file;

// The platform queries below pass this key and not kPlatformKey, so their expected results are the
// same on whichever system the test is built.
constexpr std::string_view kHere = "macos-x86_64";

TEST(ModelFilesTest, PlatformKeyOfThisBuild) {
#ifdef __APPLE__
  EXPECT_EQ(kPlatformKey, "macos-x86_64");
#else
  EXPECT_EQ(kPlatformKey, "linux-x86_64");
#endif
}

TEST(ModelFilesTest, FilesBelongHereWithoutAPlatformOrWithThisOne) {
  // A file without a platform belongs everywhere; otherwise the key must match exactly, so the
  // upper-case spelling is left out. The result keeps the order of the catalogue.
  const Model model = model_of("m", {file_of("all", "a"), file_of("here", "b", "macos-x86_64"),
                                     file_of("caps", "c", "MACOS-X86_64"), file_of("other", "d", "linux-arm64")});
  std::vector<std::string> names;
  for (const ModelFile* file : model_files_for_platform(model, kHere)) {
    names.push_back(file->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"all", "here"}));
}

TEST(ModelFilesTest, AvailabilityAndDownloadSizeFollowNeeds) {
  // file_of takes the size from the content, so "main" has 1 + 2 + 3 = 6 bytes of its own and 4
  // from "runtime", 10 in all. A needed model that is for another platform or not in the list
  // makes the model unavailable and adds nothing to the size, which leaves the 1 byte of its own
  // file.
  const std::vector<Model> models{
      model_of("elsewhere", {file_of("x", "xx", "linux-arm64")}),
      model_of("runtime", {file_of("r", "rrrr")}),
      model_of("main", {file_of("a", "a"), file_of("b", "bb"), file_of("c", "ccc")}, "runtime"),
      model_of("needs-elsewhere", {file_of("a", "a")}, "elsewhere"),
      model_of("needs-nothing-known", {file_of("a", "a")}, "ghost"),
  };
  const struct {
    const char* id;
    bool available;
    std::uint64_t size;
  } rows[] = {{"elsewhere", false, 0}, {"runtime", true, 4}, {"main", true, 10},
              {"needs-elsewhere", false, 1}, {"needs-nothing-known", false, 1}};
  for (const auto& row : rows) {
    const Model* model = find_model(models, row.id);
    ASSERT_NE(model, nullptr) << row.id;
    EXPECT_EQ(model_available_here(*model, models, kHere), row.available) << row.id;
    EXPECT_EQ(model_download_size(*model, models, kHere), row.size) << row.id;
  }
  // Ids are compared with case, and an id that is not found gives null, so callers must test the
  // pointer.
  EXPECT_EQ(find_model(models, "MAIN"), nullptr);
}

class ModelFolderTest : public ::testing::Test {
 protected:
  base::testing::TempFolder folder_;
  // Members are initialised in the order of declaration, so this path must stay below the folder
  // it is built from.
  std::filesystem::path models_dir_ = folder_.path() / "models";
};

TEST_F(ModelFolderTest, PresenceComparesTheSizeOfARegularFile) {
  const Model model = model_of("m", {file_of("f.bin", "12345")});
  const ModelFile& file = model.file[0];
  const std::filesystem::path path = model_file_path(models_dir_, model, file);
  EXPECT_EQ(path, models_dir_ / "folder-m" / "1" / "f.bin");
  // Presence looks at the kind and size of the file and not at its content: "54321" counts as
  // present for a record made from "12345", though its digest would not match. A link is judged by
  // its target.
  const struct {
    const char* what;
    std::function<void()> make;
    bool present;
  } rows[] = {
      {"missing", [] {}, false},
      {"one byte short", [&] { base::testing::write_file(path, "1234"); }, false},
      {"one byte long", [&] { base::testing::write_file(path, "123456"); }, false},
      {"a folder", [&] { std::filesystem::create_directories(path); }, false},
      {"a dangling link", [&] { std::filesystem::create_symlink(folder_.path() / "nowhere", path); }, false},
      {"a link to a right-sized file",
       [&] {
         base::testing::write_file(folder_.path() / "real", "12345");
         std::filesystem::create_symlink(folder_.path() / "real", path);
       },
       true},
      {"the right size", [&] { base::testing::write_file(path, "54321"); }, true},
  };
  for (const auto& row : rows) {
    // Each row starts from an empty tree with just the parent folder. A file left by the row
    // before would make create_symlink throw.
    std::filesystem::remove_all(models_dir_);
    std::filesystem::create_directories(path.parent_path());
    row.make();
    EXPECT_EQ(model_file_present(models_dir_, model, file), row.present) << row.what;
    const auto verified = verified_model_paths(models_dir_, model, kHere);
    // Rows that are present are not compared further, because a right-sized file may still fail
    // its digest. An absent one is reported with the id of the model, not the name of the file.
    if (!row.present) {
      EXPECT_EQ(verified, std::unexpected(Error::not_installed("m"))) << row.what;
    }
  }
}

TEST_F(ModelFolderTest, VerifiesEachFileOnceAndNeverRemembersAFailure) {
  const Model model = model_of("m", {file_of("one", "first"), file_of("two", "second")});
  put_file(models_dir_, model, model.file[0], "first");
  // The wrong text has the same length as the right one, so it passes the size check and is caught
  // by the digest alone.
  put_file(models_dir_, model, model.file[1], "SECOND");

  const std::uint64_t reads_before = verified_file_reads();
  EXPECT_EQ(verified_model_paths(models_dir_, model, kHere), std::unexpected(Error::damaged("two")));
  EXPECT_EQ(verified_model_paths(models_dir_, model, kHere), std::unexpected(Error::damaged("two")));
  // The first call reads both files, which is 2. The second reads just "two" again, because "one"
  // passed and is remembered, which makes 3.
  EXPECT_EQ(verified_file_reads() - reads_before, 3u) << "one remembered, the damaged one read twice";

  // Had the failure been remembered, the repaired file would still be refused here.
  put_file(models_dir_, model, model.file[1], "second");
  const auto paths = verified_model_paths(models_dir_, model, kHere);
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(*paths, (std::vector{models_dir_ / "folder-m/1/one", models_dir_ / "folder-m/1/two"}));
  const std::uint64_t reads_verified = verified_file_reads();
  EXPECT_TRUE(verified_model_paths(models_dir_, model, kHere).has_value());
  EXPECT_EQ(verified_file_reads(), reads_verified) << "a second check reads nothing";

  // No file of this model is for the platform, and that is told apart from a model that could be
  // installed but is not.
  const Model elsewhere = model_of("e", {file_of("x", "x", "linux-arm64")});
  EXPECT_EQ(verified_model_paths(models_dir_, elsewhere, kHere), std::unexpected(Error::not_for_this_computer("e")));
}

TEST_F(ModelFolderTest, AnUnreadableFileIsAnIoError) {
  // Permission bits do not stop root, so the read would succeed and the test would fail for no
  // good reason.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  const Model model = model_of("m", {file_of("f", "content")});
  put_file(models_dir_, model, model.file[0], "content");
  // The size can still be read without read permission, so the file counts as present and the
  // error comes from reading it.
  std::filesystem::permissions(model_file_path(models_dir_, model, model.file[0]), std::filesystem::perms::none);
  const auto verified = verified_model_paths(models_dir_, model, kHere);
  ASSERT_FALSE(verified.has_value());
  EXPECT_EQ(verified.error(), Error::io("Permission denied (os error 13)"));
}

TEST_F(ModelFolderTest, RemovingAFolderForgetsItsFilesByWholeComponents) {
  Model a = model_of("a", {file_of("f", "aaa")});
  // The two folder names are chosen so that one is the start of the other as text, which a
  // comparison of path strings would confuse.
  a.name = "a";
  Model ab = model_of("ab", {file_of("f", "bbb")});
  ab.name = "ab";
  put_file(models_dir_, a, a.file[0], "aaa");
  put_file(models_dir_, ab, ab.file[0], "bbb");
  put_file(models_dir_, a, file_of("older", "x"), "x");
  ASSERT_TRUE(verified_model_paths(models_dir_, a, kHere).has_value());
  ASSERT_TRUE(verified_model_paths(models_dir_, ab, kHere).has_value());

  ASSERT_TRUE(remove_model_folder(models_dir_, "a").has_value());
  EXPECT_FALSE(std::filesystem::exists(models_dir_ / "a"));
  // The file returns with the same path and content, so an entry that survived the removal would
  // let it pass with no read. The one extra read below shows that the entry was dropped.
  put_file(models_dir_, a, a.file[0], "aaa");
  std::uint64_t reads = verified_file_reads();
  ASSERT_TRUE(verified_model_paths(models_dir_, a, kHere).has_value());
  EXPECT_EQ(verified_file_reads(), reads + 1) << "a is read again";
  reads = verified_file_reads();
  ASSERT_TRUE(verified_model_paths(models_dir_, ab, kHere).has_value());
  EXPECT_EQ(verified_file_reads(), reads) << "ab is still remembered";

  // Removing a folder that does not exist counts as success, so callers need not check for it
  // first.
  EXPECT_TRUE(remove_model_folder(models_dir_, "never-there").has_value());
  std::filesystem::remove_all(models_dir_ / "a");
  ASSERT_TRUE(remove_model_folder(models_dir_, "a").has_value()) << "gone already";
}

TEST_F(ModelFolderTest, RemovingALinkedFolderRemovesTheLinkOnly) {
  const std::filesystem::path elsewhere = folder_.path() / "elsewhere";
  base::testing::write_file(elsewhere / "1" / "f", "keep");
  std::filesystem::create_directories(models_dir_);
  std::filesystem::create_directory_symlink(elsewhere, models_dir_ / "linked");
  ASSERT_TRUE(remove_model_folder(models_dir_, "linked").has_value());
  // symlink_status looks at the link itself. A plain exists follows it, and would also say false
  // for a link left behind with its target gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(models_dir_ / "linked")));
  EXPECT_EQ(base::testing::read_file_text(elsewhere / "1" / "f"), "keep");
}

}  // namespace
}  // namespace ml
