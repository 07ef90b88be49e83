#pragma once

// The inline markup of guide texts: "[Label]" names a control, "{key:secondary-o}" a keyboard
// shortcut and "{app}" the application. Expanding gives the plain text and where the labels and
// shortcuts ended up, for the reader to style and the search to ignore.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell::learn {

enum class GuideSpanKind : std::uint8_t { Label = 0, Key = 1 };

// Byte offsets into the plain text, on character boundaries.
struct GuideSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  GuideSpanKind kind = GuideSpanKind::Label;
  bool operator==(const GuideSpan&) const = default;
};

struct ExpandedGuideText {
  std::string text;
  std::vector<GuideSpan> spans;  // in the order they occur
};

// Left to right, without nesting or escapes: a label's text stands as written (markup in it is not
// expanded); a shortcut becomes its keystroke glyphs between two narrow no-break spaces, all of
// it one span; "{app}" becomes `app_name`. An unclosed "[" or "{key:" and any other brace are
// ordinary text.
ExpandedGuideText expand_guide_markup(std::string_view text, std::string_view app_name);

}  // namespace shell::learn
