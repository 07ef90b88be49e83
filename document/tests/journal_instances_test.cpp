/*
 * Checks how running instances keep their recovery folders apart and how the folders of ended
 * instances are found. An instance folder is held by a lock that lasts as long as its
 * RecoveryFolder value, so the tests fork real processes to hold locks or to try them.
 * find_gone_instances claims folders that nobody holds, returns their entries, and keeps the locks
 * in the returned value. Other tests check the process-wide recovery folder, which can be set only
 * once, and let one process make folders while another searches.
 */
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "base/testing/temp_folder.h"
#include "document/journal/gone_instances.h"
#include "document/journal/recovery_folder.h"

namespace sound_app::document {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

constexpr std::string_view kInfo = R"({"name": "Take", "original": null, "saved_at": 5})";

// A forked child that runs `setup`, tells the parent it is ready, and lives on
// (holding whatever `setup` took) until the value goes away.
class Child {
 public:
  // Two pipes do the timing: the child reports on `ready` once setup has run, then blocks reading
  // `stop` until the parent closes its end. Each side closes the ends it does not use, since a
  // pipe reports its end only when no writer is left.
  explicit Child(const std::function<void()>& setup) {
    int ready[2];
    int stop[2];
    if (::pipe(ready) != 0 || ::pipe(stop) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);
      // Runs in the child's copy of the memory, so whatever setup assigns through a captured
      // reference stays unset in the parent.
      setup();
      char byte = 1;
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(stop[0], &byte, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    // Blocks until the child is ready. Without this wait a test could look for the lock before the
    // child has taken it.
    char byte = 0;
    (void)!::read(ready[0], &byte, 1);
    ::close(ready[0]);
  }
  // Closing the pipe must come before waiting: the child ends only when its read returns, so the
  // other order would hang.
  ~Child() {
    ::close(stop_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // A copy would close the same descriptor and wait for the same process a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
  int stop_ = -1;
};

// Whether another process could take the folder's lock now.
bool lockable_by_another_process(const fs::path& folder) {
  // The attempt is made in a forked process, so a lock it obtains goes away when that process
  // exits, and the check can be repeated.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::_exit(InstanceLock::take(folder) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal counts as unable to take the lock.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void write_entry(const TempFolder& temp, const fs::path& folder, std::string_view stem, std::int64_t saved_at) {
  // Doubled braces are literal braces in fmt: stem 1 and time 10 give {"name": "1", "saved_at":
  // 10}. Leaving out original is allowed and means none.
  temp.write(folder / (std::string(stem) + ".json"),
             fmt::format(R"({{"name": "{}", "saved_at": {}}})", stem, saved_at));
  temp.write(folder / (std::string(stem) + ".journal") / "state.json", "{}");
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(InstanceFolder, IsPrivateLockedAndNamedBySixteenDigits) {
  TempFolder temp;
  const fs::path root = temp / "data" / "recovery";
  std::optional<RecoveryFolder> first = make_instance_folder(root);
  std::optional<RecoveryFolder> second = make_instance_folder(root);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path, second->path);
  for (const RecoveryFolder* folder : {&*first, &*second}) {
    EXPECT_EQ(folder->path.parent_path(), root);
    EXPECT_TRUE(is_instance_folder_name(folder->path.filename().native()));
    // Owner-only access, mode 0700: group and others get no rights at all.
    EXPECT_EQ(fs::status(folder->path).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_regular_file(folder->path / "session.lock"));
    EXPECT_FALSE(lockable_by_another_process(folder->path));
  }
  EXPECT_EQ(names_in(root).size(), 2u);  // nothing left of the fresh folders
  // The path is copied first because the reset destroys the value that holds it. The reset also
  // has to release the lock.
  const fs::path first_path = first->path;
  first.reset();
  EXPECT_TRUE(lockable_by_another_process(first_path));
  EXPECT_FALSE(lockable_by_another_process(second->path));
}

TEST(InstanceFolder, NamesAreSixteenLowerCaseHexDigits) {
  EXPECT_TRUE(is_instance_folder_name("0123456789abcdef"));
  for (std::string_view name : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0", ".new-abcdef",
                                "0123456789abcdeg", ""}) {
    EXPECT_FALSE(is_instance_folder_name(name)) << name;
  }
}

// Needs a process in which nothing has set the cell yet, because the first checks expect it to be
// empty and a folder once set is not replaced.
TEST(RecoveryFolderCell, IsSetOnce) {
  TempFolder temp;
  EXPECT_EQ(recovery_folder(), nullptr);
  EXPECT_FALSE(Journal::current().has_value());
  std::optional<RecoveryFolder> first = make_instance_folder(temp.path());
  std::optional<RecoveryFolder> second = make_instance_folder(temp.path());
  ASSERT_TRUE(first && second);
  const fs::path first_path = first->path;
  const fs::path second_path = second->path;
  set_recovery_folder(std::move(*first));
  // The second folder is turned away and its value destroyed, which frees its lock, while the
  // first stays in place and locked.
  set_recovery_folder(std::move(*second));
  ASSERT_NE(recovery_folder(), nullptr);
  EXPECT_EQ(recovery_folder()->path, first_path);
  EXPECT_EQ(Journal::current()->folder(), first_path);
  EXPECT_FALSE(lockable_by_another_process(first_path));
  EXPECT_TRUE(lockable_by_another_process(second_path));
}

// Puts one claimable folder among neighbours that must not be claimed: one held by a live process,
// one without entries, a plain file, a link, and two folders whose names are not instance names.
TEST(GoneInstances, ClaimsDeadFoldersWithEntriesAndLeavesEverythingElse) {
  TempFolder temp;
  const fs::path root = temp / "recovery";
  const fs::path running = root / "1111111111111111";
  const fs::path dead = root / "2222222222222222";
  const fs::path empty = root / "3333333333333333";
  write_entry(temp, running, "1", 10);
  write_entry(temp, dead, "1", 20);
  fs::create_directories(empty);
  temp.write("recovery/4444444444444444", "a plain file");
  write_entry(temp, temp / "outside", "1", 30);
  fs::create_symlink(temp / "outside", root / "5555555555555555");
  write_entry(temp, root / ".new-abc123", "1", 40);
  write_entry(temp, root / "notes", "1", 50);

  // The child's copy of `held` keeps the running instance's lock.
  std::optional<InstanceLock> held;
  Child owner([&] { held = InstanceLock::take(running); });
  {
    GoneInstances gone = find_gone_instances(root);
    ASSERT_EQ(gone.entries.size(), 1u);
    EXPECT_EQ(gone.entries[0].folder, dead);
    EXPECT_EQ(gone.entries[0].info.saved_at, 20);
    // One claim, not two: the empty folder is removed instead of being claimed.
    EXPECT_EQ(gone.claims.size(), 1u);
    EXPECT_FALSE(lockable_by_another_process(dead));

    // A second instance starting meanwhile finds nothing to offer and removes nothing.
    EXPECT_TRUE(find_gone_instances(root).entries.empty());
    EXPECT_TRUE(fs::exists(dead / "1.json"));
  }
  // The claims ended with the block above, so the folder can be locked again.
  EXPECT_TRUE(lockable_by_another_process(dead));
  // Only the empty folder 3333333333333333 is missing.
  EXPECT_EQ(names_in(root), (std::set<std::string>{"1111111111111111", "2222222222222222", "4444444444444444",
                                                   "5555555555555555", ".new-abc123", "notes"}));
  EXPECT_EQ(names_in(running), (std::set<std::string>{"1.json", "1.journal", "session.lock"}));
  // No session.lock appeared here, so the search did not go through the link to lock the folder
  // behind it.
  EXPECT_EQ(names_in(temp / "outside"), (std::set<std::string>{"1.json", "1.journal"}));
}

TEST(GoneInstances, EntriesComeNewestFirstAcrossFolders) {
  TempFolder temp;
  const fs::path root = temp / "recovery";
  write_entry(temp, root / "aaaaaaaaaaaaaaaa", "1", 100);
  write_entry(temp, root / "aaaaaaaaaaaaaaaa", "2", 300);
  write_entry(temp, root / "bbbbbbbbbbbbbbbb", "1", 200);
  std::vector<std::int64_t> times;
  for (const JournalEntry& entry : find_gone_instances(root).entries) times.push_back(entry.info.saved_at);
  // The newest entry is in the first folder and the next one in the second, so sorting within each
  // folder would not give this order.
  EXPECT_EQ(times, (std::vector<std::int64_t>{300, 200, 100}));
}

TEST(GoneInstances, StartUpFindsTheGoneBeforeMakingItsOwnFolder) {
  TempFolder temp;
  // Without a data folder there is nothing to search and no folder of its own is made.
  EXPECT_TRUE(start_recovery(std::nullopt).entries.empty());
  EXPECT_EQ(recovery_folder(), nullptr);

  write_entry(temp, temp / "recovery" / "aaaaaaaaaaaaaaaa", "1", 100);
  fs::create_directories(temp / "recovery" / "bbbbbbbbbbbbbbbb");
  const GoneInstances gone = start_recovery(temp.path());
  ASSERT_EQ(gone.entries.size(), 1u);
  EXPECT_EQ(gone.entries[0].folder, temp / "recovery" / "aaaaaaaaaaaaaaaa");
  ASSERT_NE(recovery_folder(), nullptr);
  EXPECT_EQ(recovery_folder()->path.parent_path(), temp / "recovery");
  // The empty folder is gone and the new one has been added. The new one has no entries either, so
  // it must not be open to the search that clears empty folders.
  EXPECT_EQ(names_in(temp / "recovery"),
            (std::set<std::string>{"aaaaaaaaaaaaaaaa", recovery_folder()->path.filename().string()}));
}

// A new folder is empty until its first entry, just like the ones the search removes, so there
// must be no moment when it bears an instance name without being locked. The maker creates 40
// folders while this process searches without pause.
TEST(GoneInstances, NoFolderOfAStartingInstanceIsEverRemoved) {
  TempFolder temp;
  const fs::path root = temp / "recovery";
  fs::create_directories(root);
  constexpr int kFolders = 40;
  int done[2];
  ASSERT_EQ(::pipe(done), 0);
  const pid_t maker = ::fork();
  if (maker == 0) {
    ::close(done[0]);
    std::vector<RecoveryFolder> held;
    for (int i = 0; i < kFolders; ++i) {
      if (auto folder = make_instance_folder(root)) held.push_back(std::move(*folder));
    }
    // The count fits in one byte, since it is at most 40. The maker then pauses instead of
    // exiting, because exiting would free the locks and let a search still under way remove the
    // folders.
    char byte = static_cast<char>(held.size());
    (void)!::write(done[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(done[1]);
  char made = 0;
  for (;;) {
    (void)find_gone_instances(root);
    // A timeout of zero only looks, so searching goes on until the byte arrives. If the maker dies
    // first, the closed pipe also ends the loop and the read below fails the test.
    pollfd poll_done{done[0], POLLIN, 0};
    if (::poll(&poll_done, 1, 0) == 1) break;
  }
  ASSERT_EQ(::read(done[0], &made, 1), 1);
  ::close(done[0]);
  EXPECT_EQ(made, kFolders);
  std::size_t instance_folders = 0;
  // Counts by name, so a folder still under a temporary name would not hide a lost one.
  for (const std::string& name : names_in(root)) instance_folders += is_instance_folder_name(name) ? 1 : 0;
  EXPECT_EQ(instance_folders, static_cast<std::size_t>(kFolders));
  ::kill(maker, SIGKILL);
  ::waitpid(maker, nullptr, 0);
}

}  // namespace
}  // namespace sound_app::document
