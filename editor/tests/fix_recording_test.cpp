// Fix my recording and the other processing jobs as the user meets them: the busy label, the
// step each result becomes, the notice and what a waiting assistant is told.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/current_tool_editor.h"
#include "audio/export/export_to_file.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "dsp/analysis/loudness_report.h"
#include "editor/actions/signal_generator.h"
#include "editor/editor_tool_editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::tab_of;

// Pink noise at -20 dB, with a 60 Hz hum of `hum_level` (0 for none) over it, mono.
dsp::AudioBuffer pink_with_hum(double seconds, float hum_level, std::uint32_t rate = 48000) {
  sheets::GenerateRequest pink;
  pink.kind = 1;
  pink.colour = 1;
  pink.level = -20.0f;
  pink.seconds = static_cast<float>(seconds);
  dsp::AudioBuffer audio = *generate_signal(pink, rate, 1);
  for (std::size_t k = 0; k < audio.frames(); ++k) {
    // The product is a double before it is divided by the rate, so no fraction of a cycle is lost.
    // At 48 kHz one cycle of the hum takes 800 frames.
    audio.channels[0][k] += hum_level * static_cast<float>(std::sin(2.0 * std::numbers::pi * 60.0 * k / rate));
  }
  return audio;
}

// Gives 0.0 when there is no measurement. That is far from the targets of -16 and -19, so a
// missing measurement fails the comparisons instead of passing them.
double integrated_lufs(const dsp::AudioBuffer& audio) {
  const auto report = dsp::measure_loudness(audio);
  return report && report->integrated_lufs ? *report->integrated_lufs : 0.0;
}

const dsp::AudioBuffer& current_audio(EditorFixture& fx) { return *fx.tab(0).sound_file()->audio; }

TEST(FixRecording, AHummedRecordingIsCleanedToThePodcastTarget) {
  EditorFixture fx;
  // Eight seconds at 48 kHz are 384000 frames, long enough for the hum to be looked for, unlike
  // the short file further down.
  fx.open(tab_of(pink_with_hum(8.0, 0.1f)));
  fx.run([](Editor& e, EditorContext& cx) { e.fix_recording(cx); });
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  const std::string& text = fx.notices.shown[0].message;
  EXPECT_FALSE(fx.notices.shown[0].error);
  // The text stops at the minus sign because the starting loudness is not fixed by the test; only
  // the target at the end of the message is.
  EXPECT_TRUE(text.starts_with("Cleaned up, mains hum removed: loudness -")) << text;
  EXPECT_TRUE(text.ends_with(" to -16.0 LUFS. Switch Before and After to compare.")) << text;
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Fix my recording");
  EXPECT_FALSE(fx.tab(0).job_label);
  // Measured from the resulting samples, so the notice's figure is not simply taken at its word.
  EXPECT_NEAR(integrated_lufs(current_audio(fx)), -16.0, 0.5);
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"fix"});
}

// The integrated loudness that ffmpeg's ebur128 filter reads from the file.
std::optional<double> ffmpeg_integrated_lufs(const std::filesystem::path& file) {
  // ffmpeg writes its log, including the loudness summary, to standard error, hence the
  // redirection into the pipe. The null output means only the measurement is wanted.
  const std::string command = "ffmpeg -nostdin -hide_banner -nostats -i '" + file.string() + "' -af ebur128 -f null - 2>&1";
  // The pointer closes the pipe with pclose on every way out of the function.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string output;
  // The output is gathered in pieces until a read returns 0, since the summary comes last and the
  // text before it can be of any length.
  char chunk[4096];
  while (const std::size_t n = fread(chunk, 1, sizeof chunk, pipe.get())) output.append(chunk, n);
  // The summary at the end: "Integrated loudness:" then "I: -16.0 LUFS".
  const std::size_t summary = output.rfind("Integrated loudness:");
  // The filter also prints running values marked "I:" while it works, so the search begins at the
  // last summary heading. If there is no heading, 0 only keeps the call valid, and the next line
  // returns nothing.
  const std::size_t at = output.find("I:", summary == std::string::npos ? 0 : summary);
  if (summary == std::string::npos || at == std::string::npos) return std::nullopt;
  // Skips the two characters of "I:". The conversion ignores leading spaces and stops at the unit,
  // so "I: -16.0 LUFS" gives -16.0.
  return std::stod(output.substr(at + 2));
}

TEST(FixRecording, FfmpegReadsTheWrittenResultAtTheTarget) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(tab_of(pink_with_hum(8.0, 0.1f)));
  fx.run([](Editor& e, EditorContext& cx) { e.fix_recording(cx); });
  const std::filesystem::path written = folder.path() / "fixed.wav";
  // A float file keeps the samples free of the rounding and clipping of an integer format, so the
  // loudness read back is that of the editor's result.
  ASSERT_TRUE(audio::export_to_file(current_audio(fx), audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Float32}},
                                    {}, {}, written));
  const std::optional<double> lufs = ffmpeg_integrated_lufs(written);
  ASSERT_TRUE(lufs);
  EXPECT_NEAR(*lufs, -16.0, 0.5);
}

