// The zoom commands and the view switches, raised as the keys and menus raise them.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/temp_folder.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_saver.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Drives the editor in two ways: raise() sends an action through the window as a key or menu does,
// while on_view() calls the editor directly on a view of known width, so that the expected numbers
// can be worked out by hand.
class ZoomCommands : public ::testing::Test {
 protected:
  bool raise(const ui::Action& action) { return ui::dispatch_action(f.h.window(), f.h.app(), action); }
  // Marks the tab as already fitted before it opens, then writes the start and the zoom into the
  // open tab, so that a test begins from exactly the view it names.
  void open(std::size_t frames, double start, double frames_per_px, float width = 1000) {
    document::DocumentTab tab = testing::file_tab(frames);
    tab.view_fitted = true;
    f.open(std::move(tab));
    width_ = width;
    on_view([&](Editor& e, EditorContext&) {
      e.active()->view_start = start;
      e.active()->frames_per_pixel = frames_per_px;
    });
  }
  // Runs `body` on a view `width_` px wide, whatever width the last render laid out.
  template <class Body>
  void on_view(Body body) {
    // The width is set in the same update that runs the body, so no render comes between them to
    // replace it. The body needs an active tab, since active() is dereferenced first.
    f.update([&](Editor& e, EditorContext& cx) {
      e.active()->view_width = width_;
      body(e, cx);
    });
  }
  // A factor above 1 zooms in: 2 turns 10 frames per pixel into 5, and 0.5 turns them into 20.
  void zoom(double factor) {
    on_view([&](Editor& e, EditorContext& cx) { e.zoom_by(factor, cx); });
  }
  void play_at(std::uint64_t frame) {
    f.update([&](Editor& e, EditorContext&) { e.play.play_position = frame; });
  }
  // Closes tab 0, the one tab() reads. A test that opens documents in a loop has to close each one
  // before the next, or tab() would go on reading the first.
  void close() {
    f.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  }
  const document::DocumentTab& tab() { return f.tab(0); }

  EditorFixture f;
  float width_ = 1000;
};

TEST_F(ZoomCommands, ZoomInKeepsAVisiblePlayheadAtItsPixel) {
  open(4800000, 100000, 10);
  play_at(103000);  // pixel 300
  raise(sound::ZoomIn());
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 5);
  // The playhead keeps pixel 300, which is now 300 * 5 = 1500 frames from the left: 103000 - 1500
  // = 101500.
  EXPECT_DOUBLE_EQ(tab().view_start, 101500);
  raise(sound::ZoomOut());
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 10);
  EXPECT_DOUBLE_EQ(tab().view_start, 100000);
  // Zooming changes the view and not the document, so the history still holds just its first step.
  EXPECT_EQ(tab().history.steps.size(), 1u);
}

TEST_F(ZoomCommands, WithThePlayheadOutOfViewTheMiddleOfTheViewStays) {
  // The view covers 1000 * 10 frames from 100000. Frame 99999 is the last one before it and 110000
  // the first one after it, so the pair checks both edges, with the right one exclusive.
  for (const std::uint64_t playhead : {0ull, 99999ull, 110000ull, 200000ull}) {
    open(4800000, 100000, 10);
    play_at(playhead);
    zoom(2);
    EXPECT_DOUBLE_EQ(tab().view_start, 102500) << playhead;  // frame 105000 stays at pixel 500
    close();
  }
}

TEST_F(ZoomCommands, ZoomStopsAtItsLimits) {
  struct Case {
    const char* name;
    std::size_t frames;
    float width;
    // One and a half times the zoom that fits the file: 480000 / 1000 * 1.5 = 720, and 4800 / 50 *
    // 1.5 = 144 for the narrow view. The short and the empty file both stop at 1.5, which is one
    // and a half times a single frame per pixel.
    double upper;
  };
  const std::vector<Case> cases = {
      {"long file", 480000, 1000, 720},
      {"short file", 100, 1000, 1.5},
      {"empty file", 0, 1000, 1.5},
      {"narrow view", 4800, 20, 144},  // taken as 50 px wide
  };
  for (const Case& c : cases) {
    open(c.frames, 0, 1, c.width);
    // Five halvings take 1 to 1/32, so twenty steps run well past the limit and show that it
    // holds.
    for (int i = 0; i < 20; ++i) zoom(2);
    EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 1.0 / 32) << c.name;
    // From 1/32 the highest limit, 720, is reached within fifteen doublings, so forty steps press
    // against it in each case.
    for (int i = 0; i < 40; ++i) zoom(0.5);
    EXPECT_DOUBLE_EQ(tab().frames_per_pixel, c.upper) << c.name;
    EXPECT_GE(tab().view_start, 0.0) << c.name;
    close();
  }
}

