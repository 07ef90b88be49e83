/*
 * Checks how a media file is fingerprinted, referenced and found again after it has moved or
 * changed. Fingerprint::of_file supplies size, modification time and hash; MediaRef::for_file
 * joins these with a resolved path and, given a folder, a relative one. From such a reference,
 * locate tries the two known places and search_folder walks the folders it is given. Most tests
 * work on real files and alter them between calls, so the steps inside a test depend on their
 * order, and a reference has to be made while its file still exists.
 */
#include "session/media_ref.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/hex_text.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"

namespace sound_app::session {
namespace {

namespace fs = std::filesystem;

class MediaRefTest : public ::testing::Test {
 protected:
  // Tests rely on this to create the parent folders and to replace the contents of a file that is
  // already there.
  fs::path write(const fs::path& relative, const std::string& bytes) { return folder_.write(relative, bytes); }

  // A failure is recorded here and an empty reference returned, so the caller never dereferences
  // an error. No folder is passed, which leaves `relative` unset; tests that need it set it
  // themselves.
  MediaRef reference_to(const fs::path& path) {
    auto ref = MediaRef::for_file(7, path, std::nullopt);
    EXPECT_TRUE(ref.has_value()) << path;
    return ref ? *ref : MediaRef{};
  }

  // GoogleTest builds a new fixture for each test, so files do not carry over. `root_` is
  // initialised from this member and must stay declared after it.
  base::testing::TempFolder folder_;
  const fs::path root_ = folder_.path();
};

// The same size and seed give the same bytes on any platform, because the standard fixes the
// output of mt19937. The cast keeps the low byte of each draw.
std::string patterned(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::mt19937 generator(seed);
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// Eight bytes, lowest first: 258 becomes 02 01 and six zeros. The fingerprint hashes the length in
// this form after the contents.
std::string length_bytes(std::uint64_t size) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(size >> (8 * i)));
  return bytes;
}

// The digest that b3sum gives for `bytes`.
std::string b3sum_of(const fs::path& scratch, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // b3sum opens it.
  std::ofstream(scratch, std::ios::binary) << bytes;
  const std::string command = "b3sum --no-names '" + scratch.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  char digest[65] = {};
  // Reads the 64 hex digits and leaves the newline behind. If the command cannot run, the digest
  // comes out empty and the comparison fails.
  const std::size_t got = pipe ? std::fread(digest, 1, 64, pipe) : 0;
  if (pipe) ::pclose(pipe);
  return std::string(digest, got);
}

// Expected digests come from the separate b3sum program, so an error in the hashing code cannot
// hide in the expectation.
TEST_F(MediaRefTest, FingerprintsAgreeWithB3sumOverHeadTailAndLength) {
  ORV_REQUIRE_PEER_TOOL("b3sum");
  const std::uint64_t mib = 1048576;
  // The sizes sit on both sides of each border. 2 MiB is hashed whole, one byte more leaves out a
  // single byte, and the largest size, 3158073, leaves out 1060921 bytes in the middle.
  for (std::uint64_t size :
       {std::uint64_t{0}, std::uint64_t{1}, mib, mib + 1, 2 * mib, 2 * mib + 1, 3 * mib + 12345}) {
    const std::string bytes = patterned(size, static_cast<unsigned>(size));
    const fs::path file = write("file.bin", bytes);
    auto fingerprint = Fingerprint::of_file(file);
    ASSERT_TRUE(fingerprint.has_value()) << size;
    EXPECT_EQ(fingerprint->size, size);
    // Everything up to 2 MiB is hashed; beyond, the first and the last MiB.
    const std::string hashed =
        size <= 2 * mib ? bytes : bytes.substr(0, mib) + bytes.substr(size - mib);
    EXPECT_EQ(base::lower_hex_text(fingerprint->hash),
              b3sum_of(root_ / "oracle", hashed + length_bytes(size)))
        << size;
  }
}

TEST_F(MediaRefTest, FilesDifferingOnlyBetweenHeadAndTailMatch) {
  // One byte over 2 MiB: the head covers 0 to 1048575 and the tail starts at 1048577, so byte
  // 1048576 is the only one not hashed.
  const std::size_t size = 2097153;
  std::string bytes = patterned(size, 1);
  const fs::path first = write("first.bin", bytes);
  bytes[1048576] = static_cast<char>(bytes[1048576] ^ 0xFF);
  const fs::path second = write("second.bin", bytes);
  // A match means equal size and equal hashed parts, not equal files. Flipping byte 0, which lies
  // in the head, does break the match.
  EXPECT_TRUE(Fingerprint::of_file(first)->same_contents(*Fingerprint::of_file(second)));
  bytes[0] = static_cast<char>(bytes[0] ^ 0xFF);
  const fs::path third = write("third.bin", bytes);
  EXPECT_FALSE(Fingerprint::of_file(first)->same_contents(*Fingerprint::of_file(third)));
}

TEST_F(MediaRefTest, ModificationTimes) {
  const fs::path file = write("old.wav", "abc");
  // UTIME_OMIT leaves the access time alone. A time before 1970 has negative seconds and is
  // reported as 0.
  const timespec times[2] = {{0, UTIME_OMIT}, {-315619200, 0}};  // 1960-01-01
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(Fingerprint::of_file(file)->modified_ns, 0);
  const timespec recent[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), recent, 0), 0);
  EXPECT_EQ(Fingerprint::of_file(file)->modified_ns, 1700000000123456789);

  // The year 2400 lies beyond what nanoseconds in 64 bits can count.
  const timespec far[2] = {{0, UTIME_OMIT}, {13569465600, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), far, 0), 0);
  struct stat status {};
  // Reads the time back first, because a file system may store a nearer time, and the check below
  // would then not test the overflow.
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  if (status.st_mtim.tv_sec != far[1].tv_sec) GTEST_SKIP() << "the file system clamps times";
  // 13569465600 seconds are about 1.36e19 nanoseconds, above the 64-bit limit of about 9.22e18, so
  // the result stops at the maximum and does not wrap.
  EXPECT_EQ(Fingerprint::of_file(file)->modified_ns, std::numeric_limits<std::int64_t>::max());
}

