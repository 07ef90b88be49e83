// Select all, deselect and the channel buttons: the active tab's selection changes, its
// document never.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/action_types.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::media_clip;
using testing::session_of_clips;

// Sends the action through the window's dispatch, as a menu or key would, so the test also covers
// the route from the action to the editor.
void raise(EditorFixture& fx, const ui::Action& action) {
  ui::dispatch_action(fx.h.window(), fx.h.app(), action);
  fx.settle();
}

// Builds a silent file tab with a chosen number of channels. The audio of the opening step is
// replaced before the tab is opened, so the history still has a single step.
document::DocumentTab file_of_channels(std::size_t channels, std::size_t frames = 1000) {
  document::DocumentTab tab = file_tab(0);
  std::get<document::SoundFile>(tab.history.steps[0].document.body).audio =
      std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48'000, channels, frames));
  return tab;
}

// Presses one channel button and returns the mask left on the tab, so that a test can record the
// mask after each press.
std::uint8_t toggle(EditorFixture& fx, std::uint8_t channel) {
  fx.run([&](Editor& e, EditorContext& cx) { e.operations->toggle_selection_channel(e, channel, cx); });
  return fx.tab(0).view.channel_mask;
}

// Bit n of the mask stands for channel n, and 0 means all channels. For stereo, pressing 0 leaves
// only channel 1, mask 2; pressing 1 would leave none, so it swaps to mask 1; pressing 0 swaps
// back to 2, and pressing 0 again turns both on, stored as 0. The mask has eight bits, so with ten
// channels the first eight decide: 0xFE, 0xFC, 0xFD, then all on as 0.
TEST(SelectionCommands, TheChannelButtonsNeverLeaveNoChannelOn) {
  const struct {
    const char* name;
    std::size_t channels;
    std::vector<std::uint8_t> presses;
    // The mask expected after the press at the same position in presses.
    std::vector<std::uint8_t> masks;
  } rows[] = {
      // The only channel on gives way to the other; both on is stored as all.
      {"stereo", 2, {0, 1, 0, 0}, {2, 1, 2, 0}},
      {"mono", 1, {0, 0}, {0, 0}},
      {"eight channels", 8, {0, 0, 7}, {0xFE, 0, 0x7F}},
      {"ten channels: the ninth and tenth count as on", 10, {0, 1, 0, 1}, {0xFE, 0xFC, 0xFD, 0}},
      {"a session counts as one channel", 0, {0}, {0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EditorFixture fx;
    // Zero channels is the table's sign for a session tab, which has no channel count of its own.
    fx.open(row.channels == 0 ? testing::session_tab() : file_of_channels(row.channels));
    std::vector<std::uint8_t> masks;
    for (const std::uint8_t channel : row.presses) masks.push_back(toggle(fx, channel));
    EXPECT_EQ(masks, row.masks);
  }
}

// The range becomes 0 to 5000, the file's length, and the spectral shape and band go. Channels and
// track are kept, and no history step is added.
TEST(SelectionCommands, SelectAllOfAFileTakesAllOfItAndDropsTheDrawnRegion) {
  EditorFixture fx;
  fx.open(file_of_channels(2, 5000));
  fx.update([](Editor& e, EditorContext&) {
    document::ViewState& view = e.active()->view;
    // plain_view replaces the whole view, so the other fields have to be set after it.
    view = document::plain_view(100, 200);
    view.spectral = std::make_shared<const dsp::SpectralSelection>();
    view.band = std::pair(100.0f, 2000.0f);
    view.channel_mask = 1;
    view.selected_track = 3;
  });
  raise(fx, sound::SelectAll{});
  const document::ViewState& view = fx.tab(0).view;
  EXPECT_EQ(view.start, 0u);
  EXPECT_EQ(view.end, 5000u);
  EXPECT_EQ(view.spectral, nullptr);
  EXPECT_FALSE(view.band.has_value());
  EXPECT_EQ(view.channel_mask, 1);
  EXPECT_EQ(view.selected_track, std::optional<std::uint64_t>(3));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

// Clips are listed by track and then in their stored order, not by id, hence 21 before 20. The
// empty track adds nothing, and the time range is left alone.
TEST(SelectionCommands, SelectAllOfASessionSelectsEveryClipTrackByTrack) {
  EditorFixture fx;
  fx.open(session_of_clips({{media_clip(21, 0, 10), media_clip(20, 50, 10)}, {}, {media_clip(30, 5, 10)}}));
  fx.update([](Editor& e, EditorContext&) { e.active()->view = document::plain_view(1000, 2000); });
  raise(fx, sound::SelectAll{});
  EXPECT_EQ(fx.tab(0).view.selected_clips, (std::vector<std::uint64_t>{21, 20, 30}));
  EXPECT_EQ(fx.tab(0).view.start, 1000u);
  EXPECT_EQ(fx.tab(0).view.end, 2000u);
}

TEST(SelectionCommands, DeselectEmptiesTheSelectionAtItsStartAndKeepsTrackAndChannels) {
  EditorFixture fx;
  fx.open(file_of_channels(2, 5000));
  // Put well outside the selection, so that a deselect which moved the play position to the
  // selection's start would be seen.
  fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(4000, false, cx); });
  fx.update([](Editor& e, EditorContext&) {
    document::ViewState& view = e.active()->view;
    view = document::plain_view(100, 200);
    view.selected_clips = {4};
    view.spectral = std::make_shared<const dsp::SpectralSelection>();
    view.band = std::pair(100.0f, 2000.0f);
    view.channel_mask = 2;
    view.selected_track = 3;
  });
  raise(fx, sound::Deselect{});
  document::ViewState expected = document::plain_view(100, 100);
  expected.channel_mask = 2;
  expected.selected_track = 3;
  // Comparing the whole view also catches a change to a field that the test does not name.
  EXPECT_EQ(fx.tab(0).view, expected);
  EXPECT_EQ(fx.read().play.play_position, 4000u);
}

// The commands must cope with an editor that has no active tab, whether they arrive as actions or
// as a direct call.
TEST(SelectionCommands, WithoutADocumentNothingHappens) {
  EditorFixture fx;
  raise(fx, sound::SelectAll{});
  raise(fx, sound::Deselect{});
  fx.run([](Editor& e, EditorContext& cx) { e.toggle_selection_channel(0, cx); });
  EXPECT_TRUE(fx.read().tabs.empty());
}

}  // namespace
}  // namespace sound_app::editor
