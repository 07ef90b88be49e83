/*
 * Checks how full_sync_with picks and repeats its system calls by handing it fakes that play back
 * prepared results. Each scripted test assigns a whole new Script, which also sets both counters
 * back to zero, then compares the returned error number and the number of calls. The last two
 * tests go through the real calls on a temporary file and on /tmp.
 */
#include "platform/full_sync.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>

namespace platform {
namespace {

// Scripted answers of the fake calls: each entry is 0 or an errno for one call.
struct Script {
  std::deque<int> full;
  std::deque<int> plain;
  int full_calls = 0;
  int plain_calls = 0;
};
Script script;

// Takes the next scripted result. An exhausted list counts as success, so a call that a test did
// not expect shows up in the counter and not as an error.
int answer(std::deque<int>& answers, int& calls) {
  ++calls;
  const int result = answers.empty() ? 0 : answers.front();
  if (!answers.empty()) {
    answers.pop_front();
  }
  if (result == 0) {
    return 0;
  }
  // Follows the system call convention, -1 with the reason in errno, which is where the code under
  // test has to find it.
  errno = result;
  return -1;
}
int fake_full(int) { return answer(script.full, script.full_calls); }
int fake_plain(int) { return answer(script.plain, script.plain_calls); }

constexpr SyncCalls kWithFull{&fake_full, &fake_plain};
// The null first entry stands for a system that has no full sync call.
constexpr SyncCalls kPlainOnly{nullptr, &fake_plain};

TEST(FullSyncTest, FullSyncIsRepeatedWhileInterrupted) {
  script = {{EINTR, EINTR, 0}, {}};
  EXPECT_EQ(full_sync_with(3, kWithFull), 0);
  EXPECT_EQ(script.full_calls, 3);
  EXPECT_EQ(script.plain_calls, 0);
}

TEST(FullSyncTest, UnsupportedFullSyncFallsBackToFsync) {
  // ENOTSUP ends the full attempts after one call. The fallback then has its own retry: EINTR,
  // then 0, makes two plain calls.
  script = {{ENOTSUP}, {EINTR, 0}};
  EXPECT_EQ(full_sync_with(3, kWithFull), 0);
  EXPECT_EQ(script.full_calls, 1);
  EXPECT_EQ(script.plain_calls, 2);
}

TEST(FullSyncTest, OtherFullSyncFailureIsReturnedWithoutFallback) {
  // The plain list is empty and would answer success, so a wrong fallback would return 0 here and
  // not EIO.
  script = {{EIO}, {}};
  EXPECT_EQ(full_sync_with(3, kWithFull), EIO);
  EXPECT_EQ(script.plain_calls, 0);
}

TEST(FullSyncTest, FallbackFailureIsReturned) {
  script = {{ENOTSUP}, {ENOSPC}};
  EXPECT_EQ(full_sync_with(3, kWithFull), ENOSPC);
}

TEST(FullSyncTest, WithoutFullSyncFsyncIsRepeatedWhileInterrupted) {
  script = {{}, {EINTR, EINTR, EIO}};
  EXPECT_EQ(full_sync_with(3, kPlainOnly), EIO);
  EXPECT_EQ(script.plain_calls, 3);
}

TEST(FullSyncTest, SyncsARealFileAndRefusesABadDescriptor) {
  char name[] = "/tmp/orv-full-sync-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "x", 1), 1);
  EXPECT_EQ(full_sync(fd), 0);
  ::close(fd);
  ::unlink(name);
  // The number in fd no longer names an open file, so the real call has to report EBADF.
  EXPECT_EQ(full_sync(fd), EBADF);
}

TEST(FullSyncTest, FlushesTheFileSystemOfAFolderWhereTheSystemCan) {
  const int folder = ::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(sync_file_system(folder), kSyncsWholeFileSystems ? 0 : ENOSYS);
  ::close(folder);
  // Where whole file systems cannot be synced the answer is ENOSYS even for a closed descriptor.
  EXPECT_EQ(sync_file_system(folder), kSyncsWholeFileSystems ? EBADF : ENOSYS);
}

}  // namespace
}  // namespace platform
