// The top bar's tools: which show for a file and a session, in what order, which are drawn
// selected, what their clicks run, the fix comparison and the document summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/window/tool_row.h"
#include "prefs/preferences_update.h"
#include "texts/language.h"
#include "ui/test/input.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Stands in for the real commands and writes each call to the log, with enum arguments as their
// integer values. As these overrides change nothing in the editor, a click on "spectrum" leaves
// the spectral tools on screen, and a test can click along a whole row without the row changing
// under it.
class ToolOperations final : public testing::QuietWindowOperations {
 public:
  void toggle_spectrum(Editor&, EditorContext&) override { log.push_back("toggle_spectrum"); }
  void set_spectral_tool(Editor&, SpectralTool tool, EditorContext&) override {
    log.push_back(fmt::format("set_spectral_tool({})", static_cast<int>(tool)));
  }
  void find_noise(Editor&, EditorContext&) override { log.push_back("find_noise"); }
  void toggle_selection_channel(Editor&, std::uint8_t channel, EditorContext&) override {
    log.push_back(fmt::format("toggle_selection_channel({})", channel));
  }
  void apply_spectral_edit(Editor&, SpectralEdit edit, EditorContext&) override {
    log.push_back(fmt::format("apply_spectral_edit({})", static_cast<int>(edit)));
  }
  void fix_recording(Editor&, EditorContext&) override { log.push_back("fix_recording"); }
  void add_track(Editor&, EditorContext&) override { log.push_back("add_track"); }
  void prompt_insert_audio(Editor&, EditorContext&) override { log.push_back("prompt_insert_audio"); }
  void split(Editor&, EditorContext&) override { log.push_back("split"); }
  void open_clip_time(Editor&, EditorContext&) override { log.push_back("open_clip_time"); }
  void toggle_snap(Editor&, EditorContext&) override { log.push_back("toggle_snap"); }
  void toggle_ripple(Editor&, EditorContext&) override { log.push_back("toggle_ripple"); }
  void mix_to_file(Editor&, EditorContext&) override { log.push_back("mix_to_file"); }
  std::vector<std::string> log;
};

// The ids that shown_tools looks for. A tool missing from this list would go unnoticed in every
// order check, so a new tool has to be added here too. The order of the entries does not matter,
// because the result is sorted by position.
const std::vector<std::string> kEveryTool = {
    "spectrum",        "spectral-box",   "spectral-paint",   "spectral-outline", "find-noise",    "channel-left",
    "channel-right",   "spectral-quieter", "spectral-repair", "spectral-remove", "spectral-keep", "fix-recording",
    "fix-compare",     "add-track",      "insert-audio",     "split",            "clip-time",     "snap",
    "ripple",          "mix-to-file"};

// The tools drawn, left to right.
std::vector<std::string> shown_tools(EditorFixture& f) {
  std::vector<std::pair<float, std::string>> found;
  for (const std::string& id : kEveryTool) {
    // A tool that is not drawn is skipped before its bounds are asked for.
    if (f.h.find(id)) found.emplace_back(f.h.bounds(id).left(), id);
  }
  // Pairs compare by left edge first and by id second, so the result is the order on screen, and
  // two tools at the same x still come out in a fixed order.
  std::ranges::sort(found);
  std::vector<std::string> ids;
  for (auto& [x, id] : found) ids.push_back(id);
  return ids;
}

document::DocumentTab stereo_tab(std::size_t frames = 480, std::uint32_t rate = 48000) {
  document::DocumentTab tab = file_tab(frames, "a.wav", false, std::nullopt, rate);
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  // The audio sits behind a shared pointer, so a copy of the buffer gets the second channel and
  // then replaces the pointer. Another holder of the first buffer still sees one channel.
  auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
  audio->channels.push_back(audio->channels[0]);
  file.audio = std::move(audio);
  return tab;
}

// The 480 frames are 10 ms at 48 kHz, which is why the summary of such a tab reads 0:00.
document::DocumentTab channels_tab(std::size_t count) {
  document::DocumentTab tab = file_tab(480);
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
  audio->channels.assign(count, audio->channels[0]);
  file.audio = std::move(audio);
  return tab;
}

