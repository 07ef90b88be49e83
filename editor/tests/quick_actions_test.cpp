// The right panel's quick actions: the loudness fixes of a file and of a session's mix, and
// saving the effect rack as a favourite.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "dsp/rack/presets.h"
#include "editor/tests/editor_doubles.h"
#include "ui/test/input.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// One second of a 440 Hz sine at `amplitude`, mono at 48 kHz.
document::DocumentTab sine_tab(float amplitude) {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, 48000);
  for (std::size_t k = 0; k < audio.frames(); ++k) {
    audio.channels[0][k] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * k / 48000.0));
  }
  return testing::tab_of(std::move(audio));
}

TEST(QuickActions, TheFileLoudnessFixWorksOnTheWholeFileAndDropsTheSelection) {
  EditorFixture fx;
  fx.open(sine_tab(0.05f));
  // Frame 100 lies outside the selection of 24000 to 36000, so a change there proves that the
  // whole file was processed. At 440 Hz it is about 0.917 of a cycle in, where the sine is -0.5;
  // the sample is about -0.025, hence the absolute values below.
  const float before = fx.tab(0).sound_file()->audio->channels[0][100];
  fx.run([](Editor& e, EditorContext& cx) {
    e.set_selection(document::plain_view(24000, 36000), cx);
    e.fix_file_loudness(cx);
  });
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Match loudness");
  // The selection collapses to its start: the cursor stays at 24000 and nothing is selected any
  // more.
  EXPECT_EQ(fx.tab(0).view.start, 24000u);
  EXPECT_TRUE(fx.tab(0).view.selection_empty());
  EXPECT_GT(std::abs(fx.tab(0).sound_file()->audio->channels[0][100]), std::abs(before)) << "outside the old selection";
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"No selection: applied to the whole file."});
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"loudness"});
}

// A session whose mix was measured at `lufs` for its current revision (or an older one).
document::DocumentTab measured_session(std::optional<double> lufs, bool current = true) {
  document::DocumentTab tab = testing::session_tab();
  dsp::LoudnessReport report;
  report.integrated_lufs = lufs;
  // A measurement is valid for the revision it carries. With `current` false it is filed one
  // revision back, so the fix must treat it as outdated.
  tab.session_analysis = document::SessionAnalysis{report, tab.document_revision - (current ? 0 : 1)};
  return tab;
}

TEST(QuickActions, TheMixFixMovesTheMasterByTheMissingLoudness) {
  struct Case {
    std::string name;
    std::optional<double> lufs;
    bool current;
    std::optional<float> master_db;  // none: nothing happens
  };
  // The change is the target of -16 minus the measured loudness: -30 gives +14 and -10 gives -6.
  // For -80 the result would be +64, which is held at +24. The last two rows have no usable
  // measurement.
  const std::vector<Case> cases = {
      {"30 dB quiet", -30.0, true, 14.0f},
      {"held at +24 dB", -80.0, true, 24.0f},
      {"too loud", -10.0, true, -6.0f},
      {"measured for an older revision", -30.0, false, std::nullopt},
      {"no measurement", std::nullopt, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(measured_session(c.lufs, c.current));
    fx.run([](Editor& e, EditorContext& cx) { e.fix_session_loudness(cx); });
    const session::Session& session = *fx.tab(0).session();
    if (!c.master_db) {
      // One step is the opened document alone, so the fix recorded nothing, and no lesson was
      // reported either.
      EXPECT_EQ(fx.tab(0).history.steps.size(), 1u) << c.name;
      EXPECT_TRUE(fx.shell.lessons.empty()) << c.name;
      continue;
    }
    EXPECT_FLOAT_EQ(session.master.volume_db, *c.master_db) << c.name;
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Match the loudness") << c.name;
    EXPECT_EQ(session.loudness_target, (session::LoudnessTarget{-16.0, -1.0})) << c.name;
    EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"loudness"}) << c.name;
  }
}

