#pragma once

// Keystrokes in binding notation: modifier names and a key joined by "-", the key last
// ("cmd-shift-z", "cmd--" for the minus key, "\" for the backslash).

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct KeymapError {
  std::string message;
};

struct Modifiers {
  bool control = false;
  bool alt = false;
  bool shift = false;
  // The platform's command key; Qt's Control on Linux.
  bool command = false;
  bool function = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct Keystroke {
  Modifiers modifiers;
  // A named key ("enter", "tab", "left", "f5") or one printable character ("a", "=", "\").
  std::string key;
  friend bool operator==(const Keystroke&, const Keystroke&) = default;

  // The binding notation: ctrl, alt, shift, fn, cmd, then the key.
  std::string text() const;
};

// One keystroke. Modifiers: cmd, secondary (cmd here), ctrl, alt, shift, fn.
// Errors: "unknown modifier {m} in {text}", "unknown key {k} in {text}", "no key in {text}".
[[nodiscard]] std::expected<Keystroke, KeymapError> parse_keystroke(std::string_view text);

// A sequence split on Unicode white space (runs of separators give no empty keystroke). The
// first piece that fails is the result.
[[nodiscard]] std::expected<std::vector<Keystroke>, KeymapError> parse_keystrokes(std::string_view text);

std::string keystrokes_text(const std::vector<Keystroke>& keystrokes);

// True for the keys that type a character (a single printable one, or "space").
bool is_printable_key(std::string_view key);

}  // namespace ui