TEST_F(MediaRefTest, NonRegularFilesAreRefusedWithoutWaiting) {
  const fs::path fifo = root_ / "pipe";
  // A plain open of a FIFO for reading blocks until a writer appears. None ever does here, so code
  // that waited would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(Fingerprint::of_file(fifo).has_value());
  EXPECT_FALSE(Fingerprint::of_file(root_).has_value());
  EXPECT_FALSE(Fingerprint::of_file(root_ / "missing.wav").has_value());
  EXPECT_EQ(Fingerprint::of_file(root_ / "missing.wav").error().kind(),
            base::IoErrorKind::NotFound);
}

TEST_F(MediaRefTest, AFileShorterThanItsStatusSaysFailsToFillTheBuffer) {
  // sysfs files claim 4096 bytes and hold a few: like a file that shrank after
  // its status was taken.
  const fs::path shrunk = "/sys/devices/system/cpu/online";
  if (!fs::exists(shrunk)) GTEST_SKIP() << "no sysfs here";
  // The read must deliver as many bytes as the status promised. An early end is an error, not a
  // fingerprint of fewer bytes.
  auto fingerprint = Fingerprint::of_file(shrunk);
  ASSERT_FALSE(fingerprint.has_value());
  EXPECT_EQ(fingerprint.error().message(), "failed to fill whole buffer");
}

