// The loudness block: the verdict rule, the target menu and its preference, which analysis the
// figures come from, and when the fix buttons show.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "document/loudness_target_label.h"
#include "editor/area/track_menus.h"
#include "editor/panels/loudness_block.h"
#include "editor/tests/panel_fixture.h"
#include "prefs/preferences.h"
#include "prefs/preferences_saver.h"
#include "ui/kit/popover.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor {
namespace {

using panels::loudness_verdict_label;
using panels::LoudnessVerdict;
using namespace testing;

// Covers the loudness block from its pure verdict rule up to clicks in a rendered panel. The panel
// tests open a tab in a PanelFixture, plant an analysis with change_tab instead of measuring, and
// then read the texts and buttons that result; operations started by the panel land in p.ops. The
// stored target is what turns the same figures into a different verdict, and the later tests
// follow it from the menu to the preferences and their file. The last test builds its own popover
// to observe the order of storing and closing.
TEST(LoudnessBlockTest, TheVerdictBoundsAreInclusiveAndThePeakIsWidenedFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool measured;
    std::uint8_t target;
    double lufs;
    float peak;
    LoudnessVerdict verdict;
  };
  // Targets 1, 0 and 3 centre on -16, -14 and -24 LUFS, with 1 dB allowed either side. The text
  // gives the distance to the centre, not to the edge: -18.44 against -16 is 2.44, shown as 2.4.
  // An unmeasured result comes before any other verdict, a NaN peak counts as too high, and the
  // unknown target 200 still accepts -16. Near the peak limit float rounding decides: -1.9f lies
  // just above -1.9 and fails for target 3, while -2.9f passes for target 4.
  const std::vector<Case> cases = {
      {true, 1, -17.0, -1.0f, {true, "Ready"}},
      {true, 1, -15.0, -1.0f, {true, "Ready"}},
      {true, 1, -15.0, -0.8f, {false, "Peaks too high"}},
      {true, 1, -18.44, -3.0f, {false, "2.4 dB too quiet"}},
      {true, 0, -12.96, -3.0f, {false, "1.0 dB too loud"}},
      {true, 3, -24.0, -2.0f, {true, "Ready"}},
      {true, 3, -24.0, -1.85f, {false, "Peaks too high"}},
      {true, 3, -24.0, -1.9f, {false, "Peaks too high"}},
      {true, 1, -16.0, -0.9f, {false, "Peaks too high"}},
      {true, 1, -16.0, nan, {false, "Peaks too high"}},
      {true, 4, -20.0, -2.9f, {true, "Ready"}},  // the f32 nearest -2.9 lies below it
      {false, 1, -16.0, -5.0f, {false, "Too quiet to measure"}},
      {true, 200, -16.0, -5.0f, {true, "Ready"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(loudness_verdict_label(c.measured, c.target, c.lufs, c.peak), c.verdict) << c.lufs << " " << c.peak;
  }
}

// Builds an analysis that counts as current: its revision and end are taken from the tab, and
// start keeps its default. Callers that need a stale or partial one alter a field afterwards. Call
// it with the tab being edited, or the revision and length will not match.
document::FileAnalysis whole_file_analysis(const document::DocumentTab& tab, std::optional<double> lufs, float peak) {
  document::FileAnalysis analysis;
  analysis.loudness.integrated_lufs = lufs;
  analysis.loudness.true_peak_dbtp = peak;
  analysis.document_revision = tab.document_revision;
  analysis.end = tab.length_frames();
  return analysis;
}

TEST(LoudnessBlockTest, FileFiguresNeedAnAnalysisOfTheWholeCurrentFile) {
  struct Case {
    std::uint64_t start;
    std::uint64_t end_less;
    std::uint64_t revision_less;
    bool figures;
  };
  // After the valid row, each row breaks one condition: a start one frame late, an end one frame
  // short, or a revision that differs by one. Any of these is enough to hide the figures.
  const std::vector<Case> cases = {{0, 0, 0, true}, {1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, false}};
  for (const Case& c : cases) {
    PanelFixture p;
    p.open(file_tab(48000));
    p.change_tab([&](document::DocumentTab& tab) {
      tab.analysis = whole_file_analysis(tab, -16.34, -3.0f);
      tab.analysis->start = c.start;
      tab.analysis->end -= c.end_less;
      tab.analysis->document_revision -= c.revision_less;
      tab.analysis_running = true;  // keeps the freshness rule from measuring
    });
    EXPECT_EQ(p.shown("loudness-value"), c.figures);
    if (c.figures) {
      // -16.34 is rounded to one decimal for display, and it is 0.34 dB from the -16 target, so
      // the verdict is Ready and no fix button is offered.
      EXPECT_EQ(p.f.h.text("loudness-value"), "-16.3");
      EXPECT_EQ(p.f.h.text("loudness-verdict"), "Ready");
      EXPECT_EQ(p.f.h.text("true-peak-note"), "True peak -3.0 dBTP, measured over the whole length.");
      EXPECT_FALSE(p.shown("fix-loudness"));
    } else {
      // Figures that do not qualify are replaced by the measuring hint; the old numbers are not
      // left on show.
      EXPECT_EQ(p.f.h.text("loudness-hint"), "Measuring the loudness…");
    }
  }
}

TEST(LoudnessBlockTest, AFileOffersItsFixForEveryVerdictThatIsNotReady) {
  PanelFixture p;
  p.open(file_tab(48000));
  // An absent loudness stands for audio that was analysed but was too quiet to give a figure. The
  // analysis itself is valid, so the block shows a dash and a verdict in place of the measuring
  // hint.
  p.change_tab([](document::DocumentTab& tab) { tab.analysis = whole_file_analysis(tab, std::nullopt, -3.0f); });
  EXPECT_EQ(p.f.h.text("loudness-value"), "-");
  EXPECT_NE(p.f.h.text("loudness-verdict").find("Too quiet to measure"), std::string::npos);
  // The peak of -3 is present in the analysis, yet its note is withheld while the loudness has no
  // figure.
  EXPECT_FALSE(p.shown("true-peak-note"));
  p.click("fix-loudness");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"fix_file_loudness"});
}

