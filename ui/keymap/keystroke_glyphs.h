#pragma once

// Keystrokes as a macOS user reads them: "cmd-shift-e" shows as "⇧⌘E".

#include <string>
#include <string_view>

namespace kbd {

// The modifier glyphs in the order control, option, shift, command, then the key's text (arrows,
// "Tab", "Space", "Esc", the delete glyphs, or the key upper-cased). Modifier names count only in
// lower case; unknown pieces are passed over. Never fails: "" gives "".
std::string format_keystroke(std::string_view spec);

}  // namespace kbd
