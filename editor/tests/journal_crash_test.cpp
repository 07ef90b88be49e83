// A killed editor's journal recovers its work: child processes edit and journal, are killed at
// random moments, and a new instance reads what they left.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/edits/file_edits.h"
#include "document/edits/marker_edits.h"
#include "document/journal/gone_instances.h"
#include "document/journal/read_journal.h"
#include "document/journal/recovery_folder.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_text.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

// Handed to posix_spawn so that the fresh process sees ORV_CRASH_RERUN.
extern char** environ;

namespace sound_app::editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::EditorFixture;

// A chunk the WAV carries besides its audio. The parent expects exactly these bytes on each
// recovered sound file, which shows that the journal keeps them.
constexpr std::uint32_t kIxml = 0x4c4d5869;
const std::vector<std::uint8_t> kIxmlBytes = {'<', 'B', 'W', 'F', 'X', 'M', 'L', '/', '>'};

// Hashes the document's compact JSON. The child announces this digest for a tab and the parent
// computes it for what it recovers, so the two processes can compare documents as one short word.
std::string digest_of(const document::DocumentTab& tab) {
  auto data = document::document_to_value(tab.document(), tab.kept_container);
  if (!data) return "unwritable";
  std::string text;
  if (!document::append_json(data->document, text, false)) return "unwritable";
  return document::chunk_id_to_hex(
      document::chunk_id_of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

std::string file_digest(const fs::path& path) {
  const std::string text = base::testing::read_file_text(path);
  return document::chunk_id_to_hex(
      document::chunk_id_of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

// The child's side: one line per announcement, written at once so that a kill loses none.
class Announcer {
 public:
  explicit Announcer(int fd) : fd_(fd) {}
  // Goes straight to the pipe without a buffer in this process. If the write fails or falls short,
  // the child leaves with its own exit code, which the parent reports because it expects a death
  // by SIGKILL.
  void line(const std::string& text) const {
    const std::string out = text + "\n";
    if (::write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) ::_exit(5);
  }

 private:
  int fd_;
};

// One edit of a tab: silence, paste, a marker or an undo.
void edit(EditorFixture& fx, std::size_t index, std::mt19937& rng) {
  fx.update([&](Editor& e, EditorContext& cx) {
    document::DocumentTab& tab = e.tabs[index];
    // 3 is an undo for either type of tab. The other values choose between silence, paste and
    // marker in a sound file, while a session gets a marker for each of them.
    const unsigned kind = rng() % 4;
    if (kind == 3) {
      (void)tab.undo_redo(true, document::kNoDrag, now(cx));
      return;
    }
    // The edit works on a copy, so returning early after a failed paste leaves the tab and its
    // history as they were.
    document::Document next = tab.document();
    if (auto* session = std::get_if<session::Session>(&next.body)) {
      session::Marker marker;
      marker.name = "Cue " + std::to_string(rng() % 1000);
      marker.start = rng() % 48000;
      session->markers.push_back(std::move(marker));
    } else {
      auto& file = std::get<document::SoundFile>(next.body);
      const std::uint64_t length = tab.length_frames();
      // The max keeps the modulo from dividing by zero on an empty file. With 48,000 frames, a
      // start of 47,000 and a draw of 4,000, the end would be 51,001 and is held at 48,000;
      // otherwise a range is 1 to 4,800 frames long.
      const std::uint64_t start = rng() % std::max<std::uint64_t>(length, 1);
      const std::uint64_t end = std::min(length, start + 1 + rng() % 4800);
      document::ViewState range;
      range.start = start;
      range.end = end;
      if (kind == 0) {
        (void)document::silence_range(file, range);
      } else if (kind == 1) {
        dsp::AudioBuffer piece = dsp::AudioBuffer::silent(file.audio->sample_rate, 1, end - start);
        // Noise from -1.0 to 0.999 in steps of 0.001, so that pasted audio differs from silence
        // and from earlier pastes.
        for (float& sample : piece.channels[0]) sample = static_cast<float>(rng() % 2000) / 1000.0f - 1.0f;
        // Up to 150,000 frames a paste is inserted and makes the file longer. Beyond that it
        // replaces a range of its own length, so the file stops growing at about 154,800 frames
        // however long the child lives.
        const bool too_long = length > 150000;
        auto pasted = document::insert_audio(file, start, too_long ? end : start, std::move(piece), false);
        if (!pasted) return;
      } else {
        // The marker list is shared through a pointer, so it is copied and swapped rather than
        // changed in place; documents that still point to the old list keep it as it was.
        auto markers = std::make_shared<std::vector<session::Marker>>(*file.markers);
        session::Marker marker;
        marker.name = document::next_marker_name(*markers, "Marker");
        marker.start = start;
        markers->push_back(std::move(marker));
        std::ranges::sort(*markers, {}, &session::Marker::start);
        file.markers = std::move(markers);
      }
    }
    (void)tab.commit(std::move(next), std::string_view("Edit"), tab.view, now(cx));
  });
}

// Runs the start-up steps and an editor, recovering what gone instances left when `recover`,
// else opening the WAV and a session, then edits and journals until it is killed.
[[noreturn]] void child_main(const fs::path& data, const fs::path& wav, int fd, bool recover, unsigned seed) {
  // The child leaves through _exit with a different code for each failed step, 3 to 6, so the
  // status the parent prints tells which one it was. _exit also skips the exit handlers and stream
  // flushing inherited from the forked test process.
  const Announcer say(fd);
  document::GoneInstances gone = document::start_recovery(data);
  std::shared_ptr<TabJournals> journals = TabJournals::current();
  if (!journals) ::_exit(3);
  // Announced before any edit, because the parent finds a journal's story by this folder name.
  say.line("folder " + journals->store().folder().filename().string());
  EditorFixture fx;
  fx.update([&](Editor& e, EditorContext&) { e.services.journal = journals; });
  std::mt19937 rng(seed);

  // A "kept" line names only the tab; the parent applies it to that tab's latest digest. The
  // digest line must therefore come first, and no edit may fall between the two.
  auto announce_kept = [&](std::size_t index) {
    const document::DocumentTab& tab = fx.tab(index);
    if (tab.journal_current) say.line("kept " + std::to_string(tab.id));
  };
  if (recover) {
    // The tabs do not exist yet, so their ids are foretold: recovered tabs are expected to count
    // up from 1 in the order of the entries, and entries that are not journal folders take no
    // number.
    std::uint32_t id = 1;
    for (const document::JournalEntry& entry : gone.entries) {
      if (!entry.is_journal_folder()) continue;
      auto head = document::read_journal(entry.document, entry.info.name, {});
      if (!head) ::_exit(4);
      // Announced before the recovery, so that a kill in the middle of it still leaves the parent
      // knowing what the new journal may hold.
      say.line("digest " + std::to_string(id++) + " " + digest_of(*head));
    }
    // The answer is queued before offer_recovery asks. If no tab comes of it, the check below ends
    // the child with 6.
    fx.panels->prompt_answers = {0};
    fx.run([&](Editor& e, EditorContext& cx) { e.offer_recovery(gone.entries, "Orvandel", {}, cx); });
    // The claims on the old folders are given up only after offer_recovery has been run on their
    // entries.
    gone.claims.clear();
    for (std::size_t i = 0; i < fx.read().tabs.size(); ++i) announce_kept(i);
  } else {
    fx.run([&](Editor& e, EditorContext& cx) { e.open_path(wav, std::nullopt, cx); });
    document::DocumentTab session = testing::session_tab(1, "Show.zsound");
    // Without a saved state the session counts as unsaved work from the start, so there is
    // something to journal before the first edit.
    session.history.saved_at.reset();
    // The session is the second tab to open, hence id 2 here and index 1 below.
    say.line("digest 2 " + digest_of(session));
    fx.open(std::move(session));
    announce_kept(1);
  }
  if (fx.read().tabs.empty()) ::_exit(6);

  // Runs until the kill. Rounds 1, 4, 7 and so on make a journal pass over all tabs; of the rounds
  // 4, 9, 14, 19, those not already taken by a pass, such as 9 and 14, write one tab's journal
  // directly.
  for (unsigned round = 0;; ++round) {
    const std::size_t index = rng() % fx.read().tabs.size();
    edit(fx, index, rng);
    fx.h.advance(50ms);
    if (round % 3 == 1) {
      // The pass after a quiet spell: every tab with unjournalled work is due.
      fx.h.advance(31s);
      for (const document::DocumentTab& tab : fx.read().tabs) {
        // Announced before the pass: a kill between the write and the "kept" line leaves the new
        // state on disk, and the parent must already know its digest to accept it.
        if (!tab.clean() && tab.first_unsaved_change_at) say.line("digest " + std::to_string(tab.id) + " " + digest_of(tab));
      }
      fx.run([](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
      for (std::size_t i = 0; i < fx.read().tabs.size(); ++i) announce_kept(i);
    } else if (round % 5 == 4) {
      const document::DocumentTab& tab = fx.tab(index);
      // A clean tab has no unsaved work, so the round ends without a digest or a write.
      if (tab.clean()) continue;
      say.line("digest " + std::to_string(tab.id) + " " + digest_of(tab));
      // Other outcomes announce nothing, so the parent goes on allowing the older kept digest as
      // well.
      if (fx.update([&](Editor& e, EditorContext& cx) { return e.write_journal(index, cx); }) == JournalOutcome::Kept) {
        announce_kept(index);
      }
    }
  }
}

// What one child announced, per tab id: its digests in order and which of them were kept.
struct ChildStory {
  std::string folder;
  std::map<std::uint32_t, std::vector<std::pair<std::string, bool>>> tabs;

  void read(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
      if (word == "folder") {
        in >> folder;
      } else if (word == "digest") {
        std::uint32_t id = 0;
        std::string digest;
        in >> id >> digest;
        tabs[id].emplace_back(digest, false);
      } else if (word == "kept") {
        std::uint32_t id = 0;
        in >> id;
        // Marks the digest announced last for this tab. A "kept" line for a tab that has announced
        // none is passed over.
        if (!tabs[id].empty()) tabs[id].back().second = true;
      }
    }
  }
  // The last kept digest of the tab and every one announced after it.
  std::set<std::string> allowed(std::uint32_t id) const {
    std::set<std::string> digests;
    const auto found = tabs.find(id);
    if (found == tabs.end()) return digests;
    const auto& story = found->second;
    // Stays 0 when nothing was kept, which allows every digest. With A, B and C announced and B
    // kept, the result is B and C: the kill may have come before or after C was written, but
    // falling back to A would lose kept work.
    std::size_t from = 0;
    for (std::size_t i = 0; i < story.size(); ++i) {
      if (story[i].second) from = i;
    }
    for (std::size_t i = from; i < story.size(); ++i) digests.insert(story[i].first);
    return digests;
  }
};

// Forks a child that runs `child_main`, kills it after `delay` and returns what it announced.
ChildStory run_and_kill(const fs::path& data, const fs::path& wav, bool recover, unsigned seed,
                        std::chrono::milliseconds delay) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  // The child gets a copy of this process with only the calling thread, which is why the tests go
  // through crash_seed() first.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    // Does not return, so the child never reaches the parent's code below.
    child_main(data, wav, pipe_fds[1], recover, seed);
  }
  ::close(pipe_fds[1]);
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  std::string text;
  char buffer[4096];
  // Reads until the end of the stream, which comes once the child is dead and the parent has
  // closed its own write end. As nothing is read before the kill, a child that filled the pipe
  // would simply wait in write until it is killed.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Fails if the child exited or crashed before the signal, since what it left would then say
  // nothing about a kill.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
  ChildStory story;
  story.read(text);
  return story;
}

// Every chunk file under a final name holds the bytes its name is the hash of.
void expect_chunks_match_their_names(const fs::path& journal) {
  // With an error code given, a journal without a chunks folder yields an empty iteration instead
  // of an exception.
  std::error_code error;
  for (const auto& item : fs::directory_iterator(journal / "chunks", error)) {
    const std::string name = item.path().filename().string();
    auto entry = document::classify_entry_name("chunks/" + name);
    // Names that are not those of finished chunks are skipped, since a kill can leave a file half
    // written under another name.
    if (!entry || !std::holds_alternative<document::ChunkEntry>(*entry)) continue;
    // The first 64 characters are the hash in hex; what follows them in the name is not compared.
    EXPECT_EQ(file_digest(item.path()), name.substr(0, 64)) << item.path();
  }
}

// Reads what the dead children left as a new instance would and checks it against their stories;
// the number of entries read.
std::size_t check_recovery(const fs::path& data, const std::map<std::string, ChildStory>& stories) {
  // `gone` stays alive to the end of the function, so whatever it claims is held while the entries
  // are read.
  document::GoneInstances gone = document::find_gone_instances(document::recovery_root(data));
  for (const document::JournalEntry& entry : gone.entries) {
    SCOPED_TRACE(entry.document.string());
    const std::string folder = entry.folder.filename().string();
    EXPECT_TRUE(stories.contains(folder));
    auto head = document::read_journal(entry.document, entry.info.name, {});
    EXPECT_TRUE(head.has_value()) << head.error().name();
    if (!head || !stories.contains(folder)) continue;
    // A journal is named after its tab's id, so a document with the stem "2" is checked against
    // what the child announced for tab 2.
    const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(entry.document.stem().string()));
    const std::set<std::string> allowed = stories.at(folder).allowed(id);
    EXPECT_TRUE(allowed.contains(digest_of(*head))) << "tab " << id << " holds work that was never announced";
    // The carried chunk came in with the WAV, so a session has none to check.
    if (!head->is_session()) {
      EXPECT_EQ(head->carried_chunks, (std::vector<audio::CarriedChunk>{{kIxml, kIxmlBytes}}));
    }
    expect_chunks_match_their_names(entry.document);
  }
  return gone.entries.size();
}

// Forking is safe only while this process runs no other thread; when it does (a run of many
// tests in one process), the test runs again in a fresh process of its own.
bool alone_in_process() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The label is 8 characters long, and stoi skips the blank before the number.
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8)) == 1;
  }
  // If the count cannot be read, the process is taken to have other threads, which leads to a
  // rerun rather than a risky fork.
  return false;
}