TEST(FixRecording, AShortFileIsNotProbedForHum) {
  EditorFixture fx;
  // 16000 frames at 8 kHz: two seconds, too few frames to look for hum, though it holds some.
  fx.open(tab_of(pink_with_hum(2.0, 0.1f, 8000)));
  fx.run([](Editor& e, EditorContext& cx) { e.fix_recording(cx); });
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  // The missing words "mains hum removed" are the evidence: the file does hold hum, and a longer
  // one reports it.
  EXPECT_TRUE(fx.notices.shown[0].message.starts_with("Cleaned up: loudness ")) << fx.notices.shown[0].message;
}

TEST(FixRecording, TheAudiobookTargetAimsLower) {
  EditorFixture fx;
  ::shell::prefs::update_preferences(fx.h.app(), [](::shell::prefs::Preferences& p) {
    // Set before the fix is started, as the target is taken from the preferences.
    p.loudness = ::shell::prefs::LoudnessPreset::Audiobook;
  });
  fx.open(tab_of(pink_with_hum(4.0, 0.0f)));
  fx.run([](Editor& e, EditorContext& cx) { e.fix_recording(cx); });
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_TRUE(fx.notices.shown[0].message.ends_with(" to -19.0 LUFS. Switch Before and After to compare."))
      << fx.notices.shown[0].message;
  EXPECT_NEAR(integrated_lufs(current_audio(fx)), -19.0, 0.5);
}

TEST(FixRecording, ASelectionIsRepairedAloneAndTheFiguresDescribeTheWholeFile) {
  EditorFixture fx;
  fx.open(tab_of(pink_with_hum(4.0, 0.0f)));
  // A copy, not a reference: current_audio() refers to whatever the tab holds, and the fix
  // replaces that.
  const dsp::AudioBuffer before = current_audio(fx);
  fx.run([](Editor& e, EditorContext& cx) {
    // One second out of four is selected, frames 48000 to 96000. Below, sample 100 lies outside
    // and must be exactly equal, while sample 60000 lies inside and must differ.
    e.set_selection(document::plain_view(48000, 96000), cx);
    e.fix_recording(cx);
  });
  const dsp::AudioBuffer& after = current_audio(fx);
  ASSERT_EQ(after.frames(), before.frames());
  EXPECT_EQ(after.channels[0][100], before.channels[0][100]);
  EXPECT_NE(after.channels[0][60000], before.channels[0][60000]);
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  // Rounded to one decimal like the notice. The leading " to " ties the figure to the loudness
  // after the fix, and it is measured over the whole file, not the selected second.
  const std::string whole_after = fmt::format(" to {:.1f} LUFS.", integrated_lufs(after));
  EXPECT_NE(fx.notices.shown[0].message.find(whole_after), std::string::npos) << fx.notices.shown[0].message;
}

TEST(FixRecording, ASecondPressWhileItRunsSaysWhatIsRunning) {
  EditorFixture fx;
  fx.open(tab_of(pink_with_hum(1.0, 0.0f)));
  // Both presses fall inside one update, before the fixture settles, so the second is sure to meet
  // the first still running.
  fx.update([](Editor& e, EditorContext& cx) {
    e.fix_recording(cx);
    EXPECT_EQ(e.tabs[0].job_label, "Fix my recording");
    e.fix_recording(cx);
  });
  fx.settle();
  // The first notice is the refusal of the second press and the other is the result of the first.
  ASSERT_EQ(fx.notices.shown.size(), 2u);
  EXPECT_EQ(fx.notices.shown[0], (Toast{"Working on Fix my recording…", false}));
  // The opening state and one fix: the second press neither started a job nor queued one.
  EXPECT_EQ(fx.tab(0).history.steps.size(), 2u);
}

TEST(FixRecording, NothingIsReportedWhenTheResultCannotBeApplied) {
  // `meanwhile` runs between the start of the job and its result. A step count of 0 means the tab
  // itself should be gone, so its history is not looked at.
  struct Case {
    std::string name;
    std::function<void(EditorFixture&)> meanwhile;
    std::vector<Toast> shown;
    std::size_t steps;
  };
  // After an edit the count is 2, the opening state and that edit; the late result must not become
  // a third. After a close there is no tab to speak about, so even the error notice is left out.
  const std::vector<Case> cases = {
      {"edited meanwhile", [](EditorFixture& fx) { fx.commit_edit(); },
       {{"The file changed while this was working; nothing was applied.", true}}, 2},
      {"closed meanwhile",
       [](EditorFixture& fx) { fx.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); }); }, {}, 0},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(tab_of(pink_with_hum(1.0, 0.0f)));
    // Uses update and settles only after `meanwhile`, so that the change happens while the job is
    // still open.
    fx.update([](Editor& e, EditorContext& cx) { e.fix_recording(cx); });
    c.meanwhile(fx);
    fx.settle();
    EXPECT_EQ(fx.notices.shown, c.shown) << c.name;
    // The lesson is for a fix that really landed, so neither case may report one.
    EXPECT_TRUE(fx.shell.lessons.empty()) << c.name;
    if (c.steps > 0) {
      EXPECT_EQ(fx.tab(0).history.steps.size(), c.steps) << c.name;
      EXPECT_FALSE(fx.tab(0).job_label) << c.name;
    } else {
      EXPECT_TRUE(fx.read().tabs.empty()) << c.name;
    }
  }
}