TEST(QuickActions, TheMixFixLeavesOneLimiterLast) {
  EditorFixture fx;
  document::DocumentTab tab = measured_session(-20.0);
  // The inserts are written into the first step before the tab is opened, so they belong to the
  // starting document and are not an edit of their own.
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  session.master_inserts = {{session::Limiter{}}, {session::Effect::with_defaults(session::EffectKind::Compressor)},
                            {session::Limiter{-6.0f, 3.0f, 50.0f}}};
  fx.open(std::move(tab));
  fx.run([](Editor& e, EditorContext& cx) { e.fix_session_loudness(cx); });
  const auto& inserts = fx.tab(0).session()->master_inserts;
  // Three inserts become two: both limiters are taken out, the compressor stays, and a single
  // limiter is put behind it. Its values differ from the -6, 3 and 50 of the old last one, so
  // those settings were not carried over.
  ASSERT_EQ(inserts.size(), 2u);
  EXPECT_EQ(inserts[0].effect.kind(), session::EffectKind::Compressor);
  const session::Limiter* limiter = inserts[1].effect.get_if<session::Limiter>();
  ASSERT_NE(limiter, nullptr);
  EXPECT_EQ(*limiter, (session::Limiter{-1.3f, 0.0f, 100.0f}));
  EXPECT_TRUE(inserts[1].enabled);
}

TEST(QuickActions, TheFavouriteIsProposedAfterTheUsersOwn) {
  EditorFixture fx;
  fx.open(sine_tab(0.1f));
  fx.update([](Editor& e, EditorContext&) {
    // The built-in presets share the list with the user's own but do not count towards the number.
    // Three own entries therefore lead to 4, however many presets are built in.
    e.favourites = dsp::builtin_presets();
    for (const char* name : {"Mine", "Also mine", "Mine too"}) e.favourites.push_back({name, {}, std::nullopt});
  });
  fx.run([](Editor& e, EditorContext& cx) { e.save_rack_as_favourite(cx); });
  EXPECT_EQ(fx.h.text("name-input"), "My favourite 4");
}

}  // namespace
}  // namespace sound_app::editor

namespace sound_app::editor {
namespace {

// The same actions from the window's own controls: the tool row and the right panel.
class QuickActionClicks : public ::testing::Test {
 protected:
  QuickActionClicks() {
    fx.open(sine_tab(0.05f));
    // The flag is set directly, so notify is needed to have the window drawn again; settling then
    // puts the panel's buttons in place before the first click looks for them.
    fx.update([](Editor& e, EditorContext& cx) {
      e.show_panels = true;
      cx.notify();
    });
    fx.settle();
  }
  void click(std::string_view id) {
    // Checking that the control exists first names the missing id in the failure. The ASSERT
    // leaves this helper only, so the test's own expectation still runs.
    ASSERT_TRUE(fx.h.find(id)) << id;
    ui::test::click(fx.h, id);
    fx.settle();
  }

  EditorFixture fx;
};

TEST_F(QuickActionClicks, FixMyRecordingFromTheToolRow) {
  click("fix-recording");
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Fix my recording");
}

TEST_F(QuickActionClicks, FixTheLoudnessFromTheFixesPage) {
  // No page is chosen beforehand: the fixes page is the one the right panel shows at the start.
  click("fix-loudness");
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Match loudness");
}

TEST_F(QuickActionClicks, SaveTheRackAsAFavouriteFromTheEffectsPage) {
  fx.update([](Editor& e, EditorContext& cx) {
    e.tabs[0].rack.push_back({dsp::RackEffectId::Invert, {}, true});
    e.right_panel_page = kEffectsPage;
    cx.notify();
  });
  // The button is on a page that was just switched to, so the window has to be redrawn before the
  // click can find it.
  fx.settle();
  click("rack-favourite");
  // This editor's list holds no favourites of the user's own, so the numbering starts at 1.
  EXPECT_EQ(fx.h.text("name-input"), "My favourite 1");
}

}  // namespace
}  // namespace sound_app::editor
