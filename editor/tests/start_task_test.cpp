// The start screen's tasks in the editor: the tour each starts and what it prepares, the task
// file's answer and the transcription's progress reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/actions/start_tasks.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

std::size_t open_sheets(EditorFixture& fx) { return ui::kit::open_sheet_count(fx.h.window()); }

// The kind is a task's position in the start table, 0 to 8 in these tests.
void start(EditorFixture& fx, std::uint8_t kind) {
  fx.run([kind](Editor& e, EditorContext& cx) { e.start_task(kind, cx); });
}

void prefer_rate(EditorFixture& fx, std::uint32_t rate) {
  ::shell::prefs::update_preferences(fx.h.app(), [rate](::shell::prefs::Preferences& p) { p.sample_rate = rate; });
}

// Keeps only the anchors, in step order, so a whole tour can be compared with one list.
std::vector<std::string> anchors(const TaskTour& tour) {
  std::vector<std::string> ids;
  for (const TaskTourStep& step : tour.steps) ids.push_back(step.anchor);
  return ids;
}

// The position of a case is its kind, so the order of this list matters: 0 is the podcast, 5 the
// loudness task and 8 the test tone. The other tests pass these numbers directly.
TEST(StartTask, EachKindHasItsTourInTableOrder) {
  struct Case {
    std::string id;
    std::string title;
    std::vector<std::string> anchors;
  };
  const std::vector<Case> cases = {
      {"sound-clean-podcast", "Clean up a podcast", {"open", "fix", "listen", "export"}},
      {"sound-voiceover", "Record a voiceover", {"record", "trim", "loudness", "export"}},
      {"sound-interview", "Cut an interview", {"open", "marker", "cut", "export"}},
      {"sound-ringtone", "Make a ringtone", {"open", "select", "crop", "fade", "export"}},
      {"sound-noise", "Remove background noise", {"open", "learn", "reduce", "export"}},
      {"sound-loudness", "Match loudness for streaming", {"open", "analyze", "loudness", "export"}},
      {"sound-music-under-speech", "Mix music under speech", {"voice", "music", "duck", "export"}},
      {"sound-batch", "Process many files", {"files", "start"}},
      {"sound-tone", "Make a test tone", {"generate", "export"}},
  };
  for (std::uint8_t kind = 0; kind < cases.size(); ++kind) {
    const TaskTour tour = task_tour(*start_task_of(kind));
    EXPECT_EQ(tour.id, cases[kind].id);
    EXPECT_EQ(tour.title, cases[kind].title);
    EXPECT_EQ(anchors(tour), cases[kind].anchors) << tour.id;
  }
  const TaskTour podcast = task_tour(*start_task_of(0));
  EXPECT_EQ(podcast.steps[1].text, "Click Fix my recording");
  // The summary is a pointer to a member of the text table, so it has to be applied to the loaded
  // texts to give a string.
  EXPECT_EQ(std::string(l10n::texts<l10n::EditorTexts>().*start_task_of(5)->summary),
            "Measure, then bring it to -14 LUFS with safe peaks.");
  // Kinds 0 to 8 have an entry; 9 is the first without one, and the lookup gives an empty result
  // that must not be dereferenced.
  EXPECT_FALSE(start_task_of(9));
}

// The new file takes its rate from the preferences, has two channels and no frames yet, and its
// tab keeps the kind, 8, as its lesson. The tour has two steps, generate and export.
TEST(StartTask, ATestToneOpensAnEmptyStereoFileAndTheGenerateSheet) {
  EditorFixture fx;
  prefer_rate(fx, 44100);
  start(fx, 8);
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  const document::DocumentTab& tab = fx.tab(0);
  EXPECT_EQ(tab.name, "Untitled");
  EXPECT_EQ(tab.lesson, 8);
  EXPECT_EQ(tab.sound_file()->audio->channels.size(), 2u);
  EXPECT_EQ(tab.sound_file()->audio->frames(), 0u);
  EXPECT_EQ(tab.sample_rate(), 44100u);
  EXPECT_EQ(tab.history.current_step().label.text(), "Opened");
  EXPECT_EQ(open_sheets(fx), 1u);
  ASSERT_EQ(fx.shell.tours.size(), 1u);
  EXPECT_EQ(fx.shell.tours[0].id, "sound-tone");
  EXPECT_EQ(fx.shell.tours[0].steps.size(), 2u);
}

