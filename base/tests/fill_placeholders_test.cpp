#include "base/fill_placeholders.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(FillPlaceholders, Cases) {
  struct Case {
    std::string filled;
    std::string expected;
  };
  const Case cases[] = {
      {fill_placeholders("Step {current} of {total}", {{"current", "2"}, {"total", "5"}}), "Step 2 of 5"},
      {fill_placeholders("Also called: {name}", {{"other", "x"}}), "Also called: {name}"},
      {fill_placeholders("{n} and {n}", {{"n", "7"}}), "7 and 7"},
      {fill_placeholders("{{n}}", {{"n", "7"}}), "{7}"},
      {fill_placeholders("{N}", {{"n", "7"}}), "{N}"},
      // Later pairs fill placeholders that earlier values brought in, never the reverse.
      {fill_placeholders("{a}", {{"a", "{b}"}, {"b", "x"}}), "x"},
      {fill_placeholders("{a}", {{"b", "x"}, {"a", "{b}"}}), "{b}"},
      // A value holding its own placeholder is not filled again.
      {fill_placeholders("{a}-{a}", {{"a", "<{a}>"}}), "<{a}>-<{a}>"},
      {fill_placeholders("", {{"a", "x"}}), ""},
  };
  for (const auto& [filled, expected] : cases) {
    EXPECT_EQ(filled, expected);
  }
}

}  // namespace
}  // namespace ui
