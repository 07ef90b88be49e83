/*
 * Checks that replacing a file either puts the whole new content in place or leaves the old one,
 * and what else is then in the folder. The usual test fills a fresh folder, calls
 * replace_file_atomically with a write step and a flag that asks for a backup, then compares
 * content and the full set of entries, where a stray temporary or an unwanted backup would show.
 * Failures come from permissions, folders in the way, a file-size limit and a failing write step.
 * Interrupted writers are real child processes, stopped while they hold their temporary's lock.
 */
#include "base/atomic_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "base/audio_error.h"
#include "base/temporary_file.h"
#include "base/testing/file_test_folder.h"

namespace base {
namespace {

using AtomicFileTest = testing::FileTestFolder;

// The step owns its text, so it stays valid however late the replacement calls it.
auto writes(std::string text) {
  return [text = std::move(text)](File& file) { return file.write_all(text); };
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // Drops the file-type bits and keeps the permissions with the set-id and sticky bits.
  return status.st_mode & 07777;
}

// The umask belongs to the whole process, so it is put back even when an assertion leaves the test
// early.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

TEST_F(AtomicFileTest, ReplacesContentAndKeepsTheOldMode) {
  const auto target = path("take.wav");
  write_text(target, "old");
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(replace_file_atomically(target, writes("new"), false));
  EXPECT_EQ(read_text(target), "new");
  // A new file could get 0644 under a common umask; 0640 shows that the mode was carried over from
  // the old file.
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(entries(), std::set<std::string>{"take.wav"});
}

TEST_F(AtomicFileTest, NewFileGetsTheModeLessTheUmask) {
  const ScopedUmask umask(022);
  const auto target = path("new.wav");
  ASSERT_TRUE(replace_file_atomically(target, writes("data"), true));
  EXPECT_EQ(read_text(target), "data");
  // 0666 less 022 is 0644.
  EXPECT_EQ(mode_of(target), 0644u);
  EXPECT_EQ(entries(), std::set<std::string>{"new.wav"}) << "no backup for a new file";
}

TEST_F(AtomicFileTest, RefusesReadOnlyAndFolderTargetsLeavingNothingBehind) {
  const auto read_only = path("locked.zsound");
  write_text(read_only, "kept");
  ::chmod(read_only.c_str(), 0444);
  // Renaming over a file needs write permission on its folder, not on the file, so the rename
  // alone would not stop at a 0444 target.
  const auto result = replace_file_atomically(read_only, writes("new"), true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), "the file is read-only");
  EXPECT_EQ(result.error().kind(), IoErrorKind::PermissionDenied);
  EXPECT_EQ(read_text(read_only), "kept");

  std::filesystem::create_directory(path("album"));
  const auto folder_result = replace_file_atomically(path("album"), writes("new"), false);
  ASSERT_FALSE(folder_result);
  EXPECT_EQ(folder_result.error().message(), "the target is a folder");
  EXPECT_EQ(folder_result.error().kind(), IoErrorKind::IsADirectory);

  EXPECT_EQ(entries(), (std::set<std::string>{"album", "locked.zsound"}));
}

TEST_F(AtomicFileTest, ThroughASymbolicLinkReplacesTheFileAndKeepsTheLink) {
  std::filesystem::create_directory(path("real"));
  const auto real = path("real/voice.wav");
  write_text(real, "old");
  const auto link = path("link.wav");
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(replace_file_atomically(link, writes("new"), true));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_text(real), "new");
  // The backup lies beside the real file and takes its name from it, not from the link.
  EXPECT_EQ(read_text(path("real/voice.bak.wav")), "old");
  EXPECT_EQ(entries(), (std::set<std::string>{"link.wav", "real"}));
}

TEST_F(AtomicFileTest, PathWithoutFolderUsesTheCurrentFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  write_text("plain.txt", "old");
  const auto result = replace_file_atomically("plain.txt", writes("new"), true);
  // Put back before the first assertion: a failed ASSERT returns at once and would leave the
  // process inside a folder that is about to be removed.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(result);
  EXPECT_EQ(read_text(path("plain.txt")), "new");
  EXPECT_EQ(read_text(path("plain.bak.txt")), "old");
  EXPECT_EQ(entries(), (std::set<std::string>{"plain.bak.txt", "plain.txt"}));
}

TEST_F(AtomicFileTest, FailingWriteStepReturnsItsErrorAndLeavesTheTarget) {
  const auto target = path("mix.flac");
  write_text(target, "old");
  // The step has already written part of the temporary when it fails, so this covers both the
  // clean-up and the hand-over of the step's own error.
  const auto result = replace_file_atomically(
      target,
      [](File& file) -> std::expected<void, AudioError> {
        if (auto written = file.write_all("half"); !written) {
          return std::unexpected(written.error());
        }
        return std::unexpected(AudioError::encoder("frame too large"));
      },
      true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), AudioError::encoder("frame too large"));
  EXPECT_EQ(read_text(target), "old");
  EXPECT_EQ(entries(), std::set<std::string>{"mix.flac"}) << "no temporary file, no backup";
}