bool rerun_alone() {
  // Selects just the running test, so the new process starts no others that could leave threads
  // behind.
  const std::string filter =
      std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
      "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string self = fs::read_symlink("/proc/self/exe").string();
  char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A process ended by a signal counts as a failure too, not only one with a non-zero exit code.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct CrashFolders {
  // Declared first because the paths below are built from it, and members are initialised in the
  // order of their declaration.
  base::testing::TempFolder home;
  fs::path data = home / "data";
  fs::path wav = home / "Take.wav";
  std::string wav_digest;

  CrashFolders() {
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    // One second of mono audio with a sawtooth from 0 to 0.495 that repeats every 100 frames, so
    // silencing a range really changes the samples.
    dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, 48000);
    for (std::size_t i = 0; i < audio.channels[0].size(); ++i) audio.channels[0][i] = static_cast<float>(i % 100) / 200.0f;
    const std::vector<audio::CarriedChunk> carried = {{kIxml, kIxmlBytes}};
    EXPECT_TRUE(audio::export_to_file(audio, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}, {},
                                      carried, wav)
                    .has_value());
    // Taken before a child runs. The tests compare it after each kill to show that editing and
    // journalling leave the user's own file alone.
    wav_digest = file_digest(wav);
  }
};

unsigned base_seed() {
  if (const char* given = std::getenv("ORV_CRASH_SEED")) return static_cast<unsigned>(std::stoul(given));
  return static_cast<unsigned>(std::random_device{}());
}