TEST_F(MediaRefTest, ForFileResolvesThePathAndRefusesWhatASessionCannotStore) {
  const fs::path file = write("Audio/take.wav", "take");
  fs::create_directories(root_ / "Session");
  // The path detours through `Session/..`, so the checks show that the stored path is resolved and
  // that the relative one is worked out from the resolved form.
  auto ref =
      MediaRef::for_file(3, root_ / "Session" / ".." / "Audio" / "take.wav", root_ / "Session");
  ASSERT_TRUE(ref.has_value());
  EXPECT_EQ(ref->id, 3u);
  EXPECT_EQ(ref->path, fs::canonical(file));
  EXPECT_EQ(ref->relative, fs::path("../Audio/take.wav"));
  EXPECT_EQ(ref->fingerprint.size, 4u);
  EXPECT_EQ(ref->sample_rate, 0u);
  EXPECT_EQ(MediaRef::for_file(3, file, std::nullopt)->relative, std::nullopt);

  EXPECT_EQ(MediaRef::for_file(1, root_ / "gone.wav", std::nullopt).error().kind(),
            base::IoErrorKind::NotFound);
  // The part before the NUL names an existing file. System calls stop at the NUL and would open
  // that file, so the path has to be refused as a whole.
  const fs::path with_nul(root_.string() + "/Audio/take.wav" + std::string(1, '\0') + "x");
  EXPECT_EQ(MediaRef::for_file(1, with_nul, std::nullopt).error().message(),
            "path contains a NUL byte");
  // The byte E9 followed by a dot is not valid UTF-8. The file does exist, so the refusal is about
  // its name alone.
  const fs::path latin1 = write("caf\xE9.wav", "x");
  EXPECT_EQ(MediaRef::for_file(1, latin1, std::nullopt).error().message(),
            "path contains invalid UTF-8 characters");
}

TEST(RelativePath, ClimbsAtMostThreeFolders) {
  // Leaving b/c/d takes three `..` steps and is allowed; b/c/d/e would take four and gives
  // nullopt. Equal paths give an empty path, which is different from nullopt. Doubled slashes, `.`
  // and a trailing slash do not count, case does, and an absolute folder gives no result for a
  // relative path.
  const std::tuple<std::string, std::string, std::optional<std::string>> cases[] = {
      {"/orv-no-such/a/b/c/x.wav", "/orv-no-such/a/b", "c/x.wav"},
      {"/orv-no-such/a/x.wav", "/orv-no-such/a/b/c", "../../x.wav"},
      {"/orv-no-such/x.wav", "/orv-no-such/b/c/d", "../../../x.wav"},
      {"/orv-no-such/x.wav", "/orv-no-such/b/c/d/e", std::nullopt},
      {"/orv-no-such/a", "/orv-no-such/a", ""},
      {"/orv-no-such//a/./b.wav", "/orv-no-such/a/", "b.wav"},
      {"/x.wav", "/orv-no-such/b", "../../x.wav"},
      {"relative/x.wav", "/orv-no-such/b", std::nullopt},
      {"../x.wav", "../y", "../x.wav"},
      {"/orv-no-such/A/x.wav", "/orv-no-such/a", "../A/x.wav"},
  };
  for (const auto& [path, folder, expected] : cases) {
    const auto relative = relative_path(path, folder);
    EXPECT_EQ(relative ? std::optional<std::string>(relative->string()) : std::nullopt, expected)
        << path << " from " << folder;
  }
}

TEST_F(MediaRefTest, LocateTriesTheRelativePlaceThenTheStoredPath) {
  const fs::path stored = write("old/take.wav", "original");
  MediaRef ref = reference_to(stored);
  // Nothing exists at this place yet, so the first locate falls through to the stored path.
  ref.relative = "Audio/take.wav";
  const fs::path session_folder = root_ / "Session";
  fs::create_directories(session_folder);

  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaFound{stored}));
  const fs::path moved = write("Session/Audio/take.wav", "original");
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaFound{moved}));
  // With no folder the relative path is not used.
  EXPECT_EQ(ref.locate(std::nullopt), MediaLocation(MediaFound{stored}));

  // The relative place now holds other contents, so the stored path wins although it is tried
  // second.
  write("Session/Audio/take.wav", "different");
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaFound{stored}));
  // With both files changed, the result names the relative place, the first one tried.
  write("old/take.wav", "also different");
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaChanged{moved}));

  fs::remove(moved);
  fs::remove(stored);
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaMissing{}));
  fs::create_directories(stored);  // a folder at the stored path is passed over
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaMissing{}));

  // A stored path with a NUL counts as missing and raises no error. Clearing `relative` leaves it
  // as the only candidate.
  ref.path = root_.string() + "/old" + std::string(1, '\0');
  ref.relative.reset();
  EXPECT_EQ(ref.locate(session_folder), MediaLocation(MediaMissing{}));
}

