// The track header's two menus: the automation lanes a track offers and the track's own menu,
// through the real editor window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/recording_area_input.h"
#include "session/effect.h"
#include "ui/test/input.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::RecordingAreaInput;

// Tracks 7 and 8; track 8 has `compressors` compressor inserts.
document::DocumentTab tracks_with_compressors(std::size_t compressors) {
  // Two empty clip lists give two tracks without clips.
  document::DocumentTab tab = testing::session_of_clips({{}, {}});
  // The session inside the first history step is changed in place, before the tab is opened, so
  // the effects are part of the opened document and add no undo step.
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  const session::Insert compressor{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}};
  // Index 1 is track 8. A count of 0 leaves it without inserts.
  session.tracks.edit(1).inserts.assign(compressors, compressor);
  return tab;
}

struct TrackMenus : ::testing::Test {
  TrackMenus() { fx.h.app().update([](ui::App& app) { ui::set_mode(1, app); }); }
  // The menu's entries and separators in order, as "id" or "-", and "*" after a checked entry.
  std::vector<std::string> entries(const std::string& menu) {
    const auto& nodes = fx.h.window().frame()->nodes();
    // Climbs from a node to its nearest ancestor with an id, passing unnamed boxes on the way. The
    // loop's header does all the work, and a parent of -1 ends it with an empty string.
    const auto owner = [&](int at) {
      for (at = nodes[static_cast<std::size_t>(at)].parent; at >= 0 && nodes[static_cast<std::size_t>(at)].id.empty();
           at = nodes[static_cast<std::size_t>(at)].parent) {
      }
      return at < 0 ? std::string() : nodes[static_cast<std::size_t>(at)].id;
    };
    std::vector<std::string> out;
    std::vector<std::string> checked;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const ui::FrameNode& node = nodes[i];
      // Check marks are gathered from the whole frame, before the menu filter below, and tied to
      // an entry through the id of their owner.
      if (node.element && node.element->icon_path == "icons/check.svg") checked.push_back(owner(static_cast<int>(i)));
      if (node.path.find(menu) == std::string::npos) continue;
      if (node.id.starts_with("separator-")) out.push_back("-");
      // An entry is recognised by its label node, and the id reported is that of the element
      // around the label.
      if (node.id.ends_with(".label")) out.push_back(owner(static_cast<int>(i)));
    }
    // The stars are added after the full scan, because an entry's check mark may come later in the
    // node list than its label.
    for (std::string& entry : out) {
      if (std::ranges::find(checked, entry) != checked.end()) entry += "*";
    }
    return out;
  }
  EditorFixture fx;
  RecordingAreaInput input;
};

TEST_F(TrackMenus, LanesOfferVolumeAndPanThenEachEffectSetting) {
  fx.open(tracks_with_compressors(1));
  ui::test::click(fx.h, "automation-0");
  // Without effects the track has just two lanes to offer, so there is no separator.
  EXPECT_EQ(entries("automation-menu-0"), (std::vector<std::string>{"lane-0", "lane-1"}));
  EXPECT_EQ(fx.h.text("lane-1"), "Left and right over time");
  ui::test::click(fx.h, "lane-1");
  // Choosing an entry also closes the menu.
  EXPECT_EQ(fx.h.find("lane-1"), nullptr);
  // The open lane is stored under the track's id, 7, although the button was named by its row, 0.
  EXPECT_EQ(fx.tab(0).automation_lanes.at(7), document::AutomationLane::pan());
  EXPECT_EQ(fx.h.text("automation-0"), "A");
  ui::test::click(fx.h, "automation-0");
  // With a lane open, the menu marks it and gains a separator and an entry to hide it.
  EXPECT_EQ(entries("automation-menu-0"), (std::vector<std::string>{"lane-0", "lane-1*", "-", "lane-hide"}));
  EXPECT_EQ(fx.h.text("lane-hide"), "Hide the lane");
  ui::test::click(fx.h, "lane-hide");
  EXPECT_FALSE(fx.tab(0).automation_lanes.contains(7));
  // A track with an effect offers its settings after a separator.
  ui::test::click(fx.h, "automation-1");
  const std::vector<std::string> offered = entries("automation-menu-1");
  // Guards the begin() + 4 below. The compressor may have more settings than the one compared, so
  // the size is a lower bound.
  ASSERT_GE(offered.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(offered.begin(), offered.begin() + 4),
            (std::vector<std::string>{"lane-0", "lane-1", "-", "lane-2"}));
  EXPECT_TRUE(fx.h.text("lane-2").starts_with("Even out volume: ")) << fx.h.text("lane-2");
}

TEST_F(TrackMenus, TheTrackMenuHandsItsTrackToThePointerInput) {
  // The recorder has to be in place before an entry is chosen, as the chosen command goes to it.
  fx.update([&](Editor& e, EditorContext&) { e.area_input = &input; });
  fx.open(tracks_with_compressors(0));
  ui::test::click(fx.h, "track-menu-button-1");
  EXPECT_EQ(entries("track-menu-1"), (std::vector<std::string>{"rename", "duplicate", "-", "delete"}));
  EXPECT_EQ(fx.h.text("delete"), "Delete track");
  EXPECT_EQ(fx.h.style("delete")->text.color, fx.h.palette().danger);
  for (const char* item : {"rename", "duplicate", "delete"}) {
    // The click above opened the menu for the first item. Choosing one closes it, so later rounds
    // open it again.
    if (!fx.h.find(item)) ui::test::click(fx.h, "track-menu-button-1");
    ui::test::click(fx.h, item);
    EXPECT_EQ(fx.h.find(item), nullptr) << item;
  }
  // Row 1 is reported by its track's id, 8.
  EXPECT_EQ(input.log, (std::vector<std::string>{"rename 8", "duplicate 8", "delete 8"}));
}

TEST_F(TrackMenus, WithoutAPointerInputTheTrackMenuSaysSo) {
  fx.open(tracks_with_compressors(0));
  // The expected message is logged at debug level, so the capture must reach down to it, and it
  // starts before the clicks.
  base::testing::CapturedLog log{base::log::Level::Debug};
  ui::test::click(fx.h, "track-menu-button-0");
  ui::test::click(fx.h, "duplicate");
  EXPECT_NE(std::ranges::find(log.lines, "[DEBUG sound_app::editor] duplicate_track is not part of this build yet"),
            log.lines.end());
  // The menu closes even when nothing carries out the command.
  EXPECT_EQ(fx.h.find("duplicate"), nullptr);
}

}  // namespace
}  // namespace sound_app::editor