TEST_F(AtomicFileTest, FileSystemErrorsConvertToTheCallersErrorType) {
  const auto result = replace_file_atomically(path("missing/x.wav"), writes("new"), false);
  ASSERT_FALSE(result);
  // The step's return type selects the error type of the result: the same missing folder gives an
  // IoError above and an AudioError here.
  const std::expected<void, AudioError> as_audio =
      replace_file_atomically(path("missing/x.wav"),
                              [](File&) -> std::expected<void, AudioError> { return {}; }, false);
  ASSERT_FALSE(as_audio);
  EXPECT_EQ(as_audio.error().message(), "file error: No such file or directory (os error 2)");
}

TEST_F(AtomicFileTest, SecondReplacementLeavesOneBackupOfThePreviousContent) {
  const auto target = path("Talk.zsound");
  write_text(target, "first");
  ASSERT_TRUE(replace_file_atomically(target, writes("second"), true));
  ASSERT_TRUE(replace_file_atomically(target, writes("third"), true));
  EXPECT_EQ(read_text(target), "third");
  // Each replacement overwrites the one backup, so "first" is gone.
  EXPECT_EQ(read_text(path("Talk.bak.zsound")), "second");
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.bak.zsound", "Talk.zsound"}));
}

// The backup copy fails part way (the file-size limit stops it); the older
// backup must stay whole and the target untouched.
TEST_F(AtomicFileTest, FailedBackupCopyKeepsTheOlderBackupWhole) {
  const auto target = path("Talk.zsound");
  const std::string old_content(64 * 1024, 'o');
  write_text(target, old_content);
  write_text(path("Talk.bak.zsound"), "older backup");

  // By default SIGXFSZ kills a process that writes beyond the limit; ignored, the write fails with
  // EFBIG instead.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_limit), 0);
  rlimit small = previous_limit;
  // The 64 KiB backup cannot fit in 16 KiB but the three bytes of "new" can, so the failure must
  // come from the backup. Only the soft limit is lowered, which lets an unprivileged process raise
  // it again.
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = replace_file_atomically(target, writes("new"), true);
  ::setrlimit(RLIMIT_FSIZE, &previous_limit);
  // Restored after the limit is, so no write can meet the small limit with the default handler,
  // and before the assertions, which may leave the test early.
  std::signal(SIGXFSZ, previous_handler);

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().os_code(), EFBIG);
  EXPECT_EQ(read_text(target), old_content);
  EXPECT_EQ(read_text(path("Talk.bak.zsound")), "older backup");
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.bak.zsound", "Talk.zsound"}));
}

TEST_F(AtomicFileTest, BackupThatCannotTakeItsPlaceFailsTheReplacement) {
  const auto target = path("Talk.zsound");
  write_text(target, "old");
  // A file cannot be renamed over a folder: that fails with EISDIR, and the target must then keep
  // its old content.
  std::filesystem::create_directory(path("Talk.bak.zsound"));
  const auto result = replace_file_atomically(target, writes("new"), true);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().os_code(), EISDIR);
  EXPECT_EQ(read_text(target), "old");
  EXPECT_EQ(entries(), (std::set<std::string>{"Talk.bak.zsound", "Talk.zsound"}));
}

TEST_F(AtomicFileTest, TemporaryNamesRunOutAfter65536Collisions) {
  write_text(path(".taken.tmp"), "");
  int attempts = 0;
  // The source gives the same taken name every time, so each attempt collides and the counter
  // shows exactly where the search gives up.
  const auto result = create_temporary_file(folder_, [&attempts] {
    ++attempts;
    return std::string(".taken.tmp");
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), "too many temporary files exist");
  EXPECT_EQ(attempts, 65536);
}

TEST_F(AtomicFileTest, TemporaryNamesAreDotTargetDotSixLettersOrDigitsDotTmp) {
  for (int i = 0; i < 100; ++i) {
    const std::string name = random_temporary_name("Talk.zsound");
    // 1 + 11 + 1 + 6 + 4 = 23 for the dot, "Talk.zsound", the second dot, the random part and
    // ".tmp"; the random part therefore starts at index 13.
    ASSERT_EQ(name.size(), 23u) << name;
    EXPECT_TRUE(name.starts_with(".Talk.zsound.") && name.ends_with(".tmp")) << name;
    for (char c : name.substr(13, 6)) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    }
    EXPECT_TRUE(is_temporary_name_of(name, "Talk.zsound")) << name;
  }
  // A long target name is cut so that the temporary's name stays a valid one.
  EXPECT_EQ(random_temporary_name(std::string(250, 'n')).size(), 1 + 200 + 1 + 6 + 4);
  // Near misses, in order: five characters, text after ".tmp", a hyphen, a longer target name, no
  // target name, no leading dot, and another target.
  for (const char* other : {".Talk.zsound.abc12.tmp", ".Talk.zsound.abc123.tmpx", ".Talk.zsound.abc-12.tmp",
                            ".Talk.zsoundX.abc123.tmp", ".abc123.tmp", "Talk.zsound.abc123.tmp",
                            ".Other.zsound.abc123.tmp"}) {
    EXPECT_FALSE(is_temporary_name_of(other, "Talk.zsound")) << other;
  }
}

