#include "document/view_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace sound_app::document {
namespace {

TEST(SelectionWithinTest, HoldsTheSelectionInsideTheFile) {
  const struct {
    std::uint64_t start, end, length;
    std::uint64_t held_start, held_end;
  } cases[] = {
      {10, 20, 100, 10, 20},    // inside: unchanged
      {10, 200, 100, 10, 100},  // the end comes back to the length
      {150, 200, 100, 100, 100},
      {30, 10, 100, 30, 30},    // an end before the start is raised to it
      {200, 50, 100, 100, 100},
      {5, 5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ViewState view = plain_view(c.start, c.end);
    view.channel_mask = 2;
    view.selected_track = 4;
    const ViewState held = selection_within(view, c.length);
    EXPECT_EQ(held.start, c.held_start) << c.start << ".." << c.end << " in " << c.length;
    EXPECT_EQ(held.end, c.held_end) << c.start << ".." << c.end << " in " << c.length;
    EXPECT_EQ(held.channel_mask, 2);
    EXPECT_EQ(held.selected_track, 4u);
  }
}

}  // namespace
}  // namespace sound_app::document