// The seed of the run, printed so that a failure can be repeated; none when the test ran again
// in a process of its own instead.
std::optional<unsigned> crash_seed() {
  if (!alone_in_process()) {
    // The variable is set only for the rerun, so finding it here means a fresh process has other
    // threads as well. Failing at this point keeps the test from spawning itself without end.
    if (std::getenv("ORV_CRASH_RERUN") != nullptr) {
      ADD_FAILURE() << "other threads run even in a process of its own";
    } else {
      ::setenv("ORV_CRASH_RERUN", "1", 1);
      EXPECT_TRUE(rerun_alone());
      ::unsetenv("ORV_CRASH_RERUN");
    }
    // The rerun has already given the verdict, so the callers return at once.
    return std::nullopt;
  }
  const unsigned seed = base_seed();
  std::cout << "crash seed " << seed << " (ORV_CRASH_SEED repeats it)\n";
  return seed;
}

TEST(JournalCrash, KilledEditorsLeaveJournalsThatRecoverTheirLastKeptWork) {
  const std::optional<unsigned> seed = crash_seed();
  if (!seed) return;
  SCOPED_TRACE("seed " + std::to_string(*seed));
  std::mt19937 rng(*seed);
  std::size_t entries = 0;
  for (int run = 0; run < 12; ++run) {
    CrashFolders folders;
    // 30 to 929 ms, so some children die while still starting and others after several journal
    // writes. The delay is drawn in a statement of its own, before the child's seed, which keeps
    // the sequence the same for a given seed.
    const auto delay = std::chrono::milliseconds(30 + rng() % 900);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay.count()) + " ms");
    const ChildStory story = run_and_kill(folders.data, folders.wav, false, rng(), delay);
    // An early kill may leave no journal at all, so entries are summed over the runs and only the
    // total has to be above zero.
    entries += check_recovery(folders.data, {{story.folder, story}});
    EXPECT_EQ(file_digest(folders.wav), folders.wav_digest);
  }
  // Most children live long enough to keep something.
  EXPECT_GT(entries, 0u);
}