class ToolRowTest : public ::testing::Test {
 protected:
  // Each test starts in mode 0, where snap and ripple are not shown; a test that needs them
  // switches to mode 1 itself.
  void SetUp() override { ui::set_mode(0, f.h.app()); }
  void open(document::DocumentTab tab) {
    f.open(std::move(tab));
    f.run([](Editor& e, EditorContext& cx) {
      e.show_panels = false;  // room for every tool
      cx.notify();
    });
  }
  // The spectrum is a preference of the app and not part of a tab's view, so it stays as set when
  // another tab is opened or the view is replaced.
  void set_spectrum(bool on) {
    ::shell::prefs::update_preferences(f.h.app(), [on](::shell::prefs::Preferences& p) { p.spectrum = on; });
    f.settle();
  }
  // Replaces the whole view state, so a field the caller leaves alone goes back to its default. A
  // test that sets a band therefore also clears an earlier channel mask or clip selection.
  void set_view(document::ViewState view) {
    f.run([&](Editor& e, EditorContext& cx) {
      e.active()->view = std::move(view);
      cx.notify();
    });
  }
  // A tool counts as selected when its box has a background of some kind. A tool that is not drawn
  // fails the test and gives false, and the check before the arrow keeps the empty style from
  // being read. EXPECT is used because ASSERT cannot return from a function with a bool result.
  bool selected(const char* id) {
    const auto style = f.h.style(id);
    EXPECT_TRUE(style) << id;
    return style && style->box.background.kind != ui::Background::Kind::None;
  }

  // Declared before the fixture, which keeps its address: members are destroyed in reverse order,
  // so the log outlives the editor that writes to it.
  ToolOperations operations;
  EditorFixture f{{.operations = &operations}};
};

TEST_F(ToolRowTest, AFileShowsItsToolsInOrder) {
  struct Case {
    const char* name;
    std::size_t channels;
    bool spectrum;
    bool band;
    std::vector<std::string> tools;
  };
  // The channel switches need exactly two channels: one and three both go without. A pitch range
  // brings the four edits only while the spectrum is on, and fix-recording then gives way to them;
  // with the spectrum off the range changes nothing in the row.
  const std::vector<Case> cases = {
      {"mono, spectrum off", 1, false, false, {"spectrum", "fix-recording"}},
      {"three channels", 3, false, false, {"spectrum", "fix-recording"}},
      {"stereo", 2, false, false, {"spectrum", "channel-left", "channel-right", "fix-recording"}},
      {"stereo, spectrum on",
       2,
       true,
       false,
       {"spectrum", "spectral-box", "spectral-paint", "spectral-outline", "find-noise", "channel-left", "channel-right",
        "fix-recording"}},
      {"mono, spectrum and a pitch range",
       1,
       true,
       true,
       {"spectrum", "spectral-box", "spectral-paint", "spectral-outline", "find-noise", "spectral-quieter",
        "spectral-repair", "spectral-remove", "spectral-keep"}},
      {"a pitch range without the spectrum", 1, false, true, {"spectrum", "fix-recording"}},
  };
  for (const Case& c : cases) {
    open(channels_tab(c.channels));
    // Set for each case, also to false, because the preference carries over from the case before.
    set_spectrum(c.spectrum);
    document::ViewState view;
    if (c.band) view.band = std::pair{200.0f, 800.0f};
    set_view(view);
    EXPECT_EQ(shown_tools(f), c.tools) << c.name;
  }
}

// Bit 0 of the mask is the left channel and bit 1 the right. Mask 0 means all channels but draws
// neither switch selected, while 3 names both channels and draws both selected.
TEST_F(ToolRowTest, ChannelSwitchesShowTheMaskWithZeroForAll) {
  open(stereo_tab());
  struct Case {
    std::uint8_t mask;
    bool left;
    bool right;
  };
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    document::ViewState view;
    view.channel_mask = c.mask;
    set_view(view);
    // The cast makes a failure print the mask as a number; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(selected("channel-left"), c.left) << int(c.mask);
    EXPECT_EQ(selected("channel-right"), c.right) << int(c.mask);
  }
}

