#include "ui/keymap/keystroke_glyphs.h"

#include "ui/text_case.h"

#include <array>
#include <utility>

namespace kbd {
namespace {

struct Split {
  std::string_view modifiers;
  std::string_view key;
};

Split split(std::string_view spec) {
  if (spec.size() == 1) return {{}, spec};
  if (spec.ends_with("--")) return {spec.substr(0, spec.size() - 2), "-"};
  const std::size_t dash = spec.rfind('-');
  if (dash == std::string_view::npos) return {{}, spec};
  return {spec.substr(0, dash), spec.substr(dash + 1)};
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNamedKeys{{
    {"up", "↑"},
    {"down", "↓"},
    {"left", "←"},
    {"right", "→"},
    {"enter", "↩"},
    {"tab", "Tab"},
    {"space", "Space"},
    {"escape", "Esc"},
    {"delete", "⌦"},
    {"backspace", "⌫"},
}};

}  // namespace

std::string format_keystroke(std::string_view spec) {
  const Split parts = split(spec);
  bool control = false, option = false, shift = false, command = false;
  std::string_view rest = parts.modifiers;
  while (!rest.empty()) {
    const std::size_t dash = rest.find('-');
    const std::string_view piece = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    if (piece == "ctrl") control = true;
    if (piece == "alt") option = true;
    if (piece == "shift") shift = true;
    if (piece == "cmd" || piece == "secondary") command = true;
  }
  std::string shown;
  if (control) shown += "⌃";
  if (option) shown += "⌥";
  if (shift) shown += "⇧";
  if (command) shown += "⌘";
  for (const auto& [name, glyph] : kNamedKeys) {
    if (parts.key == name) return shown += glyph;
  }
  return shown += ui::to_upper(parts.key);
}

}  // namespace kbd
