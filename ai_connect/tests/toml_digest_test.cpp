/*
 * Runs toml_digest over pairs of TOML texts, some written differently but meaning the same and
 * some differing in one detail, and compares the two digests of each pair.
 */
#include "ai_connect/toml_digest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sound_app::ai_connect {
namespace {

// toml++'s own equality is the oracle: the digests of two documents are equal exactly when
// the documents are.
TEST(TomlDigest, IsEqualExactlyWhenTheDocumentsAre) {
  // Several unequal pairs would collide if a digest just joined the bytes: a = "bc" and ab = "c"
  // both spell abc, and ["b", "c"] runs together as ["bc"]. Others differ only in type or nesting,
  // such as 1 and 1.0, or {} and [].
  const struct {
    std::string_view one;
    std::string_view other;
    bool equal;
  } cases[] = {
      // The same documents written otherwise.
      {"a = 1\nb = 2", "b = 2 # two\na = 1", true},
      {"[s]\nx = 1\ny = \"t\"", "s = { y = 't', x = 0x1 }", true},
      {"a.b.c = 1", "[a.b]\nc = 1", true},
      {"[[p]]\nn = 1\n[[p]]\nn = 2", "p = [{ n = 1 }, { n = 2 }]", true},
      {"f = nan", "f = -nan", true},
      {"f = -0.0", "f = 0.0", true},
      {"f = 1e3", "f = 1000.0", true},
      {"d = 1979-05-27T07:32:00Z", "d = 1979-05-27T07:32:00+00:00", true},
      {"s = \"\"\"\nline\"\"\"", "s = \"line\"", true},
      // Different documents.
      {"a = 1", "a = 2", false},
      {"a = 1", "a = 1.0", false},
      {"a = 1", "a = \"1\"", false},
      {"a = 1", "b = 1", false},
      {"a = true", "a = false", false},
      {"a = -1", "a = 1", false},
      {"a = 9223372036854775807", "a = -9223372036854775808", false},
      {"a.b = 1", "\"a.b\" = 1", false},
      {"a = \"bc\"", "ab = \"c\"", false},
      {"a = [\"b\", \"c\"]", "a = [\"bc\"]", false},
      {"a = [1, 2]", "a = [2, 1]", false},
      {"a = [[1], 2]", "a = [[1, 2]]", false},
      {"a = [{}]", "a = [[]]", false},
      {"s = {}", "s = []", false},
      {"[s]", "", false},
      {"f = nan", "f = inf", false},
      {"f = 0.1", "f = 0.10000000000000002", false},
      {"d = 1979-05-27", "d = 1979-05-28", false},
      {"t = 07:32:00", "t = 07:32:00.5", false},
      {"d = 1979-05-27T07:32:00", "d = 1979-05-27T07:32:00Z", false},
      {"d = 1979-05-27T07:32:00+01:00", "d = 1979-05-27T07:32:00+02:00", false},
      {"d = 1979-05-27T07:32:00Z", "d = 1979-05-27", false},
  };
  for (const auto& c : cases) {
    const toml::table one = toml::parse(c.one);
    const toml::table other = toml::parse(c.other);
    // Checks the table itself first. A wrong flag stops the test here, so a failure on the next
    // line is always about the digest.
    ASSERT_EQ(one == other, c.equal) << c.one << " | " << c.other;
    EXPECT_EQ(toml_digest(one) == toml_digest(other), c.equal) << c.one << " | " << c.other;
  }
}

}  // namespace
}  // namespace sound_app::ai_connect
