#pragma once

// The editor window as the tools see it, over real document tabs.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ai_connect/tool_editor.h"

namespace sound_app::ai::testing {

struct FakeToolEditor final : ToolEditor {
  std::vector<document::DocumentTab> open;
  std::optional<std::size_t> active;
  std::uint64_t playhead = 0;

  std::span<const document::DocumentTab> tabs() const override { return open; }
  std::optional<std::size_t> active_index() const override { return active; }
  std::uint64_t play_position() const override { return playhead; }
};

}  // namespace sound_app::ai::testing
