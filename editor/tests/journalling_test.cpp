/*
 * Checks that unsaved edits reach the recovery journal on disk and that a later instance can offer
 * them back. The first group steps a fake clock, lets the journal pass or a direct write run, then
 * compares tab flags with the files in the instance folder. The second group builds the folder of
 * an instance that is gone, feeds its entries to the recovery prompt and checks tabs, notices and
 * leftover files. Tab ids count from 1 in each new fixture and name the files on disk, while tab
 * indices count from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "document/journal/journal.h"
#include "document/journal/journal_folder.h"
#include "document/journal/read_journal.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using base::testing::CapturedLog;
using base::testing::TempFolder;
using testing::EditorFixture;
using testing::file_tab;

constexpr std::uint32_t kIxml = 0x4c4d5869;
// Prompt answers are button indices, so these must follow the order of the buttons in the recovery
// prompt, which the first recovery test asserts.
constexpr std::size_t kOpen = 0, kThrowAway = 1, kLater = 2;

// Drives the editor's 40 ms tick on the fake clock, with the journal pass on every twelfth run,
// as the window's periodic task does.
class Ticks {
 public:
  // Keeps a reference, so the fixture must outlive this object.
  explicit Ticks(EditorFixture& fx) : fx_(fx) {}
  // Advances to each tick that falls within the span, then to its end. Spans need not be multiples
  // of 40 ms: after run(900ms) the last tick was at 880 ms, and the next call reaches the one at
  // 920 ms after 20 ms.
  void run(ui::Duration span) {
    const ui::Duration target = elapsed_ + span;
    while (next_ <= target) {
      fx_.h.advance(next_ - elapsed_);
      elapsed_ = next_;
      next_ += 40ms;
      // Counting before the test puts the first pass on the twelfth tick, at 480 ms, and not on
      // the first. The count carries over between calls, so passes stay 480 ms apart however the
      // time is split into runs.
      if (++count_ % 12 == 0) fx_.run([](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
    }
    // Moves the clock over the rest of the span after the last tick; without it the editor's clock
    // would fall behind elapsed_.
    fx_.h.advance(target - elapsed_);
    elapsed_ = target;
  }
  ui::Duration elapsed() const { return elapsed_; }

 private:
  EditorFixture& fx_;
  ui::Duration elapsed_{0};
  // Time of the next tick on the same scale as elapsed_, kept between calls and always later than
  // elapsed_ once run returns.
  ui::Duration next_{40ms};
  std::uint64_t count_ = 0;
};

fs::path journal_folder(const EditorFixture& fx, std::uint32_t id) {
  return fx.instance_folder / (std::to_string(id) + ".journal");
}

std::string state_text(const EditorFixture& fx, std::uint32_t id) {
  return base::testing::read_file_text(journal_folder(fx, id) / "state.json");
}

// The kind is a file extension without its dot. The iterator gets an error code, so a missing
// chunks folder counts as 0 and does not throw.
std::size_t chunk_files_of_kind(const EditorFixture& fx, std::uint32_t id, std::string_view kind) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(journal_folder(fx, id) / "chunks", error)) {
    if (item.path().extension() == "." + std::string(kind)) ++count;
  }
  return count;
}

// A folder that is not empty where the entry file's temporary file belongs.
void block_entry_file(const EditorFixture& fx, std::uint32_t id) {
  // Must come before whatever first writes the entry: a dirty tab is journalled as soon as it
  // opens, so the tests call this ahead of the open. The id is the one the tab is going to get.
  base::testing::write_file(fx.instance_folder / (std::to_string(id) + ".json.tmp") / "in the way", "x");
}

// Works for sound file tabs with at least one channel and one frame; a session tab has no sound
// file to look into.
float first_sample(const document::DocumentTab& tab) { return tab.sound_file()->audio->channels[0][0]; }

// Takes the tab's index, not its id, and returns the outcome directly, without waiting for a pass
// or for background work.
JournalOutcome write_now(EditorFixture& fx, std::size_t index) {
  return fx.update([&](Editor& e, EditorContext& cx) { return e.write_journal(index, cx); });
}

TEST(EditorJournal, ContinuousEditingWritesNothingUntilTheFirstQuietSecond) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav"));
  Ticks ticks(fx);
  // Edits come 900 ms apart, so no pass ever finds a whole quiet second. The loop makes 67 edits
  // and ends at 60.3 s.
  while (ticks.elapsed() < 60s) {
    fx.commit_edit();
    ticks.run(900ms);
  }
  EXPECT_TRUE(fx.journalled().empty());
  fx.commit_edit();
  const ui::Duration last_edit = ticks.elapsed();
  while (fx.journalled().empty() && ticks.elapsed() - last_edit < 3s) ticks.run(40ms);
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{1});
  EXPECT_GE(ticks.elapsed() - last_edit, 1s);
  // A pass comes every 480 ms, so the write may lag the quiet second by up to that much. Here the
  // last edit is at 60.3 s, the second is over at 61.3 s and the next pass is at 61.44 s; the 40
  // ms steps notice it 1.16 s after the edit.
  EXPECT_LE(ticks.elapsed() - last_edit, 1s + 480ms);
  EXPECT_TRUE(fx.tab(0).journal_current);
  EXPECT_FALSE(fx.tab(0).first_unsaved_change_at.has_value());
  // Reads the files back from disk, so the flags above are not taken at their word.
  auto back = document::read_journal(journal_folder(fx, 1), "Take.wav", {});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(first_sample(*back), first_sample(fx.tab(0)));
}

TEST(EditorJournal, NoPassDuringADrag) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav"));
  fx.commit_edit();
  // Any value other than kNoDrag means a drag is under way, 0 included.
  fx.update([](Editor& e, EditorContext&) { e.drag_mode = 0; });
  Ticks ticks(fx);
  ticks.run(40s);
  EXPECT_TRUE(fx.journalled().empty());
  fx.update([](Editor& e, EditorContext&) { e.drag_mode = document::kNoDrag; });
  // Twelve ticks hold exactly one pass wherever they start. The 40 s above end on tick 1000, so
  // the pass falls on tick 1008, 320 ms into this run, and it writes at once because the edit has
  // long been quiet.
  ticks.run(480ms);
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{1});
}

TEST(EditorJournal, ThePeriodicWriteKeepsWhatTheFileCarried) {
  EditorFixture fx;
  document::DocumentTab tab = file_tab(10, "Take.wav", /*dirty=*/true);
  tab.carried_chunks = {{kIxml, {'<', 'x', '/', '>'}}};
  tab.source_tags.title = "Episode";
  fx.open(std::move(tab));
  // The tab was dirty when opened, so its first journal exists before any pass has run. This is
  // the starting point for the check that a later write neither drops nor doubles the chunk.
  EXPECT_EQ(chunk_files_of_kind(fx, 1, "carried"), 1u);
  fx.commit_edit();
  Ticks(fx).run(31s);
  // An empty time shows that the periodic write did happen; otherwise the checks below would only
  // see the journal from the opening.
  EXPECT_EQ(fx.tab(0).first_unsaved_change_at, std::nullopt);
  EXPECT_NE(state_text(fx, 1).find("\"carried\""), std::string::npos);
  EXPECT_EQ(chunk_files_of_kind(fx, 1, "carried"), 1u);
  auto back = document::read_journal(journal_folder(fx, 1), "Take.wav", {});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->carried_chunks, fx.tab(0).carried_chunks);
  EXPECT_EQ(back->source_tags.title, "Episode");
}

