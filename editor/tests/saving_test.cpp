/*
 * Exercises saving from the editor: where a save should go, which format gets written, and what
 * the tab, the disk and the notices look like afterwards. The first two tests call the pure
 * decisions, save_target and written_format, with tables of tabs. The others open a tab in an
 * EditorFixture, start a save on the editor, let the pending work finish and then read the tab
 * back. Prompt and file panel answers are queued on the fixture before the save starts, because
 * the save consumes them while it runs. Files go to a temporary folder that each test creates for
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "document/session_file/open_session_file.h"
#include "editor/documents/save_target.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"

namespace sound_app::editor {
namespace {

using audio::ExportFormat;
using audio::PcmDepth;
using document::DocumentTab;
using document::SaveFormat;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// The format a plain .wav save is expected to produce when the tab does not already carry WAV
// settings of its own.
const ExportFormat kWav24{ExportFormat::Wav{PcmDepth::Int24}};

// Runs save_target over a table of tabs. A tab whose format fits its kind and which has a path is
// saved in place, a lossy format asks first, and the rest need a new name. A format that
// contradicts the tab's kind, such as a session format on a file tab, also falls back to a new
// name even though a path is known.
TEST(SaveTargetTest, InPlaceAskedOrANewNameInAFolder) {
  const char* home = std::getenv("HOME");
  // Copied into a string at once, because the pointer from getenv may no longer be valid after
  // setenv changes the variable.
  const std::string kept_home = home ? home : "";
  // Tabs without a path are offered the Documents folder under HOME, so a fixed value makes the
  // expected folder the same on each machine.
  setenv("HOME", "/home/tester", 1);
  struct Case {
    SaveFormat format;
    bool session;
    std::optional<std::filesystem::path> path;
    std::string name;
    bool force;
    SaveTarget::Kind kind;
    // Its meaning follows kind: the format's display name for AskLossy, the suggested file name
    // for NewName, and unused for InPlace.
    std::string lossy_or_name;
    std::filesystem::path folder;
  };
  using K = SaveTarget::Kind;
  const SaveFormat mp3 = SaveFormat::audio(ExportFormat{ExportFormat::Mp3{192}});
  // The names show how the suggestion is built. "Take" gains .wav, while "a.b.wav" already ends in
  // it and stays as it is. In ".hidden" the leading dot does not begin an extension, so the result
  // is ".hidden.wav", and an empty name becomes "Untitled.wav". The folder is the parent of the
  // tab's path, or Documents when there is no path.
  const std::vector<Case> cases = {
      {SaveFormat::audio(kWav24), false, "/m/a.wav", "a.wav", false, K::InPlace, "", ""},
      {mp3, false, "/m/a.mp3", "a.mp3", false, K::AskLossy, "MP3", ""},
      {SaveFormat::audio(ExportFormat{ExportFormat::Opus{96}}), false, "/m/a.opus", "a.opus", false, K::AskLossy, "OPUS", ""},
      {SaveFormat::audio(ExportFormat{ExportFormat::Aac{128}}), false, "/m/a.m4a", "a.m4a", false, K::AskLossy, "M4A", ""},
      {SaveFormat::audio(kWav24), false, "/m/a.wav", "a.wav", true, K::NewName, "a.wav", "/m"},
      {mp3, false, "/m/Song.mp3", "Song.mp3", true, K::NewName, "Song.mp3", "/m"},
      {SaveFormat::unset(), false, std::nullopt, "Take", false, K::NewName, "Take.wav", "/home/tester/Documents"},
      {SaveFormat::unset(), false, "/m/a.wav", "a.b.wav", false, K::NewName, "a.b.wav", "/m"},
      {SaveFormat::session(), true, std::nullopt, "Untitled session", false, K::NewName, "Untitled session.zsound",
       "/home/tester/Documents"},
      {SaveFormat::session(), true, "/m/Show.zsound", "Show.zsound", false, K::InPlace, "", ""},
      {SaveFormat::session(), false, "/m/a.wav", "a.wav", false, K::NewName, "a.wav", "/m"},
      {SaveFormat::audio(kWav24), true, "/m/s.zsound", "s.zsound", false, K::NewName, "s.zsound", "/m"},
      {SaveFormat::unset(), false, std::nullopt, ".hidden", false, K::NewName, ".hidden.wav", "/home/tester/Documents"},
      {SaveFormat::unset(), false, std::nullopt, "", false, K::NewName, "Untitled.wav", "/home/tester/Documents"},
  };
  // The expected names are fixed texts, so the interface language is set to one value before any
  // of them is compared.
  l10n::ui_language.store(0);
  for (const Case& c : cases) {
    // Only the kind of tab comes from the helpers; format, path and name are then overwritten so
    // that each row controls everything it is testing.
    DocumentTab tab = c.session ? session_tab() : file_tab(10);
    tab.save_format = c.format;
    tab.path = c.path;
    tab.name = c.name;
    const SaveTarget target = save_target(tab, c.force);
    EXPECT_EQ(target.kind, c.kind) << c.name;
    if (c.kind == K::AskLossy) {
      EXPECT_EQ(target.lossy_format, c.lossy_or_name);
    }
    if (c.kind == K::NewName) {
      EXPECT_EQ(target.suggested_name, c.lossy_or_name) << c.name;
      EXPECT_EQ(target.folder, c.folder) << c.name;
    }
  }
  // The same kind of MP3 tab that gave AskLossy above is saved in place once the user's consent is
  // recorded on the tab.
  DocumentTab confirmed = file_tab(10, "a.mp3", false, std::filesystem::path("/m/a.mp3"));
  confirmed.save_format = mp3;
  confirmed.lossy_overwrite_confirmed = true;
  EXPECT_EQ(save_target(confirmed, false).kind, K::InPlace);
  // The environment belongs to the whole process, so the test value would otherwise reach tests
  // that run later.
  setenv("HOME", kept_home.c_str(), 1);
}

TEST(SaveTargetTest, TheExtensionChoosesTheWrittenFormat) {
  struct Case {
    SaveFormat tab_format;
    std::string path;
    std::optional<ExportFormat> written;
  };
  const SaveFormat flac16 = SaveFormat::audio(ExportFormat{ExportFormat::Flac{16}});
  const std::vector<Case> cases = {
      {flac16, "x.flac", ExportFormat{ExportFormat::Flac{16}}},
      {flac16, "x.wav", kWav24},
      {SaveFormat::unset(), "X.AIFF", ExportFormat{ExportFormat::Aiff{PcmDepth::Int24}}},
      {SaveFormat::audio(ExportFormat{ExportFormat::Wav{PcmDepth::Float32}}), "x.wav",
       ExportFormat{ExportFormat::Wav{PcmDepth::Float32}}},
      {flac16, "x.ogg", std::nullopt},
      {flac16, "x.txt", std::nullopt},
      {flac16, "x", std::nullopt},
  };
  for (const Case& c : cases) {
    DocumentTab tab = file_tab(10);
    tab.save_format = c.tab_format;
    EXPECT_EQ(written_format(tab, c.path), c.written) << c.path;
  }
}

// Follows one successful save through all its effects: the file, the tab's name, path, format and
// times, the recent files, the notice and the continuation.
TEST(SavingTest, ASaveRecordsTheFileOnTheTab) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(file_tab(100, "Take", /*dirty=*/true));
  // Read before the save, so that the later check can demand exactly one more view revision.
  const std::uint64_t view_revision = fx.tab(0).view_revision;
  int continued = 0;
  fx.run([&](Editor& e, EditorContext& cx) {
    // The 1 is the tab's id, whereas fx.tab(0) takes a position. The callback is the work that
    // waits for the save, and it must run once and only after success.
    e.save_as(1, folder / "Take.wav", [&continued](Editor&, EditorContext&) { ++continued; }, cx);
  });
  EXPECT_EQ(continued, 1);
  const DocumentTab& tab = fx.tab(0);
  EXPECT_TRUE(tab.clean());
  EXPECT_EQ(tab.name, "Take.wav");
  EXPECT_EQ(tab.path, folder / "Take.wav");
  EXPECT_EQ(tab.save_format, SaveFormat::audio(kWav24));
  EXPECT_EQ(tab.view_revision, view_revision + 1);
  // A save stamps the time the work was last kept and clears the time of the first unsaved change,
  // since nothing is unsaved any more.
  EXPECT_TRUE(tab.last_kept_at.has_value());
  EXPECT_FALSE(tab.first_unsaved_change_at.has_value());
  EXPECT_TRUE(std::filesystem::exists(folder / "Take.wav"));
  EXPECT_EQ(fx.shell.recents, std::vector<std::filesystem::path>{folder / "Take.wav"});
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"Saved as Take.wav", false}));
  EXPECT_EQ(fx.removed(), std::vector<std::uint32_t>{1});
}

