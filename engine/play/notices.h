#pragma once

#include <functional>
#include <string_view>

namespace sound_app::editor::play {

// The one notice on screen, as the player, the commands and the takes show it.
class Notices {
 public:
  virtual ~Notices() = default;
  virtual void error(std::string_view text) = 0;
  // A notice that closes by itself.
  virtual void plain(std::string_view text) = 0;
  // A plain notice with one button that runs `action`.
  virtual void plain_with_action(std::string_view text, std::string_view action_label,
                                 std::function<void()> action) = 0;
};

}  // namespace sound_app::editor::play