TEST(EditorJournal, ASessionNeverCarriesAnything) {
  EditorFixture fx;
  document::DocumentTab tab = testing::session_tab(1);
  // Without a saved step the session counts as changed, so opening it writes a journal. The chunks
  // are put on the tab by hand to show that the write leaves them out.
  tab.history.saved_at.reset();
  tab.carried_chunks = {{kIxml, {'<', 'x', '/', '>'}}};
  fx.open(std::move(tab));
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{1});
  EXPECT_EQ(state_text(fx, 1).find("\"carried\""), std::string::npos);
}

TEST(EditorJournal, OutcomesOfASynchronousWriteAndItsEntryFile) {
  struct Case {
    std::optional<fs::path> path;
    std::chrono::system_clock::time_point wall;
    std::string entry;
  };
  // The first case has no path, which is written as null. The second has a wall clock five seconds
  // before the epoch, and its saved_at is written as 0, not as a negative number.
  const std::vector<Case> cases = {
      {std::nullopt, std::chrono::system_clock::time_point(1700000000s),
       "{\n  \"name\": \"Take.wav\",\n  \"original\": null,\n  \"saved_at\": 1700000000\n}"},
      {fs::path("/shows/Take.wav"), std::chrono::system_clock::time_point(-5s),
       "{\n  \"name\": \"Take.wav\",\n  \"original\": \"/shows/Take.wav\",\n  \"saved_at\": 0\n}"},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    base::testing::ManualClock wall;
    wall.set_wall(c.wall);
    // Only the wall clock is replaced. It supplies saved_at in the entry file, while last_kept_at
    // below is compared with the editor's own clock.
    fx.update([&](Editor& e, EditorContext&) { e.services.wall_clock = &wall; });
    fx.open(file_tab(10, "Take.wav", false, c.path));
    EXPECT_EQ(write_now(fx, 0), JournalOutcome::NothingToKeep);
    // There is no tab at index 5; that gives the same outcome as a clean tab, not a failure.
    EXPECT_EQ(write_now(fx, 5), JournalOutcome::NothingToKeep);
    fx.commit_edit();
    EXPECT_EQ(write_now(fx, 0), JournalOutcome::Kept);
    EXPECT_EQ(base::testing::read_file_text(fx.instance_folder / "1.json"), c.entry);
    EXPECT_TRUE(fx.tab(0).journal_current);
    EXPECT_EQ(fx.tab(0).last_kept_at, fx.update([](Editor&, EditorContext& cx) { return now(cx); }));

    // Without a recovery folder nothing is journalled and the write fails.
    fx.update([](Editor& e, EditorContext&) { e.services.journal.reset(); });
    EXPECT_EQ(write_now(fx, 0), JournalOutcome::Failed);
  }
}