// The format is refused before anything touches the disk, so the tab keeps its name and stays
// dirty, and the waiting continuation is dropped.
TEST(SavingTest, AnUnwritableExtensionWritesNothing) {
  for (const std::string name : {"x.ogg", "x.txt", "x"}) {
    // A new folder and editor per name keep the exact checks on the notices and the empty folder
    // independent of the earlier names.
    base::testing::TempFolder folder;
    EditorFixture fx;
    fx.open(file_tab(100, "Take", true));
    int continued = 0;
    fx.run([&](Editor& e, EditorContext& cx) {
      e.save_as(1, folder / name, [&continued](Editor&, EditorContext&) { ++continued; }, cx);
    });
    EXPECT_EQ(continued, 0);
    // The whole list is compared, so a further notice, such as one reporting a successful save,
    // would fail the test too.
    EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"This format cannot be written; choose WAV, FLAC or AIFF.", true}}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << name;
    EXPECT_FALSE(fx.tab(0).clean());
    EXPECT_EQ(fx.tab(0).name, "Take");
  }
}

// What was written is the document as it stood when the save began, so an edit made meanwhile is
// still unsaved. The path is recorded all the same, because the file does exist.
TEST(SavingTest, AnEditDuringTheSaveLeavesTheTabDirty) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(file_tab(100, "Take", true));
  // Uses update and not run: run would also settle the pending work, and the save would then be
  // finished before the edit is made.
  fx.update([&](Editor& e, EditorContext& cx) { e.save_as(1, folder / "Take.wav", {}, cx); });
  fx.commit_edit();  // before the writer's result comes back
  fx.settle();
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"Saved as Take.wav", false}));
  EXPECT_FALSE(fx.tab(0).clean());
  EXPECT_EQ(fx.tab(0).path, folder / "Take.wav");
  // Unlike after a clean save, nothing is removed here, because the tab still holds an edit that
  // the file lacks.
  EXPECT_TRUE(fx.removed().empty());
}