TEST_F(ZoomCommands, ZoomOutNearTheEndLeavesAtMostHalfAViewAfterIt) {
  open(480000, 478000, 10);
  play_at(478500);
  zoom(0.5);
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 20);
  // The playhead at pixel 50 would put the start at 478500 - 50 * 20 = 477500. The limit pulls it
  // back to 480000 - 10000 = 470000, where the file's end stands in the middle of the view.
  EXPECT_DOUBLE_EQ(tab().view_start, 480000 - 0.5 * 1000 * 20);
}

TEST_F(ZoomCommands, ZoomToTheSelectionAndToEverything) {
  open(480000, 100000, 10);
  on_view([](Editor& e, EditorContext& cx) {
    e.set_selection(document::plain_view(20000, 70000), cx);
    e.zoom_selection(cx);
  });
  // 50,000 frames over 0.96 of 1000 px, the view starting 2 % of them before the selection.
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 50000.0 / 960);
  // The margin is 2 % of the selection's 50000 frames, that is 1000, and not 2 % of the view's
  // width.
  EXPECT_DOUBLE_EQ(tab().view_start, 19000);
  on_view([](Editor& e, EditorContext& cx) { e.zoom_all(cx); });
  // The whole file takes 0.96 of the width as well: 480000 / 960 = 500.
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 500);
  EXPECT_DOUBLE_EQ(tab().view_start, 0);
  // An empty selection leaves the view.
  on_view([](Editor& e, EditorContext& cx) {
    e.set_selection(document::plain_view(100, 100), cx);
    e.zoom_selection(cx);
  });
  EXPECT_DOUBLE_EQ(tab().frames_per_pixel, 500);
}

// A session tab of one track whose clips (ids 1, 2, ...) are (start, length) from `clips`, with
// the clip at `selected` selected, else the range 96000..144000.
document::DocumentTab session_of(std::vector<std::pair<std::uint64_t, std::uint64_t>> clips,
                                 std::optional<std::size_t> selected = std::nullopt) {
  std::vector<session::Clip> track;
  // The id comes from the size before the push, so ids start at 1, while `selected` is an index
  // from 0: selecting 1 picks the clip with id 2.
  for (const auto& [start, length] : clips) track.push_back(testing::media_clip(track.size() + 1, start, length));
  document::DocumentTab tab = testing::session_of_clips({track});
  if (selected) {
    tab.view.selected_clips = {track[*selected].id};
  } else {
    tab.view = document::plain_view(96000, 144000);
  }
  return tab;
}