TEST(JournalCrash, AChainOfInstancesRecoversEditsAndDiesWithoutLosingKeptWork) {
  const std::optional<unsigned> seed = crash_seed();
  if (!seed) return;
  SCOPED_TRACE("seed " + std::to_string(*seed));
  std::mt19937 rng(*seed);
  CrashFolders folders;
  std::map<std::string, ChildStory> stories;
  for (int generation = 0; generation < 6; ++generation) {
    // 400 to 1,299 ms, longer than in the test above, because each child must at least get as far
    // as naming its folder.
    const auto delay = std::chrono::milliseconds(400 + rng() % 900);
    SCOPED_TRACE("generation " + std::to_string(generation) + ", killed after " + std::to_string(delay.count()) +
                 " ms");
    // Generation 0 opens the WAV and a new session; each later one starts from what its
    // predecessors left in the same data folder.
    ChildStory story = run_and_kill(folders.data, folders.wav, generation > 0, rng(), delay);
    ASSERT_FALSE(story.folder.empty());
    // The key is read before the move takes place: std::move only casts, and the story is emptied
    // by the assignment that follows the lookup.
    stories[story.folder] = std::move(story);
    // Checked against the stories of all generations so far, as a folder found now may come from
    // an earlier child than the last.
    check_recovery(folders.data, stories);
    EXPECT_EQ(file_digest(folders.wav), folders.wav_digest);
  }
  // The last instance's kept work is there to be recovered.
  document::GoneInstances gone = document::find_gone_instances(document::recovery_root(folders.data));
  EXPECT_FALSE(gone.entries.empty());
}

}  // namespace
}  // namespace sound_app::editor