// Uses a plain fixture without the logging operations, so the clicks really change the mask.
TEST(ToolRowChannelsTest, ChannelClicksGoRightThenLeftThenBackToAll) {
  EditorFixture f;
  f.open(stereo_tab());
  f.run([](Editor& e, EditorContext& cx) {
    e.show_panels = false;
    cx.notify();
  });
  // From 0, which is all channels, a click on left takes left out and leaves 2, right alone. A
  // click on right then would leave no channel, so the mask goes over to left, 1. The next click
  // on right adds it again, and both together are stored as 0, not as 3.
  const std::vector<std::pair<const char*, std::uint8_t>> clicks = {
      {"channel-left", 2}, {"channel-right", 1}, {"channel-right", 0}};
  for (const auto& [id, mask] : clicks) {
    ui::test::click(f.h, id);
    f.settle();
    EXPECT_EQ(f.tab(0).view.channel_mask, mask) << id;
  }
}

TEST_F(ToolRowTest, TheSpectralToolShowsSelectedAndEachClickRunsItsOperation) {
  open(stereo_tab());
  set_spectrum(true);
  EXPECT_TRUE(selected("spectrum"));
  // No tool has been chosen yet, so this also fixes the box as the default.
  EXPECT_TRUE(selected("spectral-box"));
  EXPECT_FALSE(selected("spectral-paint"));
  // Calls the editor directly and not through the operations, so the tool really changes and the
  // log gets no entry from it.
  f.run([](Editor& e, EditorContext& cx) { e.set_spectral_tool(SpectralTool::Outline, cx); });
  EXPECT_FALSE(selected("spectral-box"));
  EXPECT_TRUE(selected("spectral-outline"));
  // These are clicked before a pitch range is set, because fix-recording leaves the row once the
  // range is there.
  for (const char* id : {"spectrum", "spectral-box", "spectral-paint", "spectral-outline", "find-noise", "channel-left",
                         "channel-right", "fix-recording"}) {
    ui::test::click(f.h, id);
    f.settle();
  }
  // The four edits are drawn only with a pitch range, so the view gets one before they are
  // clicked.
  document::ViewState view;
  view.band = std::pair{100.0f, 300.0f};
  set_view(view);
  for (const char* id : {"spectral-quieter", "spectral-repair", "spectral-remove", "spectral-keep"}) {
    ui::test::click(f.h, id);
    f.settle();
  }
  // One log covers both loops, so it checks the order of the calls as well as their arguments. The
  // channel arguments 0 and 1 are channel indexes, not the mask bits 1 and 2.
  EXPECT_EQ(operations.log,
            (std::vector<std::string>{"toggle_spectrum", "set_spectral_tool(0)", "set_spectral_tool(1)",
                                      "set_spectral_tool(2)", "find_noise", "toggle_selection_channel(0)",
                                      "toggle_selection_channel(1)", "fix_recording", "apply_spectral_edit(0)",
                                      "apply_spectral_edit(1)", "apply_spectral_edit(2)", "apply_spectral_edit(3)"}));
}

TEST_F(ToolRowTest, ASessionShowsClipTimeWithAClipAndSnapAndRippleInAdvancedMode) {
  open(session_tab(2));
  EXPECT_EQ(shown_tools(f), (std::vector<std::string>{"add-track", "insert-audio", "split", "mix-to-file"}));
  document::ViewState view;
  // The selected clip is what brings clip-time into the row; split is there without one.
  view.selected_clips = {5};
  set_view(view);
  ui::set_mode(1, f.h.app());
  // set_view asked for a redraw before the mode changed, so another one is asked for here.
  f.run([](Editor&, EditorContext& cx) { cx.notify(); });
  EXPECT_EQ(shown_tools(f), (std::vector<std::string>{"add-track", "insert-audio", "split", "clip-time", "snap",
                                                      "ripple", "mix-to-file"}));
  EXPECT_TRUE(selected("snap"));  // on by default
  EXPECT_FALSE(selected("ripple"));
  for (const char* id : {"add-track", "insert-audio", "split", "clip-time", "snap", "ripple", "mix-to-file"}) {
    ui::test::click(f.h, id);
    f.settle();
  }
  EXPECT_EQ(operations.log, (std::vector<std::string>{"add_track", "prompt_insert_audio", "split", "open_clip_time",
                                                      "toggle_snap", "toggle_ripple", "mix_to_file"}));
  // Still two tracks although add-track was clicked, since the click was only logged.
  EXPECT_EQ(f.h.text("file-info"), "2 tracks, 48 kHz");
}