TEST(LoudnessBlockTest, AnEmptyFileAsksForAudio) {
  PanelFixture p;
  p.open(file_tab(0));
  EXPECT_EQ(p.f.h.text("loudness-hint"), "Add some audio to see how loud it is.");
  // Nothing was queued for measuring, since a file of zero frames has nothing to analyse.
  EXPECT_EQ(p.ops.analyses.size(), 0u);
}

// Puts one 48000-frame clip on the first track, because the block treats a session without clips
// as empty and asks for audio. The session must already have a track for edit(0) to reach.
document::DocumentTab session_with_clip() {
  return testing::edited_session(session_tab(), [](session::Session& s) {
    session::Clip clip;
    clip.id = 9;
    clip.length = 48000;
    s.tracks.edit(0).clips.push_back(clip);
  });
}

TEST(LoudnessBlockTest, ASessionOffersItsFixOnlyWhenMeasuredAndNotReady) {
  struct Case {
    std::optional<double> lufs;
    bool fix;
  };
  // Unlike a file, a session gets no fix when its loudness has no figure. -20 is 4 dB below the
  // -16 target and brings the button; -16 is Ready and does not.
  for (const Case& c : {Case{std::nullopt, false}, Case{-20.0, true}, Case{-16.0, false}}) {
    PanelFixture p;
    p.open(session_with_clip());
    EXPECT_EQ(p.f.h.text("loudness-hint"), "Measuring the loudness…");
    p.change_tab([&](document::DocumentTab& tab) {
      // The analysis carries the tab's present revision, so it is taken as describing the session
      // as it stands.
      tab.session_analysis = document::SessionAnalysis{{}, tab.document_revision};
      tab.session_analysis->loudness.integrated_lufs = c.lufs;
      tab.session_analysis->loudness.true_peak_dbtp = -3.0f;
    });
    EXPECT_EQ(p.shown("fix-mix-loudness"), c.fix) << c.lufs.value_or(0);
    EXPECT_FALSE(p.shown("fix-loudness"));
  }
  PanelFixture empty;
  empty.open(session_tab());
  EXPECT_EQ(empty.f.h.text("loudness-hint"), "Add some audio to see how loud it is.");
}

TEST(LoudnessBlockTest, ANewTargetReVerdictsWithoutMeasuringAndIsSaved) {
  PanelFixture p;
  base::testing::TempFolder folder;
  ::shell::prefs::install_preferences_saver(p.f.h.app(), ::shell::prefs::preferences_file_sink(folder.path(), false));
  p.open(file_tab(48000));
  p.change_tab([](document::DocumentTab& tab) { tab.analysis = whole_file_analysis(tab, -14.2, -3.0f); });
  // -14.2 is 1.8 dB above the Podcast target of -16. Against Streaming at -14 the same figure is
  // only 0.2 dB off, which is why the verdict below turns to Ready with no new measurement.
  EXPECT_NE(p.f.h.text("loudness-verdict").find("1.8 dB too loud"), std::string::npos);
  EXPECT_EQ(p.f.h.text("loudness-target-label"), "Podcast (Apple, Spotify): -16 LUFS");
  p.click("loudness-target-button");
  for (const char* id : {"target-Streaming", "target-Podcast", "target-Broadcast", "target-BroadcastUs", "target-Audiobook"}) {
    EXPECT_TRUE(p.shown(id)) << id;
  }
  p.click("target-Streaming");
  EXPECT_FALSE(p.shown("target-Streaming"));
  EXPECT_EQ(p.f.h.text("loudness-verdict"), "Ready");
  EXPECT_EQ(p.f.h.text("loudness-target-label"), "Streaming (Spotify, YouTube): -14 LUFS");
  // An empty list proves that the new verdict came from the analysis already held.
  EXPECT_EQ(p.ops.analyses.size(), 0u);
  ::shell::prefs::flush_preferences_saves(p.f.h.app());
  std::ifstream file(folder.path() / "preferences.json");
  std::stringstream text;
  text << file.rdbuf();
  const auto stored = ::shell::prefs::Preferences::from_json(text.str());
  // Stops the test if the file is missing or does not parse, since the next line dereferences the
  // result.
  ASSERT_TRUE(stored.has_value()) << text.str();
  EXPECT_EQ(stored->loudness, ::shell::prefs::LoudnessPreset::Streaming);
}

