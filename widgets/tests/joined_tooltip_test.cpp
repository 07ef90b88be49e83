/*
 * Checks that joined_tooltip_text puts the lead, a full stop and a space before the detail when
 * asked to join, and otherwise gives the detail alone.
 */
#include "widgets/joined_tooltip.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

TEST(JoinedTooltip, JoinsTheLeadOnlyWhenAsked) {
  struct Case {
    std::string lead;
    std::string detail;
    bool join;
    std::string text;
  };
  // The separator follows the flag, not the detail: joining an empty detail still leaves ". " at
  // the end.
  for (const Case& c : {Case{"AI Connect is on", "Claude is connected", true, "AI Connect is on. Claude is connected"},
                        Case{"AI Connect is on", "Claude is connected", false, "Claude is connected"},
                        Case{"AI Connect is on", "", true, "AI Connect is on. "},
                        Case{"", "Off", false, "Off"}}) {
    EXPECT_EQ(joined_tooltip_text(c.lead, c.detail, c.join), c.text);
  }
}

}  // namespace
}  // namespace shell