// A tab whose history holds `labels` after the opening step, standing at `current`.
document::DocumentTab history_tab(std::vector<std::string> labels, std::size_t current) {
  document::DocumentTab tab = file_tab(480);
  for (std::string& label : labels) {
    // Every added step is a copy of the opening one with another label, so the steps differ in
    // label alone.
    document::HistoryStep step = tab.history.steps[0];
    step.label = document::StepLabel(std::move(label));
    tab.history.steps.push_back(std::move(step));
  }
  // An index into the steps, with 0 for the opening step. It must not exceed the number of labels.
  tab.history.current = current;
  return tab;
}

TEST(FixCompareStateTest, TheFixIsTheCurrentOrTheNextStepButNeverTheFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    std::size_t current;
    FixCompareState state;
  };
  // With one label the steps are 0, the opening, and 1, the fix. Standing at 1 the fix is current,
  // which is After; standing at 0 it is the next step, which is Before. With "Cut" at 2 the fix is
  // neither current nor next, so the answer is None. The step is recognised by its label text, so
  // the German label does not match here.
  const std::vector<Case> cases = {
      {"just opened", {}, 0, FixCompareState::None},
      {"fix current", {"Fix my recording"}, 1, FixCompareState::After},
      {"fix undone", {"Fix my recording"}, 0, FixCompareState::Before},
      {"an edit on top", {"Fix my recording", "Cut"}, 2, FixCompareState::None},
      {"another label", {"Cut"}, 1, FixCompareState::None},
      {"fix in another language", {"Aufnahme reparieren"}, 1, FixCompareState::None},
  };
  for (const Case& c : cases) EXPECT_EQ(fix_compare_state(history_tab(c.labels, c.current)), c.state) << c.name;

  // The opening step is never the fix, even when its label reads so.
  document::DocumentTab opened = file_tab(480);
  opened.history.steps[0].label = document::StepLabel(std::string("Fix my recording"));
  EXPECT_EQ(fix_compare_state(opened), FixCompareState::None);
}

TEST(FixCompareTest, BeforeUndoesTheFixAfterRedoesItAndTheSameSegmentDoesNothing) {
  EditorFixture f;
  f.open(history_tab({"Fix my recording"}, 1));
  // Stops the test if the control is not drawn for a history that stands on its fix.
  ASSERT_NE(f.h.find("fix-compare"), nullptr);
  // (segment picked, the history's current step after it)
  for (const auto& [picked, current] : std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {0, 0}, {0, 0}, {1, 1}}) {
    // Segment 0 is before and 1 is after, which here equal the step indexes because the fix is
    // step 1. Starting at 1, picking 1 stays, 0 undoes, 0 again stays and 1 redoes. A repeated
    // pick that undid once more would go wrong on the third pair.
    f.run([picked](Editor& e, EditorContext& cx) { e.switch_fix_compare(picked, cx); });
    EXPECT_EQ(f.tab(0).history.current, current) << picked;
  }
}

TEST(DocumentSummaryTest, RatesLengthsAndChannels) {
  // Whole kilohertz show no decimals, other rates show one: 22,050 Hz is 22.05 kHz and reads 22.1,
  // and 11,025 Hz reads 11.0 with its zero kept.
  for (const auto& [rate, text] : std::vector<std::pair<std::uint32_t, std::string>>{
           {48000, "48 kHz"}, {44100, "44.1 kHz"}, {22050, "22.1 kHz"}, {11025, "11.0 kHz"}, {176400, "176.4 kHz"}}) {
    EXPECT_EQ(rate_text(rate), text) << rate;
  }
  EXPECT_EQ(document_summary(file_tab(0)), "Mono, 48 kHz, 0:00");
  // 3599 s is the last whole second without an hours part; one second more reads 1:00:00.
  EXPECT_EQ(document_summary(file_tab(48000 * 3599)), "Mono, 48 kHz, 59:59");
  EXPECT_EQ(document_summary(file_tab(48000 * 3600)), "Mono, 48 kHz, 1:00:00");
  EXPECT_EQ(document_summary(channels_tab(3)), "Many channels, 48 kHz, 0:00");
  EXPECT_EQ(document_summary(stereo_tab(44100 * 187, 44100)), "Stereo, 44.1 kHz, 3:07");
  EXPECT_EQ(document_summary(session_tab(1)), "1 tracks, 48 kHz");
}

}  // namespace
}  // namespace sound_app::editor