TEST(EditorJournal, AnEntryFileThatCannotBeWrittenIsNotKept) {
  EditorFixture fx;
  // Before the open, because the dirty tab is journalled right there and that first attempt has to
  // fail too.
  block_entry_file(fx, 1);
  fx.open(file_tab(10, "Take.wav", /*dirty=*/true));
  EXPECT_FALSE(fx.tab(0).journal_current);
  fx.commit_edit();
  EXPECT_EQ(write_now(fx, 0), JournalOutcome::Failed);
  EXPECT_FALSE(fx.tab(0).journal_current);
  // Still due for the pass.
  EXPECT_TRUE(fx.tab(0).first_unsaved_change_at.has_value());
  // The entry file is what makes a journal count, so a tab whose entry could not be written is not
  // listed.
  EXPECT_TRUE(fx.journalled().empty());
}

TEST(EditorJournal, AnEditDuringABackgroundWriteLeavesTheTabUnmarked) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav"));
  fx.commit_edit();
  // Moves the clock without any ticks, so the one pass is the explicit call on the next line.
  fx.h.advance(31s);
  fx.update([](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
  // The write has begun but not finished: update leaves it pending until settle, which gives the
  // next edit its place in between.
  EXPECT_TRUE(fx.tab(0).journal_pending);
  fx.commit_edit();
  fx.settle();
  EXPECT_FALSE(fx.tab(0).journal_pending);
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{1});
  // The finished write holds the state before the second edit. It is listed as a journal, yet the
  // tab must stay due, or the newer edit would not reach the disk until something else changed.
  EXPECT_FALSE(fx.tab(0).journal_current);
  EXPECT_TRUE(fx.tab(0).first_unsaved_change_at.has_value());
}