// A writer that stops inside its write step, in a child process, with its
// temporary file created and locked; the parent decides when it dies.
class StoppedWriter {
 public:
  explicit StoppedWriter(const std::filesystem::path& target) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    pid_ = ::fork();
    // The child must not return into the test runner. It stays in the pause loop, and _exit ends
    // it should the replacement fail before that.
    if (pid_ == 0) {
      ::close(ends[0]);
      auto never = replace_file_atomically(
          target,
          [&](File& file) -> std::expected<void, IoError> {
            if (auto written = file.write_all("half a file"); !written) return written;
            // Sent from inside the write step, so once the parent has read this byte the temporary
            // exists, is locked and has been given its half content.
            [[maybe_unused]] const auto told = ::write(ends[1], "w", 1);
            while (true) ::pause();
          },
          false);
      ::_exit(1);
    }
    ::close(ends[1]);
    char told = 0;
    // The parent has closed its own write end, so a child that dies early gives end of file here
    // and not an endless wait.
    EXPECT_EQ(::read(ends[0], &told, 1), 1);
    ::close(ends[0]);
  }
  StoppedWriter(const StoppedWriter&) = delete;
  StoppedWriter& operator=(const StoppedWriter&) = delete;
  ~StoppedWriter() { kill(); }

  // Waiting for the child makes sure that its descriptors are closed, and so its lock released,
  // when this returns. Setting pid_ to -1 makes a second call, such as the destructor's, do
  // nothing; the test for a positive pid also matters because kill(-1) would signal every process
  // it may.
  void kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
};

TEST_F(AtomicFileTest, ASaveRemovesTheTemporariesOfKilledWritersOnly) {
  const auto target = path("Talk.zsound");
  write_text(target, "old");
  for (int i = 0; i < 3; ++i) {
    StoppedWriter killed(target);
    killed.kill();
  }
  // Files of other targets and of other programs, and a link in our pattern.
  const std::set<std::string> others = {".Other.zsound.abc123.tmp", ".abc123.tmp", ".Talk.zsound.abc123.tmp~"};
  for (const std::string& name : others) write_text(path(name), "not ours to remove");
  // "link12" is six letters and digits, so the name alone would not spare the link from removal.
  std::filesystem::create_symlink(path("Talk.zsound"), path(".Talk.zsound.link12.tmp"));
  const auto temporaries = [&] {
    std::set<std::string> names;
    for (const std::string& name : entries()) {
      if (is_temporary_name_of(name, "Talk.zsound")) names.insert(name);
    }
    return names;
  };
  ASSERT_EQ(temporaries().size(), 4u);  // three left by the killed writers, and the link

  StoppedWriter live(target);
  std::set<std::string> live_temporary = temporaries();
  // The live writer has added its own temporary and removed none: it is still in its write step,
  // and no stale file has been cleared by then.
  ASSERT_EQ(live_temporary.size(), 5u);
  ASSERT_TRUE(replace_file_atomically(target, writes("new"), false).has_value());
  EXPECT_EQ(read_text(target), "new");
  std::set<std::string> left = temporaries();
  // Of the five, the three whose writers were killed are gone; the link and the live writer's file
  // remain.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(left.contains(".Talk.zsound.link12.tmp"));
  left.erase(".Talk.zsound.link12.tmp");
  EXPECT_EQ(read_text(path(*left.begin())), "half a file");  // the live writer's, untouched
  for (const std::string& name : others) EXPECT_EQ(read_text(path(name)), "not ours to remove") << name;

  live.kill();
  // With the live writer dead its lock can be taken, so this save clears the file that the
  // previous one had to leave.
  ASSERT_TRUE(replace_file_atomically(target, writes("newer"), false).has_value());
  EXPECT_EQ(temporaries(), (std::set<std::string>{".Talk.zsound.link12.tmp"}));
}

// sync_path is called for its effect alone, so the test asks that a missing path does no harm and
// that the content survives.
TEST_F(AtomicFileTest, SyncPathAcceptsFilesFoldersAndMissingPaths) {
  write_text(path("a"), "x");
  sync_path(path("a"));
  sync_path(folder_);
  sync_path(path("missing"));
  EXPECT_EQ(read_text(path("a")), "x");
}

}  // namespace
}  // namespace base
