/*
 * Rewrites one keystroke from binding notation into the text a user reads. The spec is split into
 * modifiers and key, the modifiers become flags, and the style picks either glyphs run together or
 * words joined by "+". Going through flags makes the shown order independent of the written one.
 * The words come from a replaceable source that is asked on each call in the names style.
 */
#include "ui/keymap/keystroke_glyphs.h"

#include "ui/text_case.h"

#include <array>
#include <atomic>
#include <utility>

namespace kbd {
namespace {

struct Split {
  std::string_view modifiers;
  std::string_view key;
};

// "cmd-shift-z" gives "cmd-shift" and "z". The minus key needs its own cases, since the last dash
// is then the key: "cmd--" gives "cmd" and "-", and a lone "-" is a key without modifiers. The
// parts are views into the spec.
Split split(std::string_view spec) {
  if (spec.size() == 1) return {{}, spec};
  if (spec.ends_with("--")) return {spec.substr(0, spec.size() - 2), "-"};
  const std::size_t dash = spec.rfind('-');
  if (dash == std::string_view::npos) return {{}, spec};
  return {spec.substr(0, dash), spec.substr(dash + 1)};
}

// Keys that both styles draw as the same glyph.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kGlyphKeys{{
    {"up", "↑"},
    {"down", "↓"},
    {"left", "←"},
    {"right", "→"},
    {"enter", "↩"},
    {"delete", "⌦"},
    {"backspace", "⌫"},
}};

// Keys that macOS draws as a glyph or an English word and the names style writes as a word of
// the user's language.
struct WordKey {
  std::string_view key;
  std::string_view mac;
  // A member pointer rather than a word, so the table stays constant while the words change with
  // the source.
  std::string_view KeyNames::*word;
};
constexpr std::array<WordKey, 5> kWordKeys{{
    {"tab", "Tab", &KeyNames::tab},
    {"space", "Space", &KeyNames::space},
    {"escape", "Esc", &KeyNames::escape},
    {"home", "↖", &KeyNames::home},
    {"end", "↘", &KeyNames::end},
}};

KeyNames english_names() { return {}; }

// Atomic, so the source can be replaced while another thread formats a keystroke.
std::atomic<KeyNamesSource> names_source{english_names};

struct Modifiers {
  bool control = false, option = false, shift = false, command = false;
};

Modifiers modifiers_of(std::string_view named) {
  Modifiers m;
  while (!named.empty()) {
    const std::size_t dash = named.find('-');
    const std::string_view piece = named.substr(0, dash);
    // After the last piece the view becomes empty, which ends the loop.
    named = dash == std::string_view::npos ? std::string_view() : named.substr(dash + 1);
    if (piece == "ctrl") m.control = true;
    if (piece == "alt") m.option = true;
    if (piece == "shift") m.shift = true;
    if (piece == "cmd" || piece == "secondary") m.command = true;
  }
  return m;
}

// A null `names` selects the macOS texts. Keys in neither table are upper-cased, so "e" gives "E"
// and "f5" gives "F5".
std::string key_text(std::string_view key, const KeyNames* names) {
  for (const auto& [name, glyph] : kGlyphKeys) {
    if (key == name) return std::string(glyph);
  }
  for (const WordKey& word : kWordKeys) {
    if (key == word.key) return std::string(names ? names->*word.word : word.mac);
  }
  return ui::to_upper(key);
}

std::string mac_glyphs(Modifiers m, std::string_view key) {
  std::string shown;
  if (m.control) shown += "⌃";
  if (m.option) shown += "⌥";
  if (m.shift) shown += "⇧";
  if (m.command) shown += "⌘";
  return shown += key_text(key, nullptr);
}

// The bindings' command key is the Ctrl key off macOS and their control key the Meta key.
std::string modifier_names(Modifiers m, std::string_view key) {
  // Fetched once per call, so all the words of one keystroke come from the same answer.
  const KeyNames names = names_source.load()();
  std::string shown;
  const auto add = [&shown](bool set, std::string_view name) {
    if (!set) return;
    if (!shown.empty()) shown += '+';
    shown += name;
  };
  add(m.control, names.meta);
  add(m.command, names.ctrl);
  add(m.option, names.alt);
  add(m.shift, names.shift);
  // A spec without a key adds nothing here, so "cmd-" shows as "Ctrl" with no trailing "+".
  add(!key.empty(), key_text(key, &names));
  return shown;
}

}  // namespace

// Null brings back the English words, so the stored pointer can be called without a check.
void set_key_names_source(KeyNamesSource source) { names_source.store(source ? source : english_names); }

std::string format_keystroke(std::string_view spec, KeystrokeStyle style) {
  const Split parts = split(spec);
  const Modifiers modifiers = modifiers_of(parts.modifiers);
  switch (style) {
    case KeystrokeStyle::MacGlyphs: return mac_glyphs(modifiers, parts.key);
    case KeystrokeStyle::ModifierNames: return modifier_names(modifiers, parts.key);
  }
  return {};
}

}  // namespace kbd
