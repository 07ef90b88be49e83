/*
 * Turns binding text into keystrokes and back. A sequence is cut at white space, each piece loses
 * its modifiers one dash at a time, and what remains must be a known key; the first failure ends
 * the parse with a message. Writing back uses one fixed modifier order, so "shift-ctrl-a" comes
 * out as "ctrl-shift-a" and "secondary" as "cmd".
 */
#include "ui/keymap/keystroke.h"

#include "base/utf8_chars.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <optional>

namespace ui {
namespace {

constexpr std::string_view kNamedKeys[] = {
    "enter", "tab",   "escape", "backspace", "delete", "space",  "home",     "end",
    "left",  "right", "up",     "down",      "pageup", "pagedown", "insert", "menu",
};

// Accepts f1 to f24 without a leading zero: "f05" and "f25" both fail. The length limit keeps the
// number to two digits, so it cannot overflow.
bool is_function_key(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'f') return false;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return key[1] != '0' && number >= 1 && number <= 24;
}

bool is_known_key(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    // Printable ASCII apart from the space (named "space") and capitals (a letter key is its
    // lower-case letter; shift is a modifier).
    return c > ' ' && c < 0x7f && !(c >= 'A' && c <= 'Z');
  }
  if (std::ranges::find(kNamedKeys, key) != std::end(kNamedKeys)) return true;
  return is_function_key(key);
}

// Names are case-sensitive. A repeated modifier just sets its flag again, and an unknown name
// leaves the flags untouched.
bool apply_modifier(std::string_view name, Modifiers& modifiers) {
  if (name == "cmd" || name == "secondary") {
    modifiers.command = true;
  } else if (name == "ctrl") {
    modifiers.control = true;
  } else if (name == "alt") {
    modifiers.alt = true;
  } else if (name == "shift") {
    modifiers.shift = true;
  } else if (name == "fn") {
    modifiers.function = true;
  } else {
    return false;
  }
  return true;
}

// Decodes one UTF-8 code point at `at`; a broken sequence counts as one byte that is no space.
std::uint32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
  // A stray continuation byte or a sequence cut off by the end of the text. The length stays 1, so
  // the caller's scan still moves on.
  if (extra == 0 || at + extra >= text.size()) return 0xfffd;
  // The mask keeps the payload bits of the lead byte. For E2 80 83, extra is 2 and the mask 0x0f,
  // giving 2; the two continuation bytes then make 0x80 and 0x2003, the em space.
  std::uint32_t cp = lead & (0x3f >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (byte(at + i) & 0x3f);
  }
  length = extra + 1;
  return cp;
}

}  // namespace

std::expected<Keystroke, KeymapError> parse_keystroke(std::string_view text) {
  Keystroke keystroke;
  std::string_view rest = text;
  // For "cmd--" the first pass takes "cmd" and leaves "-", whose leading dash ends the loop with
  // the minus key. For "cmd-" nothing is left after the modifier, which is an error.
  while (true) {
    const std::size_t dash = rest.find('-');
    // No dash, or a leading one: what is left is the key ("-" itself is the minus key).
    if (dash == std::string_view::npos || dash == 0) break;
    const std::string_view modifier = rest.substr(0, dash);
    if (!apply_modifier(modifier, keystroke.modifiers)) {
      return std::unexpected(KeymapError{fmt::format("unknown modifier {} in {}", modifier, text)});
    }
    rest.remove_prefix(dash + 1);
    if (rest.empty()) return std::unexpected(KeymapError{fmt::format("no key in {}", text)});
  }
  // Only an empty input gets here with nothing left, as the loop has already refused a trailing
  // modifier.
  if (rest.empty()) return std::unexpected(KeymapError{fmt::format("no key in {}", text)});
  if (!is_known_key(rest)) return std::unexpected(KeymapError{fmt::format("unknown key {} in {}", rest, text)});
  keystroke.key = std::string(rest);
  return keystroke;
}

std::expected<std::vector<Keystroke>, KeymapError> parse_keystrokes(std::string_view text) {
  std::vector<Keystroke> keystrokes;
  std::size_t piece_start = 0;
  std::size_t at = 0;
  // Parses the piece from piece_start up to `end`. Empty pieces, from leading, trailing or
  // adjacent separators, are skipped without an error.
  const auto take_piece = [&](std::size_t end) -> std::optional<KeymapError> {
    if (end > piece_start) {
      auto keystroke = parse_keystroke(text.substr(piece_start, end - piece_start));
      if (!keystroke) return keystroke.error();
      keystrokes.push_back(std::move(*keystroke));
    }
    return std::nullopt;
  };
  while (at < text.size()) {
    std::size_t length = 1;
    const std::uint32_t cp = decode_at(text, at, length);
    if (base::is_white_space(cp)) {
      if (auto error = take_piece(at)) return std::unexpected(*error);
      // A separator may be several bytes long, so the next piece starts after its full length.
      piece_start = at + length;
    }
    at += length;
  }
  if (auto error = take_piece(text.size())) return std::unexpected(*error);
  // Empty or all-blank text is an error, so a successful result holds at least one keystroke.
  if (keystrokes.empty()) return std::unexpected(KeymapError{fmt::format("no key in {}", text)});
  return keystrokes;
}

std::string Keystroke::text() const {
  std::string out;
  if (modifiers.control) out += "ctrl-";
  if (modifiers.alt) out += "alt-";
  if (modifiers.shift) out += "shift-";
  if (modifiers.function) out += "fn-";
  if (modifiers.command) out += "cmd-";
  out += key;
  return out;
}

std::string keystrokes_text(const std::vector<Keystroke>& keystrokes) {
  std::string out;
  for (const Keystroke& keystroke : keystrokes) {
    if (!out.empty()) out += ' ';
    out += keystroke.text();
  }
  return out;
}

// Looks at the length only; that a one-byte key is printable is settled when the keystroke is
// parsed.
bool is_printable_key(std::string_view key) { return key.size() == 1 || key == "space"; }

}  // namespace ui
