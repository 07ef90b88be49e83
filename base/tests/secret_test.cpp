/*
 * Checks that formatting a Secret prints a placeholder and that reveal() gives the text.
 */
#include "base/secret.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(SecretTest, FormatsRedactedAndRevealsOnlyOnRequest) {
  const Secret token("sk-12345");
  EXPECT_EQ(fmt::format("token {}", token), "token [redacted]");
  // The placeholder has 10 characters, so a width of 12 adds two spaces.
  EXPECT_EQ(fmt::format("{:>12}", token), "  [redacted]");
  EXPECT_EQ(token.reveal(), "sk-12345");
  EXPECT_TRUE(Secret().empty());
}

}  // namespace
}  // namespace base
