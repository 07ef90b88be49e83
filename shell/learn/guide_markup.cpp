/*
 * Turns marked-up guide text into plain text in one forward pass, noting where labels and
 * shortcuts land in the output. Each turn of the loop either consumes a whole markup item or
 * copies one character, so the position always moves forward.
 */
#include "shell/learn/guide_markup.h"

#include "ui/keymap/keystroke_glyphs.h"

namespace shell::learn {

namespace {

constexpr std::string_view kNarrowNoBreakSpace = "\u202F";
constexpr std::string_view kKeyOpening = "{key:";
constexpr std::string_view kAppPlaceholder = "{app}";

// The byte length of the UTF-8 character that starts with `lead`; a stray byte counts as one.
std::size_t char_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

ExpandedGuideText expand_guide_markup(std::string_view text, std::string_view app_name) {
  ExpandedGuideText out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    if (rest.front() == '[') {
      if (const std::size_t close = rest.find(']', 1); close != std::string_view::npos) {
        // Offsets count bytes of the output, not the input: "Press [Cut]" becomes "Press Cut" with
        // the label span from 6 to 9.
        const std::size_t start = out.text.size();
        out.text += rest.substr(1, close - 1);
        out.spans.push_back({start, out.text.size(), GuideSpanKind::Label});
        at += close + 1;
        continue;
      }
    } else if (rest.starts_with(kKeyOpening)) {
      if (const std::size_t close = rest.find('}', kKeyOpening.size()); close != std::string_view::npos) {
        const std::size_t start = out.text.size();
        out.text += kNarrowNoBreakSpace;
        out.text += kbd::format_keystroke(rest.substr(kKeyOpening.size(), close - kKeyOpening.size()));
        out.text += kNarrowNoBreakSpace;
        out.spans.push_back({start, out.text.size(), GuideSpanKind::Key});
        at += close + 1;
        continue;
      }
    } else if (rest.starts_with(kAppPlaceholder)) {
      out.text += app_name;
      at += kAppPlaceholder.size();
      continue;
    }
    // An unclosed "[" or "{key:" falls through to here and is copied as text. The minimum covers a
    // character cut short by the end of the input.
    const std::size_t length = std::min(char_length(static_cast<unsigned char>(rest.front())), rest.size());
    out.text += rest.substr(0, length);
    at += length;
  }
  return out;
}

}  // namespace shell::learn