// Closing a dirty tab leads through the save prompt and the file panel to the writer. When the
// writer fails, the close must not go on, or the only copy of the work would be lost.
TEST(SavingTest, AFailingWriterDropsAWaitingClose) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(file_tab(100, "Take", true));
  fx.panels->prompt_answers = {0};  // Save
  // The parent folder is not created, so the writer cannot open its file and the save fails at the
  // last stage, after all the questions have been answered.
  fx.panels->save_answers = {folder / "missing" / "Take.wav"};
  fx.run([](Editor& e, EditorContext& cx) { e.request_close_tab(0, cx); });
  // Asserted rather than expected, because the checks below index this tab.
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  ASSERT_FALSE(fx.notices.shown.empty());
  EXPECT_TRUE(fx.notices.shown.back().error);
  // Only the beginning is fixed; the rest carries the reason for the failure, which may differ
  // between systems.
  EXPECT_TRUE(fx.notices.shown.back().message.starts_with("Saving failed: ")) << fx.notices.shown.back().message;
  EXPECT_FALSE(fx.tab(0).clean());
  EXPECT_EQ(fx.tab(0).name, "Take");
  EXPECT_FALSE(fx.tab(0).path.has_value());
  EXPECT_EQ(fx.panels->save_options[0].suggested_name, "Take.wav");
}

// Covers each answer to the lossy warning. Replace writes the file and remembers the consent on
// the tab, so a second save asks nothing; the other answers leave the consent unset.
TEST(SavingTest, ReplacingALossyFileIsAskedOnce) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  DocumentTab tab = file_tab(48000, "a.opus", false, folder / "a.opus");
  tab.save_format = SaveFormat::audio(ExportFormat{ExportFormat::Opus{96}});
  fx.open(std::move(tab));
  // Answers are button positions in the order checked below: 0 saves a copy, 1 replaces and 2
  // cancels.
  fx.panels->prompt_answers = {1};  // Replace
  fx.run([](Editor& e, EditorContext& cx) { e.save(1, false, {}, cx); });
  ASSERT_EQ(fx.panels->prompts.size(), 1u);
  const ui::Prompt& asked = fx.panels->prompts[0];
  EXPECT_EQ(asked.level, ui::PromptLevel::Warning);
  EXPECT_EQ(asked.message, "Save over the OPUS file?");
  EXPECT_EQ(asked.detail,
            "Saving compresses the OPUS file again, which lowers its sound quality a little every time. Save a copy to "
            "keep the original as it is.");
  ASSERT_EQ(asked.buttons.size(), 3u);
  EXPECT_EQ(asked.buttons[0].label, "Save a copy…");
  EXPECT_EQ(asked.buttons[0].role, ui::PromptButton::Role::Confirm);
  EXPECT_EQ(asked.buttons[1].label, "Replace");
  EXPECT_EQ(asked.buttons[2].role, ui::PromptButton::Role::Cancel);
  // The test did not create a.opus beforehand, so its presence shows that the save really wrote
  // it.
  EXPECT_TRUE(std::filesystem::exists(folder / "a.opus"));
  EXPECT_TRUE(fx.tab(0).lossy_overwrite_confirmed);

  // No answer is queued for this save, and the count of prompts staying at one shows that the
  // recorded consent was used.
  fx.run([](Editor& e, EditorContext& cx) { e.save(1, false, {}, cx); });
  EXPECT_EQ(fx.panels->prompts.size(), 1u);
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"Saved as a.opus", false}));

  // "Save a copy…" asks for a new name; Cancel and a dismissal do nothing.
  EditorFixture copy;
  DocumentTab mp3 = file_tab(10, "b.mp3", false, folder / "b.mp3");
  mp3.save_format = SaveFormat::audio(ExportFormat{ExportFormat::Mp3{192}});
  copy.open(std::move(mp3));
  // One answer for each of the three saves below; an empty one stands for a prompt dismissed
  // without a button.
  copy.panels->prompt_answers = {0, 2, std::nullopt};
  for (int i = 0; i < 3; ++i) copy.run([](Editor& e, EditorContext& cx) { e.save(1, false, {}, cx); });
  EXPECT_EQ(copy.panels->prompts[0].message, "Save over the MP3 file?");
  // Three saves but a single file panel: only the first answer leads to one.
  ASSERT_EQ(copy.panels->save_options.size(), 1u);
  EXPECT_EQ(copy.panels->save_options[0].suggested_name, "b.mp3");
  EXPECT_FALSE(copy.tab(0).lossy_overwrite_confirmed);
}