TEST_F(ZoomCommands, FitsOverMostOfTheViewWithTheirLeastExtents) {
  struct Case {
    const char* name;
    document::DocumentTab tab;
    float width;
    bool whole;  // zoom to everything, else to the selection
    double frames_per_px;
    double start;
  };
  // Builds a file tab whose selection is already in place, so that the case table can hold
  // finished documents.
  auto selected = [](std::size_t frames, std::uint64_t start, std::uint64_t end, std::uint32_t rate = 48000) {
    document::DocumentTab tab = testing::file_tab(frames, "a.wav", false, std::nullopt, rate);
    tab.view = document::plain_view(start, end);
    tab.view_fitted = true;
    return tab;
  };
  std::vector<Case> cases;
  // 48000 frames over 960 px give 50, and the start is 48000 less 2 % of 48000, which is 47040.
  cases.push_back({"a selection", selected(100000, 48000, 96000), 1000, false, 50, 47040});
  // 0.96 of 50 px is 48 px, and 4800 / 48 = 100. The margin would put the start at -96, so it
  // stops at 0.
  cases.push_back({"a narrow view counts as 50 px", selected(100000, 0, 4800), 20, false, 100, 0});
  // The clip and the range that session_of() selects otherwise cover the same 48000 frames from
  // 96000, so this case and the next expect the same view by different routes.
  cases.push_back({"a session's selected clip", session_of({{0, 100}, {96000, 48000}}, 1), 1000, false, 50, 95040});
  cases.push_back({"a session without a selected clip: the selection", session_of({{0, 200000}}), 1000, false, 50, 95040});
  // One frame at the closest zoom, the view starting no later than half a view before the end.
  cases.push_back({"a selected clip of no length", session_of({{5000, 0}}, 0), 1000, false, 1.0 / 32,
                   5000 - 0.5 * 1000 / 32});
  cases.push_back({"an empty file shows one second", testing::file_tab(0, "a.wav", false, std::nullopt, 44100), 1000,
                   true, 44100.0 / 960, 0});
  cases.push_back({"a session without clips shows ten seconds", session_of({}), 1000, true, 500, 0});
  // 960000 frames and a twentieth more, 48000, make the 1008000 that are fitted over 960 px.
  cases.push_back({"a long session has a twentieth after its end", session_of({{0, 960000}}), 1000, true,
                   1008000.0 / 960, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.tab.view_fitted = true;
    // The tab is moved out of the case, so after this line only the plain values of `c` may be
    // read.
    f.open(std::move(c.tab));
    width_ = c.width;
    on_view([&](Editor& e, EditorContext& cx) {
      // Start and scroll get values that no case expects from a zoom to everything, so a view left
      // untouched cannot pass as one at 0.
      e.active()->view_start = 12345;
      e.active()->track_scroll = 40;
      if (c.whole) {
        e.zoom_all(cx);
      } else {
        e.zoom_selection(cx);
      }
    });
    EXPECT_DOUBLE_EQ(tab().frames_per_pixel, c.frames_per_px);
    EXPECT_NEAR(tab().view_start, c.start, 1e-6);
    // Zooming to everything also returns to the top track, while zooming to the selection leaves
    // the vertical scroll alone.
    EXPECT_EQ(tab().track_scroll, c.whole ? 0.0f : 40.0f);
    EXPECT_EQ(tab().history.steps.size(), 1u);
    close();
  }
}

TEST_F(ZoomCommands, ZoomWithoutADocumentDoesNothing) {
  // Raised as actions and not through on_view(), which needs an active tab to set the width on.
  raise(sound::ZoomIn());
  raise(sound::ZoomOut());
  raise(sound::ZoomAll());
  raise(sound::ZoomSelection());
  EXPECT_TRUE(f.read().tabs.empty());
}

TEST(ViewToggles, EachSwitchIsStoredInThePreferencesFileAtOnce) {
  EditorFixture f;
  base::testing::TempFolder data;
  ::shell::prefs::install_preferences_saver(f.h.app(), ::shell::prefs::preferences_file_sink(data.path(), false));
  // Puts default preferences in place, so that the switches start from known values.
  f.h.app().update([](ui::App& app) {
    app.set_global(::shell::prefs::PreferencesGlobal{::shell::prefs::share(::shell::prefs::Preferences{})});
  });
  const auto raise = [&](const ui::Action& action) { ui::dispatch_action(f.h.window(), f.h.app(), action); };
  // Flushes the pending saves before reading, so the file holds the latest change. If it cannot be
  // parsed, the expectation fails and defaults are returned, which lets the test run on without
  // reading an empty result.
  const auto stored = [&] {
    ::shell::prefs::flush_preferences_saves(f.h.app());
    std::ifstream file(data.path() / "preferences.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto read = ::shell::prefs::Preferences::from_json(text.str());
    EXPECT_TRUE(read.has_value());
    return read.value_or(::shell::prefs::Preferences{});
  };
  const ::shell::prefs::Preferences before = ::shell::prefs::Preferences::current(f.h.app());
  raise(sound::ToggleSpectrum());
  EXPECT_EQ(::shell::prefs::Preferences::current(f.h.app()).spectrum, !before.spectrum);
  EXPECT_EQ(stored().spectrum, !before.spectrum);
  raise(sound::ToggleSnap());
  raise(sound::ToggleRipple());
  // One read after two more switches: it shows that each is written and that the later saves keep
  // the earlier spectrum change.
  const ::shell::prefs::Preferences after = stored();
  EXPECT_EQ(after.snap, !before.snap);
  EXPECT_EQ(after.ripple, !before.ripple);
  EXPECT_EQ(after.spectrum, !before.spectrum);
  raise(sound::ToggleSpectrum());
  EXPECT_EQ(stored().spectrum, before.spectrum);
}

}  // namespace
}  // namespace sound_app::editor