TEST(FixRecording, NeedsAFileWithSamples) {
  EditorFixture fx;
  // Three ways of having nothing to fix: a session, a file with no frames, and audio with neither
  // channels nor frames. Each must be ignored silently, without a label, a step or a notice.
  fx.open(testing::session_tab());
  fx.open(testing::file_tab(0));
  fx.open(tab_of(dsp::AudioBuffer::silent(48000, 0, 0)));
  for (std::size_t index = 0; index < 3; ++index) {
    fx.run([index](Editor& e, EditorContext& cx) {
      // The fix works on the active tab, so each one is brought to the front first.
      e.activate_tab(index, cx);
      e.fix_recording(cx);
    });
    EXPECT_FALSE(fx.tab(index).job_label);
    EXPECT_EQ(fx.tab(index).history.steps.size(), 1u);
  }
  EXPECT_TRUE(fx.notices.shown.empty());
}

// The assistant's approved edits, run as processing jobs of the tab.
class AssistantJob : public ::testing::Test {
 protected:
  AssistantJob() {
    fx.open(tab_of(pink_with_hum(0.5, 0.0f)));
    // The editor has to be registered before start() runs, because start() finds it through the
    // application rather than through the fixture.
    set_current_tool_editor(fx.h.app(), fx.read().window, fx.editor.downgrade());
  }

  // Starts `steps` on the first tab as the approved-change handler does (label set first).
  void start(std::vector<dsp::RackStep> steps, document::ViewState view) {
    const auto current = ai::find_tool_editor(fx.h.app());
    // A failed ASSERT here leaves only this helper, not the test calling it.
    ASSERT_TRUE(current);
    ASSERT_TRUE(current->update(fx.h.app(), [&](ai::ToolEditor& tools) {
      tools.tabs_to_edit()[0].job_label = "Reverse (AI)";
      // The reply is stored when it arrives, so `told` stays empty until the job has ended and the
      // fixture has settled.
      tools.start_processing_job(fx.tab(0).id, std::move(steps), view, "Reverse (AI)",
                                 [this](ai::ProcessingOutcome o) { told = std::move(o); });
    }));
  }

  EditorFixture fx;
  // Empty means no reply has come, which is just what AClosedTabDropsTheReplyUntold checks.
  std::optional<ai::ProcessingOutcome> told;
};

TEST_F(AssistantJob, ARecordedStepIsToldAndLabelled) {
  start({dsp::OfflineOp{dsp::OfflineOp::Reverse{}}}, document::plain_view(0, 0));
  fx.settle();
  ASSERT_TRUE(told);
  EXPECT_TRUE(std::holds_alternative<ai::StepRecorded>(*told));
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Reverse (AI)");
  EXPECT_FALSE(fx.tab(0).job_label);
}

TEST_F(AssistantJob, AnUnchangedFileSaysNothingChanged) {
  // No steps at all, so the result equals the file. The assistant is still answered, but the
  // history gets no step for it.
  start({}, document::plain_view(100, 200));
  fx.settle();
  ASSERT_TRUE(told);
  EXPECT_TRUE(std::holds_alternative<ai::NothingChanged>(*told));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

TEST_F(AssistantJob, AFileChangedMeanwhileFailsTheJob) {
  start({dsp::OfflineOp{dsp::OfflineOp::Reverse{}}}, document::plain_view(0, 0));
  // Comes after the start and before settling, so the result arrives for a file that has since
  // moved on.
  fx.commit_edit();
  fx.settle();
  ASSERT_TRUE(told);
  // std::get throws if the outcome is of another kind, so this line checks the kind as well as the
  // text.
  EXPECT_EQ(std::get<ai::JobFailed>(*told).message, "The file changed while this was working; nothing was applied.");
  // The user's own edit stays the current step; the job's result did not go on top of it.
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Edit");
}

TEST_F(AssistantJob, AFailedJobTellsItsReasonAndFreesTheTab) {
  // The stretch value is out of range on purpose. The same reason must reach both the assistant
  // and the user's notice, and the label set by start() must be cleared.
  start({dsp::OfflineOp{dsp::OfflineOp::Stretch{5000.0f}}}, document::plain_view(0, 0));
  fx.settle();
  ASSERT_TRUE(told);
  EXPECT_EQ(std::get<ai::JobFailed>(*told).message, "invalid request: stretch out of range");
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"invalid request: stretch out of range", true}}));
  EXPECT_FALSE(fx.tab(0).job_label);
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

TEST_F(AssistantJob, AClosedTabDropsTheReplyUntold) {
  start({dsp::OfflineOp{dsp::OfflineOp::Reverse{}}}, document::plain_view(0, 0));
  // Closing the tab while the job is open means its result has nowhere to go, and no outcome is
  // sent, not even a failure.
  fx.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  fx.settle();
  EXPECT_FALSE(told);
}

}  // namespace
}  // namespace sound_app::editor