// Saves the same session twice, five hours apart, and reads it back. The creation time must come
// from the first save, and media beside the session file must be stored with a relative path.
TEST(SavingTest, ASessionKeepsItsCreatedTimeAndRebasesTouchedMedia) {
  base::testing::TempFolder folder;
  const std::filesystem::path voice = folder / "voice.wav";
  // A real file is needed here, since the media reference is built from what is on disk and
  // checked against it when the session is saved.
  ASSERT_TRUE(audio::export_to_file(dsp::AudioBuffer::silent(48000, 1, 100), kWav24, {}, {}, voice));
  auto media = session::MediaRef::for_file(1, voice, std::nullopt);
  ASSERT_TRUE(media);
  // Touching the file changes only its time, so it still counts as the same contents.
  std::filesystem::last_write_time(voice, std::filesystem::last_write_time(voice) + std::chrono::hours(1));

  // Declared before the fixture, so it is destroyed after the editor that holds a pointer to it.
  base::testing::ManualClock clock;
  clock.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
  EditorFixture fx;
  fx.update([&](Editor& e, EditorContext&) { e.services.wall_clock = &clock; });
  DocumentTab tab = session_tab(1, "Show");
  // Put straight into the opening step before the tab is opened, so the media belongs to the
  // starting document and adds no undo step.
  std::get<session::Session>(tab.history.steps[0].document.body).media.push_back(*media);
  fx.open(std::move(tab));
  fx.run([&](Editor& e, EditorContext& cx) { e.save_as(1, folder / "Show.zsound", {}, cx); });
  // Without this gap both saves would carry the same time, and a creation time overwritten by the
  // second save would go unnoticed.
  clock.advance(std::chrono::hours(5));
  fx.run([&](Editor& e, EditorContext& cx) { e.save_as(1, folder / "Show.zsound", {}, cx); });

  EXPECT_EQ(fx.tab(0).kept_container.created, 1'700'000'000);
  EXPECT_EQ(fx.tab(0).save_format, SaveFormat::session());
  auto reopened = document::open_session_file(folder / "Show.zsound");
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->kept_container.created, 1'700'000'000);
  ASSERT_EQ(reopened->session()->media.size(), 1u);
  EXPECT_EQ(reopened->session()->media[0].relative, std::filesystem::path("voice.wav"));
  // The tab's own document is not changed by the save.
  EXPECT_EQ(fx.tab(0).session()->media[0].relative, std::nullopt);
}

// Saves twice to one path, since only the second save has an earlier file to keep. The backup must
// hold the bytes of the first save, and it must not appear when the preference is off.
TEST(SavingTest, ASessionSaveKeepsABackupWhileThePreferenceAsksForOne) {
  for (const bool backup : {false, true}) {
    base::testing::TempFolder folder;
    EditorFixture fx;
    fx.update([&](Editor&, EditorContext& cx) {
      ::shell::prefs::Preferences preferences;
      preferences.backup_on_save = backup;
      cx.app().set_global(::shell::prefs::PreferencesGlobal{::shell::prefs::share(std::move(preferences))});
    });
    fx.open(session_tab(1, "Show"));
    fx.run([&](Editor& e, EditorContext& cx) { e.save_as(1, folder / "Show.zsound", {}, cx); });
    // Read between the two saves, because the second one replaces this content.
    const std::string first = base::testing::read_file_text(folder / "Show.zsound");
    fx.run([&](Editor& e, EditorContext& cx) { e.save_as(1, folder / "Show.zsound", {}, cx); });

    ASSERT_EQ(std::filesystem::exists(folder / "Show.bak.zsound"), backup) << backup;
    if (backup) {
      EXPECT_EQ(base::testing::read_file_text(folder / "Show.bak.zsound"), first);
    }
    EXPECT_TRUE(document::open_session_file(folder / "Show.zsound")) << backup;
  }
}

}  // namespace
}  // namespace sound_app::editor
