// The count of the editor's ticks and which of them are slow.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/tasks/editor_tick.h"

namespace sound_app::editor {
namespace {

std::vector<std::uint32_t> slow_ticks(EditorTickCounter counter, int ticks) {
  std::vector<std::uint32_t> slow;
  for (int i = 0; i < ticks; ++i) {
    if (counter.advance()) slow.push_back(counter.count());
  }
  return slow;
}

TEST(EditorTickTest, EveryTwelfthTickIsSlowFromTheTwelfthOn) {
  EXPECT_EQ(slow_ticks(EditorTickCounter(), 30), (std::vector<std::uint32_t>{12, 24}));
}

// 2^32 is no multiple of twelve: the count that wraps to 0 is slow four ticks after the last.
TEST(EditorTickTest, TheCountWrapsAroundAt32Bits) {
  EXPECT_EQ(slow_ticks(EditorTickCounter(0xFFFF'FFF0u), 30),
            (std::vector<std::uint32_t>{0xFFFF'FFFCu, 0u, 12u}));
}

}  // namespace
}  // namespace sound_app::editor
