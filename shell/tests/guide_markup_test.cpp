/*
 * Checks the expansion of guide markup into plain text and spans. One table pairs each marked-up
 * text with both expected results, and a single loop expands it with a fixed application name.
 * Unclosed or unknown markup must come through unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/learn/guide_markup.h"
#include "ui/keymap/keystroke_glyphs.h"

namespace shell::learn {
namespace {

// Three bytes in UTF-8, which matters because spans count bytes.
constexpr std::string_view kNarrow = "\u202F";
using enum GuideSpanKind;

TEST(GuideMarkup, ExpandsLabelsKeysAndTheAppName) {
  const std::string keys = std::string(kNarrow) + kbd::format_keystroke("secondary-shift-e") + std::string(kNarrow);
  const std::string space = std::string(kNarrow) + kbd::format_keystroke("space") + std::string(kNarrow);
  struct Row {
    std::string text;
    std::string plain;
    std::vector<GuideSpan> spans;
  };
  const std::string export_plain = "Click Export at the top right, or press " + keys + ".";
  // Spans run from the first byte to one past the last. In "ő — ș" the bytes are 2+1+3+1, so the
  // label covers 7 to 9. Markup inside a label stays literal.
  const std::vector<Row> rows = {
      {"Click [Export] at the top right, or press {key:secondary-shift-e}.", export_plain,
       {{6, 12, Label}, {40, 40 + keys.size(), Key}}},
      {"{app} keeps your work", "Orvandel keeps your work", {}},
      {"{app}", "Orvandel", {}},
      {"a {app", "a {app", {}},
      {"{APP} {apple} {name}", "{APP} {apple} {name}", {}},
      {"a [b", "a [b", {}},
      {"{key:space", "{key:space", {}},
      {"[Press {key:space}]", "Press {key:space}", {{0, 17, Label}}},
      {"x[]y", "xy", {{1, 1, Label}}},
      {"plain text", "plain text", {}},
      {"ő — [ș] {key:space}", "ő — ș " + space, {{7, 9, Label}, {10, 10 + space.size(), Key}}},
      {"{key:}", std::string(kNarrow) + std::string(kNarrow), {{0, 2 * kNarrow.size(), Key}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const ExpandedGuideText expanded = expand_guide_markup(row.text, "Orvandel");
    EXPECT_EQ(expanded.text, row.plain);
    EXPECT_EQ(expanded.spans, row.spans);
  }
}

}  // namespace
}  // namespace shell::learn
