#pragma once

// Keystrokes as the user's platform writes them: "cmd-shift-e" shows as "⇧⌘E" on macOS and as
// "Ctrl+Shift+E" elsewhere, where the command key of the bindings is the Ctrl key.

#include <string>
#include <string_view>

namespace kbd {

enum class KeystrokeStyle {
  MacGlyphs,       // the modifier glyphs ⌃⌥⇧⌘, no separators
  ModifierNames,   // "Meta", "Ctrl", "Alt", "Shift", each followed by "+"
};

#ifdef __APPLE__
inline constexpr KeystrokeStyle kPlatformKeystrokeStyle = KeystrokeStyle::MacGlyphs;
#else
inline constexpr KeystrokeStyle kPlatformKeystrokeStyle = KeystrokeStyle::ModifierNames;
#endif

// The words the names style writes for the modifiers and the named keys, as the desktop writes
// them in the user's language ("Strg", "Umschalt", "Leertaste" in German).
struct KeyNames {
  std::string_view ctrl = "Ctrl";
  std::string_view shift = "Shift";
  std::string_view alt = "Alt";
  std::string_view meta = "Meta";
  std::string_view space = "Space";
  std::string_view tab = "Tab";
  std::string_view escape = "Esc";
  std::string_view home = "Home";
  std::string_view end = "End";
};

// Where the names style finds its words at each call: the application hands a source that
// follows its language; without one, the English words above.
using KeyNamesSource = KeyNames (*)();
void set_key_names_source(KeyNamesSource source);

// The modifiers in the platform's order (glyphs: control, option, shift, command; names: the
// control key as Meta, command as Ctrl, then Alt and Shift, as Qt's native menus write them),
// then the key's text (arrows, Tab, Space, Esc, Home, End, the delete glyphs, or the key
// upper-cased). Modifier names count only in lower case; unknown pieces are passed over. Never
// fails: "" gives "".
std::string format_keystroke(std::string_view spec, KeystrokeStyle style = kPlatformKeystrokeStyle);

}  // namespace kbd