TEST(EditorJournal, AFailedBackgroundWriteIsTriedAgainLater) {
  EditorFixture fx;
  CapturedLog log(base::log::Level::Warn);
  // The tab opens clean, so no journal folder exists yet and its name is still free for the
  // blocking file.
  fx.open(file_tab(10, "Take.wav"));
  fx.commit_edit();
  // A file where the journal folder belongs: the folder cannot be made.
  base::testing::write_file(journal_folder(fx, 1), "in the way");
  Ticks ticks(fx);
  ticks.run(31s);
  EXPECT_FALSE(fx.tab(0).journal_current);
  EXPECT_TRUE(fx.tab(0).first_unsaved_change_at.has_value());
  // Looks for at least one such line, since the run spans many passes and the number of attempts
  // is not what matters here.
  EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
    return line.find("no autosave journal: ") != std::string::npos;
  }));
  fs::remove(journal_folder(fx, 1));
  ticks.run(31s);
  EXPECT_TRUE(fx.tab(0).journal_current);
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{1});
}

TEST(EditorJournal, AChunkThatCannotBeWrittenIsWarnedOfAndTriedAgain) {
  EditorFixture fx;
  CapturedLog log(base::log::Level::Warn);
  fx.open(file_tab(10, "Take.wav", /*dirty=*/true));
  // Opening the dirty tab must have made the folder and its chunks, or there would be nothing to
  // replace below.
  ASSERT_TRUE(fx.tab(0).journal_current);
  fx.commit_edit();
  fs::remove_all(journal_folder(fx, 1) / "chunks");
  // The journal folder itself stays usable and only the chunks inside it cannot be written. That
  // leads to a different warning from the one for a folder that cannot be made.
  base::testing::write_file(journal_folder(fx, 1) / "chunks", "in the way");
  Ticks ticks(fx);
  ticks.run(31s);
  EXPECT_FALSE(fx.tab(0).journal_current);
  EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
    return line.find("the autosave journal could not be written: ") != std::string::npos;
  }));
  fs::remove(journal_folder(fx, 1) / "chunks");
  ticks.run(31s);
  EXPECT_TRUE(fx.tab(0).journal_current);
  auto back = document::read_journal(journal_folder(fx, 1), "Take.wav", {});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(first_sample(*back), first_sample(fx.tab(0)));
}

TEST(EditorJournal, ABackgroundWriteBegunBeforeTheTabsFilesWentWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(EditorFixture&)> remove;
  };
  const std::vector<Case> cases = {
      {"closed", [](EditorFixture& fx) { fx.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); }); }},
      {"thrown away",
       [](EditorFixture& fx) {
         // Answers the save question with its second button. The 1 given to ask_save_changes is
         // the tab's id, as the only open tab has index 0.
         fx.panels->prompt_answers = {1};
         fx.run([](Editor& e, EditorContext& cx) { e.ask_save_changes(1, {}, cx); });
       }},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(file_tab(10, "Take.wav"));
    fx.commit_edit();
    fx.h.advance(31s);
    fx.update([](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
    // Runs between the start of the write and its end. If the late write went ahead in settle, it
    // would bring back a folder that was just removed.
    c.remove(fx);
    fx.settle();
    EXPECT_FALSE(fs::exists(journal_folder(fx, 1))) << c.what;
    EXPECT_TRUE(fx.journalled().empty()) << c.what;
  }
}

TEST(EditorJournal, ASynchronousWriteAndABackgroundOneOfTheSameTabLeaveTheLatestState) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav", /*dirty=*/true));
  fx.commit_edit();
  fx.h.advance(31s);
  fx.update([](Editor& e, EditorContext& cx) { e.journal_pass(cx); });
  fx.commit_edit();
  EXPECT_EQ(write_now(fx, 0), JournalOutcome::Kept);
  // The background write started with the first edit only, and it finishes here after the
  // synchronous one has stored the second. The third write then has to work with whatever the two
  // left in the folder.
  fx.settle();
  fx.commit_edit();
  EXPECT_EQ(write_now(fx, 0), JournalOutcome::Kept);
  auto back = document::read_journal(journal_folder(fx, 1), "Take.wav", {});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(first_sample(*back), first_sample(fx.tab(0)));
  EXPECT_TRUE(fx.tab(0).journal_current);
}

