// The track header column and the track menu on the editor's own pointer input: each control
// reaches its track command in the real window.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "editor/actions/editor_area_input.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "ui/kit/layers.h"
#include "ui/test/input.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Looks the track up in the current document on each call, so a check made after an edit sees the
// edited track. The tab must hold a session, or std::get throws.
const session::Track& track(EditorFixture& fx, std::size_t index) {
  return std::get<session::Session>(fx.tab(0).document().body).tracks[index];
}

struct TrackHeaderInput : ::testing::Test {
  TrackHeaderInput() {
    // Gives the editor the real input table, the same one the tests below also call directly. The
    // session then opened has three tracks without clips.
    fx.update([](Editor& e, EditorContext&) { e.area_input = &editor_area_input(); });
    fx.open(testing::session_of_clips({{}, {}, {}}));
  }
  EditorFixture fx;
};

TEST_F(TrackHeaderInput, MuteSoloAndAPressActOnTheirTrack) {
  const std::size_t steps = fx.tab(0).history.steps.size();
  ui::test::click(fx.h, "mute-1");
  EXPECT_TRUE(track(fx, 1).strip.mute);
  ui::test::click(fx.h, "solo-2");
  EXPECT_TRUE(track(fx, 2).strip.solo);
  // Mute and solo add one step each. The count is taken before the press on the header, which is
  // checked for its selection alone.
  EXPECT_EQ(fx.tab(0).history.steps.size(), steps + 2);
  const ui::Bounds header = fx.h.bounds("track-header-0");
  ui::test::mouse_down(fx.h, {header.origin.x + 40, header.origin.y + 80});
  ui::test::mouse_up(fx.h, {header.origin.x + 40, header.origin.y + 80});
  EXPECT_EQ(fx.tab(0).view.selected_track, track(fx, 0).id);
}

TEST_F(TrackHeaderInput, TheBalanceIsOneMergedStep) {
  fx.h.app().update([](ui::App& app) { ui::set_mode(1, app); });
  fx.h.run_until_idle();
  const std::size_t steps = fx.tab(0).history.steps.size();
  const std::uint64_t id = track(fx, 1).id;
  // Two live values stand for one drag. They are absolute, so the balance ends at 0.25 and not at
  // the sum of -0.25, and the second value joins the first one's step, leaving one step more than
  // before.
  fx.update([&](Editor& e, EditorContext& cx) {
    editor_area_input().set_track_pan_live(e, id, -0.5, cx);
    editor_area_input().set_track_pan_live(e, id, 0.25, cx);
  });
  EXPECT_FLOAT_EQ(track(fx, 1).strip.pan, 0.25f);
  EXPECT_EQ(fx.tab(0).history.steps.size(), steps + 1);
}

TEST_F(TrackHeaderInput, RenameOpensTheNameSheetAndTheMenuEditsReachTheirCommands) {
  const std::uint64_t id = track(fx, 1).id;
  // Renaming through the input only opens the sheet; the name itself is not changed here.
  fx.run([&](Editor& e, EditorContext& cx) { editor_area_input().rename_track(e, id, cx); });
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 1u);
  EXPECT_TRUE(fx.h.text("sheet-body").starts_with("Rename track")) << fx.h.text("sheet-body");

  fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().duplicate_track(e, id, cx); });
  const session::Session& duplicated = std::get<session::Session>(fx.tab(0).document().body);
  ASSERT_EQ(duplicated.tracks.size(), 4u);
  EXPECT_EQ(duplicated.tracks[2].name, track(fx, 1).name + " copy");
  // The id still names the source track, so the copy at index 2 survives and three tracks remain.
  fx.update([&](Editor& e, EditorContext& cx) { editor_area_input().delete_track(e, id, cx); });
  EXPECT_EQ(std::get<session::Session>(fx.tab(0).document().body).tracks.size(), 3u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Delete track");
}

}  // namespace
}  // namespace sound_app::editor