TEST_F(MediaRefTest, SearchFindsTheOldNameFourLevelsDownButNotFive) {
  MediaRef ref = reference_to(write("origin/take.wav", "the take"));
  fs::remove(ref.path);
  const fs::path search = root_ / "search";
  const std::vector<fs::path> folders{search};

  // The file sits five folders below `search`, one level too deep, while the copy in
  // `search/1/2/3/4` is within reach.
  const fs::path deep5 = write("search/1/2/3/4/5/take.wav", "the take");
  EXPECT_EQ(ref.search_folder(folders), std::nullopt);
  const fs::path deep4 = write("search/1/2/3/4/take.wav", "the take");
  EXPECT_EQ(ref.search_folder(folders), deep4);

  // The old name wins over a renamed copy met first, wherever it is.
  fs::remove(deep4);
  const fs::path renamed = write("search/renamed.wav", "the take");
  EXPECT_EQ(ref.search_folder(folders), renamed);
  const fs::path other = write("other/x/take.wav", "the take");
  // The last folder given is listed first, so the renamed copy in `search` is met before
  // `other/x/take.wav`, and the old name still wins.
  const std::vector<fs::path> both{root_ / "other", search};
  EXPECT_EQ(ref.search_folder(both), other);

  // Eight bytes, like "the take", so size cannot tell them apart and the hash has to.
  write("search/same-length.wav", "the fake");
  fs::remove(renamed);
  EXPECT_EQ(ref.search_folder(folders), std::nullopt);
  EXPECT_EQ(ref.search_folder({}), std::nullopt);
  // `/` has no file name to look for, and the result is nullopt although a file with matching
  // contents lies in `other`.
  MediaRef no_name = ref;
  no_name.path = "/";
  EXPECT_EQ(no_name.search_folder(both), std::nullopt);
}

TEST_F(MediaRefTest, SearchStopsAfterItsBudgetOfEntries) {
  MediaRef ref = reference_to(write("origin/take.wav", "the take"));
  const fs::path search = root_ / "search";
  fs::create_directories(search / "a");
  // Each temporary stream creates an empty file and closes it at once, so no descriptors pile up.
  for (int i = 0; i < 19999; ++i) std::ofstream(search / "a" / std::to_string(i));
  const fs::path found = write("search/b/take.wav", "the take");
  // The last folder given is listed first.
  EXPECT_EQ(ref.search_folder(std::vector<fs::path>{search / "a", search / "b"}), found);
  // After the 19999 entries of "a", the file is the 20000th entry: still looked at.
  EXPECT_EQ(ref.search_folder(std::vector<fs::path>{search / "b", search / "a"}), found);
  // Raises `a` to 20000 entries, which makes take.wav the 20001st. The budget is shared by the
  // folders of one search and does not start again for each.
  std::ofstream(search / "a" / "one-more");
  EXPECT_EQ(ref.search_folder(std::vector<fs::path>{search / "b", search / "a"}), std::nullopt);
}

TEST_F(MediaRefTest, SearchPassesOverAFifoOfTheWantedSize) {
  // An empty file makes the wanted size 0, which is also what a FIFO reports. Size and name both
  // match, so only the file type can rule it out, and opening it could block.
  MediaRef ref = reference_to(write("origin/empty.wav", ""));
  const fs::path search = root_ / "search";
  fs::create_directories(search);
  ASSERT_EQ(::mkfifo((search / "empty.wav").c_str(), 0600), 0);
  EXPECT_EQ(ref.search_folder(std::vector<fs::path>{search}), std::nullopt);
  EXPECT_EQ(ref.locate(std::nullopt), MediaLocation(MediaFound{ref.path}));
}

TEST_F(MediaRefTest, SearchDoesNotFollowLinks) {
  MediaRef ref = reference_to(write("origin/take.wav", "the take"));
  fs::remove(ref.path);
  write("elsewhere/deep/take.wav", "the take");
  const fs::path search = root_ / "search";
  fs::create_directories(search);
  // Through the link the file would be only two levels down and would match in name and contents,
  // so nullopt can only mean the link was not followed.
  fs::create_directory_symlink(root_ / "elsewhere", search / "link");
  EXPECT_EQ(ref.search_folder(std::vector<fs::path>{search}), std::nullopt);
}

}  // namespace
}  // namespace sound_app::session