TEST(EditorJournal, ABackgroundWriteThatFindsTheTabSavedRemovesItsEntry) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav"));
  fx.commit_edit();
  fx.h.advance(31s);
  fx.update([](Editor& e, EditorContext& cx) {
    e.journal_pass(cx);
    // Marks the current step as saved in the same update that starts the write, so the write is
    // sure to find a clean tab when it ends.
    e.tabs[0].history.saved_at = e.tabs[0].history.current;
  });
  fx.settle();
  EXPECT_TRUE(fx.journalled().empty());
  EXPECT_FALSE(fs::exists(journal_folder(fx, 1)));
  EXPECT_FALSE(fx.tab(0).journal_state.has_value());
}

TEST(EditorJournal, QuitKeepsTheLargestOutcome) {
  struct Case {
    const char* what;
    std::function<void(EditorFixture&)> arrange;
    JournalOutcome outcome;
    bool folder_kept;
    bool error_logged;
  };
  // Failed outranks Kept, and Kept outranks NothingToKeep: one clean and one changed tab give
  // Kept, one kept and one failed tab give Failed. The instance folder goes only when there is
  // nothing to keep, so a failure leaves the other tabs' journals in place.
  const std::vector<Case> cases = {
      {"no tabs", [](EditorFixture&) {}, JournalOutcome::NothingToKeep, false, false},
      {"clean tabs", [](EditorFixture& fx) { fx.open(file_tab(10, "a.wav")); }, JournalOutcome::NothingToKeep, false,
       false},
      {"one changed tab",
       [](EditorFixture& fx) {
         fx.open(file_tab(10, "a.wav"));
         fx.open(file_tab(10, "b.wav"));
         fx.commit_edit();
       },
       JournalOutcome::Kept, true, false},
      {"changes thrown away",
       [](EditorFixture& fx) {
         fx.open(file_tab(10, "a.wav", /*dirty=*/true));
         fx.panels->prompt_answers = {1};
         fx.run([](Editor& e, EditorContext& cx) { e.ask_save_changes(1, {}, cx); });
       },
       JournalOutcome::NothingToKeep, false, false},
      {"a failed tab among kept ones",
       [](EditorFixture& fx) {
         fx.open(file_tab(10, "a.wav", /*dirty=*/true));
         // Blocks the second tab, which will get id 2, while the first has already been journalled
         // under id 1.
         block_entry_file(fx, 2);
         fx.open(file_tab(10, "b.wav", /*dirty=*/true));
       },
       JournalOutcome::Failed, true, true},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    c.arrange(fx);
    // Starts after the arranging, so only what quitting logs is counted.
    CapturedLog log(base::log::Level::Warn);
    const ui::WeakEntity<Editor> weak = fx.editor.downgrade();
    EXPECT_EQ(keep_work_for_recovery(fx.h.app(), &weak), c.outcome) << c.what;
    EXPECT_EQ(fs::exists(fx.instance_folder.path()), c.folder_kept) << c.what;
    EXPECT_EQ(std::ranges::count(log.lines, "[ERROR sound_app::editor] unsaved work could not be kept for recovery"),
              c.error_logged ? 1 : 0)
        << c.what;
    if (c.outcome == JournalOutcome::Kept) {
      // Only b.wav was edited, being the tab opened last, so id 1 has no journal.
      EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{2});
    }
  }
}

// What an instance that is gone left: one journal per name, with its saved_at.
struct GoneInstance {
  TempFolder folder;
  // Writes a real journal with the same functions that read it later, and sets the first sample so
  // that each recovered tab can be told apart.
  void add(std::uint32_t id, const std::string& name, std::int64_t saved_at, float sample,
           std::optional<fs::path> original = std::nullopt) {
    document::DocumentTab tab = file_tab(10, name);
    auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
    // Changes a copy of the buffer, since the original is held by a shared pointer and may have
    // other holders.
    auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
    audio->channels[0][0] = sample;
    file.audio = std::move(audio);
    const document::Journal journal(folder.path());
    auto dir = document::prepare_journal_dir(journal, id);
    // A failed ASSERT leaves only this function, not the test that called it; the failure is still
    // reported, and the test goes on without the entry.
    ASSERT_TRUE(dir.has_value());
    auto data = document::journal_container(tab.document(), {}, {}, {});
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(document::write_journal_folder(*dir, *data, saved_at).has_value());
    ASSERT_TRUE(journal.write_entry(id, {name, std::move(original), saved_at}));
  }
  std::vector<document::JournalEntry> entries() const {
    std::vector<document::JournalEntry> found = document::Journal::scan(folder.path());
    // Newest first, with equal times left in the order of the scan, so offer_recovery gets its
    // list already sorted.
    std::ranges::stable_sort(found, std::ranges::greater(), [](const auto& entry) { return entry.info.saved_at; });
    return found;
  }
};