TEST(LoudnessBlockTest, TheLastTargetIsTheAudiobooks) {
  PanelFixture p;
  p.open(file_tab(48000));
  p.click("loudness-target-button");
  EXPECT_EQ(p.f.h.text("target-Audiobook"), "Audiobook: -19 LUFS");
  p.click("target-Audiobook");
  // Read from the live preferences, so this holds without a saver or a file.
  EXPECT_EQ(::shell::prefs::Preferences::current(p.f.h.app()).loudness, ::shell::prefs::LoudnessPreset::Audiobook);
  EXPECT_EQ(p.f.h.text("loudness-target-label"), "Audiobook: -19 LUFS");
}

// Preferences whose every read of the record tells whether the target menu shows at that moment.
class WatchedPreferences final : public ::shell::prefs::AppPreferences {
 public:
  explicit WatchedPreferences(std::function<void()> on_read) : on_read_(std::move(on_read)) {}
  ::shell::prefs::ShellSettings shell_settings() const override { return record_.shell_settings(); }
  // The returned record is a plain one without the callback, so reads of it are no longer watched.
  std::shared_ptr<const AppPreferences> with_shell_settings(const ::shell::prefs::ShellSettings& settings) const override {
    return ::shell::prefs::share(record_.with_shell_settings(settings));
  }
  // The callback runs before the record is handed out, so it captures the menu's state at the
  // moment of the read. It also means that code run by the callback must not read the preferences
  // again, or it would recurse.
  std::variant<const ::shell::prefs::Preferences*, const ::shell::prefs::ShellSettings*> as_any() const override {
    on_read_();
    return &record_;
  }

 private:
  std::function<void()> on_read_;
  ::shell::prefs::Preferences record_;
};

// The chosen target is stored while its menu still shows; the menu closes after.
TEST(LoudnessBlockTest, ATargetEntryActsBeforeItsMenuCloses) {
  ui::test::WidgetHarness h;
  // Stays empty until the popover first builds its content, which is why the read callback tests
  // it before calling is_open.
  std::optional<ui::kit::PopoverHandle> menu;
  std::vector<bool> open_at_reads;
  // The callback holds references to the locals above and may run whenever the preferences are
  // read, including while rendering.
  h.app().set_global(::shell::prefs::PreferencesGlobal{std::make_shared<WatchedPreferences>(
      [&] { open_at_reads.push_back(menu && menu->is_open(h.app())); })});
  h.render([&](ui::ViewContext& cx) {
    return ui::div()
        .size_full()
        .child(ui::kit::popover("targets", ui::div().size(20).into_any_element(),
                                [&](const ui::kit::PopoverHandle& popup, ui::ViewContext&) {
                                  // Keeps a copy of the handle so that the test can ask about the
                                  // menu from outside the builder.
                                  menu = popup;
                                  return loudness_target_menu(popup);
                                },
                                cx))
        .into_any_element();
  });
  ui::test::click(h, "targets.trigger");
  const std::string_view audiobook = document::loudness_target_label(4);
  const ui::FrameNode* entry = nullptr;
  // The entry is located by its label among the text nodes of the current frame. Should several
  // match, the last one is used.
  for (const ui::FrameNode& node : h.window().frame()->nodes()) {
    if (node.kind() == ui::ElementKind::Text && node.element->text == audiobook) entry = &node;
  }
  ASSERT_NE(entry, nullptr) << audiobook;
  // The centre is worked out before any input is sent, because the node belongs to the present
  // frame and handling the click can bring a new one.
  const ui::Point at{entry->bounds.origin.x + entry->bounds.size.width / 2,
                     entry->bounds.origin.y + entry->bounds.size.height / 2};
  // Drops the reads made while the menu was being opened, some of which may have seen it closed.
  // What remains belongs to the click.
  open_at_reads.clear();
  ui::test::mouse_down(h, at);
  ui::test::mouse_up(h, at);
  h.run_until_idle();
  EXPECT_EQ(::shell::prefs::Preferences::current(h.app()).loudness, ::shell::prefs::LoudnessPreset::Audiobook);
  // all_of is true for an empty list, so without this check the next expectation could pass with
  // no read observed.
  ASSERT_FALSE(open_at_reads.empty());
  EXPECT_TRUE(std::ranges::all_of(open_at_reads, std::identity{})) << "the preferences changed with the menu closed";
  EXPECT_FALSE(menu->is_open(h.app()));
}

}  // namespace
}  // namespace sound_app::editor
