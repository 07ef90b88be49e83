// The one-pass scan against nlohmann's own verdict: a text the scan vouches for must be one
// nlohmann accepts, the whole check must accept exactly what nlohmann does, and an accepted
// object must be read whole, since its members are taken from the scan.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ai_connect/json_entries.h"
#include "ai_connect/json_entries_check.h"

namespace sound_app::ai_connect {
namespace {

using namespace std::string_literals;

bool nlohmann_accepts(std::string_view text) { return nlohmann::json::accept(text); }

void expect_same_verdict(std::string_view text) {
  const bool accepted = nlohmann_accepts(text);
  const JsonScan scan = scan_json(text);
  if (scan.sure) {
    EXPECT_TRUE(accepted) << "vouched for a text nlohmann refuses: " << text;
  }
  EXPECT_EQ(scan_strict_json(text).has_value(), accepted) << text;
  const std::size_t start = text.find_first_not_of(" \t\n\r");
  if (accepted && start != std::string_view::npos && text[start] == '{') {
    EXPECT_TRUE(scan.whole) << "an accepted object not read whole: " << text;
  }
}

struct Case {
  std::string text;
  // Whether the quick check must vouch for it by itself.
  bool sure;
};

std::string nested(std::size_t depth, std::string_view inner = "") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(JsonEntriesCheckTest, VouchesOnlyForWhatNlohmannAccepts) {
  const std::vector<Case> cases = {
      // The grammar's forms, which the quick check settles by itself.
      {"{}", true},
      {" [ ] ", true},
      {"{\"a\": [1, -0, 0.5, 1e5, 1E+5, -1.25e-3, 10, true, false, null, \"x\"], \"b\": {}}", true},
      {"\r\n\t{\"a\"\t:\n{\"b\" : [ [ ] , { } ]}}\r\n", true},
      {R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u0000\uFFFF")", true},
      {"\"caf\xC3\xA9 \xF0\x9F\x8E\xB5 \x7F\"", true},
      {"0", true},
      {"-0.0e-0", true},
      {"true", true},
      {"null", true},
      {"\"\"", true},
      {"123456789012345678901234567890", true},  // beyond 64 bits, still a double
      {"1e-400", true},                          // below a double's range: zero
      {"1e299", true},
      {nested(100'000), true},
      {nested(100'000, "{\"a\": \"b\"}"), true},
      // Accepted by nlohmann, but left to it.
      {R"("\uD83C\uDFB5")", false},  // an escaped surrogate pair
      {"1e300", false},
      {"1e00001", false},
      {"\xEF\xBB\xBF{}", false},  // a byte order mark
      {"{}\0 anything"s, false},  // nlohmann stops at a NUL byte
      // Faults.
      {"", false},
      {" \n", false},
      {"{", false},
      {"}", false},
      {"[1,]", false},
      {"[,1]", false},
      {"[1,,2]", false},
      {"[1 2]", false},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"{\"a\":1 \"b\":2}", false},
      {"{a:1}", false},
      {"{1:1}", false},
      {"[\"a\":1]", false},
      {"{\"a\"}", false},
      {"01", false},
      {"-01", false},
      {"-", false},
      {"+1", false},
      {"--1", false},
      {"1.", false},
      {".5", false},
      {"1.e5", false},
      {"1e", false},
      {"1e+", false},
      {"1e-", false},
      {"1.5.2", false},
      {"1e400", false},                   // overflows a double
      {"1" + std::string(400, '0'), false},  // so does this integer
      {"NaN", false},
      {"Infinity", false},
      {"tru", false},
      {"truex", false},
      {"nul", false},
      {"True", false},
      {"\"abc", false},
      {"\"\\", false},
      {R"("\x")", false},
      {R"("\u12G4")", false},
      {R"("\u123")", false},
      {"\"a\nb\"", false},
      {"\"\t\"", false},
      {"\"\x01\"", false},
      {"\"\0\""s, false},
      {R"("\uDC00")", false},         // a low surrogate alone
      {R"("\uD800")", false},         // a high surrogate alone
      {R"("\uD800\u0041")", false},   // a high surrogate with no low one
      {"\"caf\xE9\"", false},         // not UTF-8
      {"\"\xED\xA0\x80\"", false},    // an encoded surrogate
      {"\"\xC0\xAF\"", false},        // an overlong form
      {"\"\xE2\x82\"", false},        // cut short
      {"\x80", false},
      {"{} x", false},
      {"{}{}", false},
      {"[] ,", false},
      {"// note\n{}", false},
      {"{\"a\": 1 /* note */}", false},
      {",", false},
      {nested(100'000).substr(1), false},
      {nested(100'000) + "]", false},
  };
  for (const auto& [text, sure] : cases) {
    expect_same_verdict(text);
    EXPECT_EQ(scan_json(text).sure, sure) << text;
  }
}

// Strings are looked at eight bytes at a time: every kind of byte that ends a plain run gives
// the same verdict at every place in and across those words.
TEST(JsonEntriesCheckTest, StringsGiveTheSameVerdictAtEveryPlace) {
  const std::vector<std::string> stops = {"\\n", "\\u00e9", "\x01", "\x1F", "\xC3\xA9", "\xE9", "\"", "\\q", " "};
  for (const std::string& stop : stops) {
    for (std::size_t before = 0; before <= 17; ++before) {
      const std::string text = "[\"" + std::string(before, 'a') + stop + std::string(9, 'b') + "\"]";
      expect_same_verdict(text);
    }
  }
}

// Every single-byte change and deletion of a settings text: the verdicts stay nlohmann's.
TEST(JsonEntriesCheckTest, EverySmallDamageGivesNlohmannsVerdict) {
  const std::string seed =
      "{\n  \"mcpServers\": {\n    \"a-b\": {\"command\": \"npx\", \"args\": [\"-y\", \"x\\\"y\"],\n"
      "      \"env\": {\"KEY\": \"sk-\\u00e9\"}, \"n\": [-1.5e3, 0, true, null]}\n  },\n  \"theme\": \"dark\"\n}\n";
  ASSERT_TRUE(scan_json(seed).sure);
  const std::string replacements = "\"\\{}[],: 0-e.u\x01\x80\xC3"s + '\0';
  for (std::size_t at = 0; at < seed.size(); ++at) {
    for (const char c : replacements) {
      std::string changed = seed;
      changed[at] = c;
      expect_same_verdict(changed);
    }
    std::string shorter = seed;
    shorter.erase(at, 1);
    expect_same_verdict(shorter);
  }
}

// Forms left to nlohmann are read as well as the others once it accepts them.
TEST(JsonEntriesCheckTest, MembersOfTextsLeftToNlohmann) {
  const auto members = parse_json_entries(R"({"\uD83C\uDFB5": 1e300, "b": ["\uD83C\uDFB5", 1e00001]})" + "\0 x"s);
  ASSERT_TRUE(members.has_value()) << members.error();
  EXPECT_EQ(*members, (std::vector<JsonEntry>{{"\xF0\x9F\x8E\xB5", "1e300"},
                                               {"b", R"(["\uD83C\uDFB5", 1e00001])"}}));
  EXPECT_EQ(parse_json_entries("\xEF\xBB\xBF{}"),
            std::unexpected(std::string("not valid JSON settings (the top level is not an object at line 1, column 1)")));
}

TEST(JsonEntriesCheckTest, DeeplyNestedValuesAreReadWhole) {
  const std::string value = nested(100'000, "{\"a\": \"]\"}");
  const auto members = parse_json_entries("{\"deep\": " + value + ", \"theme\": \"dark\"}");
  ASSERT_TRUE(members.has_value()) << members.error();
  EXPECT_EQ(*members, (std::vector<JsonEntry>{{"deep", value}, {"theme", "\"dark\""}}));
}

}  // namespace
}  // namespace sound_app::ai_connect
