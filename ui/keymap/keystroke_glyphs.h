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

// The modifiers in the platform's order (glyphs: control, option, shift, command; names: the
// control key as Meta, command as Ctrl, then Alt and Shift, as Qt's native menus write them),
// then the key's text (arrows, "Tab", "Space", "Esc", the delete glyphs, or the key
// upper-cased). Modifier names count only in lower case; unknown pieces are passed over. Never
// fails: "" gives "".
std::string format_keystroke(std::string_view spec, KeystrokeStyle style = kPlatformKeystrokeStyle);

}  // namespace kbd
