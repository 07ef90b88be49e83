/*
 * Checks selection_for_key as a table: a key, the current index and the number of choices give
 * whether the selection moves and the index it then has. Unknown keys and moves past either end
 * report no move and keep the index.
 */
#include "widgets/selection_keys.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(SelectionForKey, MovesWithinTheChoicesOnly) {
  struct Case {
    const char* key;
    std::size_t index, count;
    KeySelection result;
  };
  // With no choices the index comes back unchanged, as 4 does for end. An index past the end
  // counts as a move to the last choice even for right and down. SIZE_MAX is there because adding
  // 1 to it wraps to 0, which would select the first choice instead.
  const Case cases[] = {
      {"left", 0, 3, {false, 0}},  {"up", 0, 3, {false, 0}},    {"home", 0, 3, {false, 0}},
      {"right", 0, 3, {true, 1}},  {"down", 0, 3, {true, 1}},   {"end", 0, 3, {true, 2}},
      {"left", 2, 3, {true, 1}},   {"up", 2, 3, {true, 1}},     {"home", 2, 3, {true, 0}},
      {"right", 2, 3, {false, 2}}, {"down", 2, 3, {false, 2}},  {"end", 2, 3, {false, 2}},
      {"a", 1, 3, {false, 1}},     {"enter", 1, 3, {false, 1}}, {"tab", 1, 3, {false, 1}},
      {"left", 0, 0, {false, 0}},  {"end", 4, 0, {false, 4}},   {"right", 0, 1, {false, 0}},
      // A selection past the end lands on a choice, never on another index of none.
      {"left", 5, 3, {true, 2}},   {"up", 3, 3, {true, 2}},     {"right", 5, 3, {true, 2}},
      {"down", 3, 3, {true, 2}},   {"home", 5, 3, {true, 0}},   {"end", 5, 3, {true, 2}},
      {"left", SIZE_MAX, 3, {true, 2}}, {"right", SIZE_MAX, 3, {true, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(selection_for_key(c.key, c.index, c.count), c.result) << c.key << " from " << c.index << " of " << c.count;
  }
}

}  // namespace
}  // namespace ui