std::vector<std::string> tab_names(EditorFixture& fx) {
  std::vector<std::string> names;
  for (const document::DocumentTab& tab : fx.read().tabs) names.push_back(tab.name);
  return names;
}

// The callback holds settled by reference and counts its calls, so a test can tell one call from
// none or several. Prompt answers must be set beforehand.
void offer(EditorFixture& fx, const GoneInstance& gone, int& settled) {
  fx.run([&](Editor& e, EditorContext& cx) { e.offer_recovery(gone.entries(), "Orvandel", [&] { ++settled; }, cx); });
}

TEST(EditorRecovery, OpenRecoversNewestFirstAndThrowsTheOldEntriesAway) {
  EditorFixture fx;
  GoneInstance gone;
  TempFolder shows;
  // Added out of order on purpose: the times 100, 300 and 200 must come out as Intro, Outro,
  // Interview.
  gone.add(1, "Interview", 100, 0.1f, shows.path() / "Interview.wav");
  gone.add(2, "Intro", 300, 0.3f);
  gone.add(3, "Outro", 200, 0.2f);
  fx.panels->prompt_answers = {kOpen};
  int settled = 0;
  offer(fx, gone, settled);
  EXPECT_EQ(settled, 1);
  ASSERT_EQ(fx.panels->prompts.size(), 1u);
  const ui::Prompt& asked = fx.panels->prompts[0];
  EXPECT_EQ(asked.message, "Unsaved work was found");
  EXPECT_EQ(asked.detail, "Orvandel closed before Intro, Outro, Interview was saved. Open what was kept?");
  ASSERT_EQ(asked.buttons.size(), 3u);
  EXPECT_EQ(asked.buttons[0].label, "Open");
  EXPECT_EQ(asked.buttons[1].label, "Throw away");
  EXPECT_EQ(asked.buttons[2].label, "Decide later");
  EXPECT_EQ(tab_names(fx),
            (std::vector<std::string>{"Intro (recovered)", "Outro (recovered)", "Interview (recovered)"}));
  EXPECT_FLOAT_EQ(first_sample(fx.tab(0)), 0.3f);
  // Interview.wav does not exist, but its folder does, so the path is kept.
  EXPECT_EQ(fx.tab(2).path, shows.path() / "Interview.wav");
  EXPECT_EQ(fx.tab(0).path, std::nullopt);
  for (const document::DocumentTab& tab : fx.read().tabs) {
    // A recovered tab counts as unsaved even when it has a path, so closing it cannot lose the
    // work without a question.
    EXPECT_FALSE(tab.clean());
    EXPECT_EQ(tab.save_format, document::SaveFormat::unset());
  }
  // The new instance has journals of its own for all three tabs before the old ones count as
  // dispensable; with its last entry gone, the old folder goes too.
  EXPECT_EQ(fx.journalled(), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_FALSE(fs::exists(gone.folder.path()));
}

// The file a recovered tab saves to must be one a save can write: an absolute path to a file, or
// to a file not there yet in a folder that is.
TEST(EditorRecovery, OnlyAWritableOriginalBecomesTheRecoveredTabsFile) {
  TempFolder shows;
  fs::create_directories(shows.path() / "Takes");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // rows use it.
  std::ofstream(shows.path() / "Kept.wav") << "x";
  struct Row {
    const char* what;
    fs::path original;
    bool kept;
  };
  const std::vector<Row> rows = {
      {"a file", shows.path() / "Kept.wav", true},
      {"missing in a folder that is there", shows.path() / "Gone.wav", true},
      {"relative", fs::path("shows/Kept.wav"), false},
      {"a folder", shows.path() / "Takes", false},
      {"missing in a folder that is not", shows.path() / "nowhere" / "Gone.wav", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EditorFixture fx;
    GoneInstance gone;
    gone.add(1, "Interview", 100, 0.1f, row.original);
    fx.panels->prompt_answers = {kOpen};
    int settled = 0;
    offer(fx, gone, settled);
    ASSERT_EQ(fx.read().tabs.size(), 1u);
    EXPECT_EQ(fx.tab(0).path, row.kept ? std::optional(row.original) : std::nullopt);
  }
}

TEST(EditorRecovery, ThrowAwayAndDecideLater) {
  struct Case {
    std::optional<std::size_t> answer;
    bool kept;
  };
  // An empty answer stands for a prompt that was dismissed without a button, and it must keep the
  // files just as Decide later does.
  for (const Case& c : {Case{kThrowAway, false}, Case{kLater, true}, Case{std::nullopt, true}}) {
    EditorFixture fx;
    GoneInstance gone;
    gone.add(1, "Interview", 100, 0.1f);
    fx.panels->prompt_answers = {c.answer};
    int settled = 0;
    offer(fx, gone, settled);
    EXPECT_EQ(settled, 1);
    EXPECT_TRUE(fx.read().tabs.empty());
    EXPECT_EQ(fs::exists(gone.folder / "1.json"), c.kept);
    EXPECT_EQ(fs::exists(gone.folder / "1.journal"), c.kept);
  }
}

TEST(EditorRecovery, OnlyJournalFoldersAreOffered) {
  EditorFixture fx;
  GoneInstance gone;
  gone.folder.write("4.pdf", "%PDF");
  gone.folder.write("4.json", R"({"name": "Scan", "saved_at": 1})");
  // The scan does find this entry, so it is offer_recovery that passes over it for want of a
  // journal folder. It still has to call back, or whoever waits for the answer would wait for
  // ever.
  ASSERT_EQ(gone.entries().size(), 1u);
  int settled = 0;
  offer(fx, gone, settled);
  EXPECT_EQ(settled, 1);
  EXPECT_TRUE(fx.panels->prompts.empty());
  EXPECT_TRUE(fs::exists(gone.folder / "4.pdf"));
}

TEST(EditorRecovery, ADamagedJournalStaysAndTheOthersAreRecovered) {
  EditorFixture fx;
  CapturedLog log(base::log::Level::Warn);
  GoneInstance gone;
  // The broken journal is the newer one and therefore comes first, which shows that its failure
  // does not stop the one after it.
  gone.add(1, "Broken", 300, 0.1f);
  gone.add(2, "Fine", 200, 0.2f);
  base::testing::write_file(gone.folder / "1.journal" / "state.json", "{not json");
  fx.panels->prompt_answers = {kOpen};
  int settled = 0;
  offer(fx, gone, settled);
  EXPECT_EQ(tab_names(fx), std::vector<std::string>{"Fine (recovered)"});
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_TRUE(fx.notices.shown[0].error);
  EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
    return line.starts_with("[WARN sound_app::editor] an autosave journal could not be read: ");
  }));
  // The entry that could not be read stays on disk, while the one that was recovered is removed.
  EXPECT_TRUE(fs::exists(gone.folder / "1.json"));
  EXPECT_FALSE(fs::exists(gone.folder / "2.json"));
}

TEST(EditorRecovery, WhenTheNewJournalFailsTheOldEntryStays) {
  EditorFixture fx;
  GoneInstance gone;
  gone.add(1, "Interview", 100, 0.1f);
  // The recovered tab will get id 1 in the new instance, so its own entry cannot be written.
  block_entry_file(fx, 1);
  fx.panels->prompt_answers = {kOpen};
  int settled = 0;
  offer(fx, gone, settled);
  EXPECT_EQ(tab_names(fx), std::vector<std::string>{"Interview (recovered)"});
  // The tab is open, but the old journal is still the only copy on disk, so neither its entry nor
  // its folder may go.
  EXPECT_TRUE(fs::exists(gone.folder / "1.json"));
  EXPECT_TRUE(fs::exists(gone.folder / "1.journal" / "state.json"));
}

}  // namespace
}  // namespace sound_app::editor
