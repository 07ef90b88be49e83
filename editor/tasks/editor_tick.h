#pragma once

// The count of the editor's 40 ms ticks, which says which of them are slow.

#include <cstdint>

#include "engine/play/tick.h"

namespace sound_app::editor {

inline constexpr std::uint32_t kSlowTickEvery = play::kJournalRunEvery;

// 32 bits that wrap around; the first tick is 1.
class EditorTickCounter {
 public:
  explicit EditorTickCounter(std::uint32_t count = 0) : count_(count) {}
  // Counts one tick; whether it is a slow one (its count a multiple of twelve).
  bool advance() { return ++count_ % kSlowTickEvery == 0; }
  std::uint32_t count() const { return count_; }

 private:
  std::uint32_t count_;
};

}  // namespace sound_app::editor