// This task opens a session of several tracks rather than a sound file, so the tab is checked
// through its track names.
TEST(StartTask, MusicUnderSpeechOpensTheTemplateWithoutItsEffectsTrack) {
  EditorFixture fx;
  start(fx, 6);
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_EQ(fx.tab(0).name, "Mix music under speech.zsound");
  EXPECT_EQ(fx.tab(0).lesson, 6);
  std::vector<std::string> names;
  for (const session::Track& track : fx.tab(0).session()->tracks) names.push_back(track.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Host", "Guest", "Music"}));
  EXPECT_EQ(fx.shell.tours.at(0).id, "sound-music-under-speech");
}

// A second start neither reuses the first tab nor replaces it: both are called "Recording", have
// one channel at the preferred 96000 and differ in id. Each start also begins its own tour.
TEST(StartTask, AVoiceoverOpensANewRecordingEachTime) {
  EditorFixture fx;
  prefer_rate(fx, 96000);
  start(fx, 1);
  start(fx, 1);
  ASSERT_EQ(fx.read().tabs.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(fx.tab(i).name, "Recording");
    EXPECT_EQ(fx.tab(i).lesson, 1);
    EXPECT_EQ(fx.tab(i).sound_file()->audio->channels.size(), 1u);
    EXPECT_EQ(fx.tab(i).sample_rate(), 96000u);
  }
  EXPECT_NE(fx.tab(0).id, fx.tab(1).id);
  EXPECT_EQ(fx.shell.tours.size(), 2u);
}

// No tab is opened, since the work happens in the sheet.
TEST(StartTask, BatchOpensItsSheet) {
  EditorFixture fx;
  start(fx, 7);
  EXPECT_EQ(open_sheets(fx), 1u);
  EXPECT_TRUE(fx.read().tabs.empty());
  EXPECT_EQ(fx.shell.tours.at(0).id, "sound-batch");
}

TEST(StartTask, ARecordingTaskAsksForOneFileAndOpensTheFirstChosen) {
  base::testing::TempFolder folder;
  const std::filesystem::path first = folder.path() / "voice.wav";
  // A real file is written because the task opens the chosen path from disk.
  ASSERT_TRUE(audio::export_to_file(dsp::AudioBuffer::silent(48000, 1, 480),
                                    audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}, {}, {}, first));
  // These are the kinds that ask for a file; 1, 6, 7 and 8 prepare their own tab or sheet. Each
  // kind gets a fresh editor, so the counts of one hold for that kind alone.
  for (const std::uint8_t kind : {0, 2, 3, 4, 5}) {
    EditorFixture fx;
    // The panel is asked for a single file but answers with two paths. Only the first is opened;
    // "other.wav" is never written to the folder.
    fx.panels->open_answers.push_back(std::vector<std::filesystem::path>{first, folder.path() / "other.wav"});
    start(fx, kind);
    ASSERT_EQ(fx.panels->open_options.size(), 1u);
    EXPECT_TRUE(fx.panels->open_options[0].files);
    EXPECT_FALSE(fx.panels->open_options[0].folders);
    EXPECT_FALSE(fx.panels->open_options[0].multiple);
    ASSERT_EQ(fx.read().tabs.size(), 1u) << int{kind};
    EXPECT_EQ(fx.tab(0).path, first);
    EXPECT_EQ(fx.tab(0).lesson, kind);
    EXPECT_EQ(fx.shell.tours.size(), 1u);
  }
}

TEST(StartTask, CancellingTheFileLeavesTheTourRunning) {
  EditorFixture fx;
  start(fx, 0);  // the scripted panel answers nothing chosen
  EXPECT_TRUE(fx.read().tabs.empty());
  EXPECT_TRUE(fx.notices.shown.empty());
  ASSERT_EQ(fx.shell.tours.size(), 1u);
  EXPECT_EQ(fx.shell.tours[0].id, "sound-clean-podcast");
  // Calls the handler directly with an empty choice as well, which must open no tab.
  fx.run([](Editor& e, EditorContext& cx) { e.on_task_file_chosen({}, 0, cx); });
  EXPECT_TRUE(fx.read().tabs.empty());
}

// Kind 0 has no scripted file here, so the panels come back even when nothing is chosen.
TEST(StartTask, StartingALessonShowsHiddenPanels) {
  for (const std::uint8_t kind : {0, 1, 7, 8}) {
    EditorFixture fx;
    fx.update([](Editor& e, EditorContext&) { e.show_panels = false; });
    start(fx, kind);
    EXPECT_TRUE(fx.read().show_panels) << int{kind};
    EXPECT_EQ(fx.shell.tours.size(), 1u) << int{kind};
  }
}

TEST(StartTask, AnUnknownKindDoesNothing) {
  EditorFixture fx;
  start(fx, 255);
  EXPECT_TRUE(fx.read().tabs.empty());
  EXPECT_TRUE(fx.shell.tours.empty());
  EXPECT_TRUE(fx.panels->open_options.empty());
}

// A report counts only if a job is running, its number matches and it carries a value. With job 7
// running, 0.25 from job 7 is stored and answered with true, while 0.5 from job 6 is refused and
// the progress stays at 0.
TEST(TranscriptionProgress, OnlyTheRunningJobsValueIsKept) {
  struct Case {
    std::string name;
    bool running;
    std::uint64_t job;
    std::optional<float> value;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the running job", true, 7, 0.25f, true},
      {"an earlier job", true, 6, 0.5f, false},
      {"no value", true, 7, std::nullopt, false},
      {"nothing running", false, 7, 0.5f, false},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    bool answer = false;
    fx.run([&](Editor& e, EditorContext& cx) {
      if (c.running) e.transcription_job = ml::speech::TranscriptionSlot{"base", 7, 1, 0.0f};
      answer = e.on_transcription_progress(c.job, c.value, cx);
    });
    EXPECT_EQ(answer, c.kept) << c.name;
    // With nothing running there is no slot to read, so only the returned answer is checked.
    if (c.running) {
      // The value is dereferenced only in the case that is kept, so the report without one is
      // never read.
      EXPECT_FLOAT_EQ(fx.read().transcription_job->progress, c.kept ? *c.value : 0.0f) << c.name;
    }
  }
}

}  // namespace
}  // namespace sound_app::editor
