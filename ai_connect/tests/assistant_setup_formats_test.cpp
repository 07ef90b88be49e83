// The JSON and TOML sides of the installer: member lists, the written layout, and fault texts
// that never quote the settings files, which hold other servers' keys.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ai_connect/json_entries.h"
#include "ai_connect/toml_entry.h"
#include "ai_connect/toml_entry_text.h"

namespace sound_app::ai_connect {
namespace {

constexpr std::string_view kServer = "zorvik-sound";

TEST(JsonEntriesTest, KeysAreDecodedAndTheLastOfTwinsKept) {
  const auto members = parse_json_entries(" {\"mcp\\u0053ervers\" : {\"a\": [1, {\"b\": \"}\"}]},\n"
                                          "\"x\":\"\\\"q\\\"\", \"y\": [\"\\\\\", \"]\"], \"mcpServers\":\ttrue }\n");
  ASSERT_TRUE(members.has_value()) << members.error();
  EXPECT_EQ(*members, (std::vector<JsonEntry>{
                          {"x", "\"\\\"q\\\"\""}, {"y", "[\"\\\\\", \"]\"]"}, {"mcpServers", "true"}}));
  // Text of nothing but white space is an empty list of members, not a fault, so a blank settings
  // file can still be set up.
  EXPECT_EQ(parse_json_entries(" \r\n\t"), std::vector<JsonEntry>{});
  // The twin that was kept has the value true, so the lookup must fail here and not fall back to
  // the object under the dropped key.
  EXPECT_EQ(mcp_server_entries(*members), std::unexpected(std::string("\"mcpServers\" is not an object")));
}

TEST(JsonEntriesTest, WritesOneMemberAndTheEntryOnLinesOfTheirOwn) {
  // The one-line object is laid out anew with two spaces a level, but the value of "theme" is
  // copied as it stood.
  const auto written = edit_claude_config("{\"theme\": \"dark\"}", kServer, std::string("/opt/orvandel"));
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(*written, std::optional<std::string>("{\n"
                                                 "  \"theme\": \"dark\",\n"
                                                 "  \"mcpServers\": {\n"
                                                 "    \"zorvik-sound\": {\"command\":\"/opt/orvandel\",\"args\":[\"--mcp\"]}\n"
                                                 "  }\n"
                                                 "}\n"));
  // With no members there are no lines to indent, so the 4 has no effect.
  EXPECT_EQ(write_json_object({}, 4), "{}");
}

// Columns count characters: bytes on lines of ASCII, whole UTF-8 sequences on the others.
TEST(AssistantSetupFormatsTest, LineIndexTurnsPlacesIntoOffsets) {
  const std::string text = "ab\ncaf\xC3\xA9 x\n\xE2\x82\xAC\nlast";
  const LineIndex lines(text);
  struct Case {
    toml::source_index line;
    toml::source_index column;
    std::optional<std::size_t> offset;
  };
  const std::vector<Case> cases = {
      {1, 1, 0},  {1, 3, 2},  {1, 4, std::nullopt},  {2, 1, 3},  {2, 4, 6},  {2, 5, 8},  {2, 7, 10},
      {2, 8, std::nullopt}, {3, 1, 11}, {3, 2, 14}, {3, 3, std::nullopt}, {4, 5, 19}, {4, 6, std::nullopt},
      {5, 1, std::nullopt}, {0, 1, std::nullopt}, {1, 0, std::nullopt},
  };
  for (const auto& [line, column, offset] : cases) {
    EXPECT_EQ(lines.offset({line, column}), offset) << line << ":" << column;
  }
}

TEST(AssistantSetupFormatsTest, ProgramsThatAreNoUtf8AreWrittenWithReplacements) {
  // The single byte E9 is no whole UTF-8 sequence, and each writer must put U+FFFD, the bytes EF
  // BF BD, in its place. With no existing text both edits still produce a whole file.
  const std::string program = "/opt/caf\xE9/orvandel";
  const auto json = edit_claude_config(std::nullopt, kServer, program);
  ASSERT_TRUE(json.has_value() && json->has_value());
  EXPECT_NE((*json)->find("/opt/caf\xEF\xBF\xBD/orvandel"), std::string::npos) << **json;
  const auto toml = edit_codex_config(std::nullopt, kServer, program);
  ASSERT_TRUE(toml.has_value() && toml->has_value());
  EXPECT_NE((*toml)->find("command = \"/opt/caf\xEF\xBF\xBD/orvandel\""), std::string::npos) << **toml;
}

TEST(AssistantSetupFormatsTest, FaultTextsKeepTheirPlaceButNotTheFilesText) {
  struct Case {
    bool codex;
    std::string text;
    std::string place;
  };
  // Each text holds SECRET at or near its fault, where a parser's message would tend to quote it.
  // In the first, the string closes at column 19 and the stray word starts at 21. A raw line break
  // inside a JSON string is counted as column 0 of the next line.
  const std::vector<Case> cases = {
      {false, "{\"key\": \"sk-SECRET\" SECRET}", "line 1, column 21"},
      {false, "{\"key\": tSECRET}", "line 1, column 10"},
      {false, "{\"key\": \"sk-SECRET\n\"}", "line 2, column 0"},
      {false, "{\"a\": 1}\nSECRET", "line 2, column 1"},
      {true, "key = \"sk-SECRET\" SECRET\n", "line 1"},
      {true, "key = SECRET\n", "line 1"},
      {true, "[mcp_servers.SECRET\n", "line 1"},
      {true, "key = 1\nkey = 'SECRET'\n", "line 2"},
  };
  for (const Case& c : cases) {
    // Removal is asked for, though no text has the entry: the file must be parsed before "nothing
    // to remove" can be said.
    const auto edited = c.codex ? edit_codex_config(c.text, kServer, std::nullopt)
                                : edit_claude_config(c.text, kServer, std::nullopt);
    ASSERT_FALSE(edited.has_value()) << c.text;
    EXPECT_EQ(edited.error().find("SECRET"), std::string::npos) << edited.error();
    EXPECT_NE(edited.error().find(c.place), std::string::npos) << edited.error();
    EXPECT_TRUE(edited.error().starts_with(c.codex ? "not valid TOML settings (" : "not valid JSON settings ("))
        << edited.error();
  }
}

TEST(TomlEntryTest, FindsEveryFormOfTheEntry) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> spans;
  };
  // A section's span stops before the blank line and leaves out the comment above its sub-table,
  // but a comment on the entry's own line goes with it. In an inline table the span takes one
  // comma, the one before the entry, or the one after it when the entry comes first, so cutting it
  // leaves a valid list.
  const std::vector<Case> cases = {
      {"section with a later sub-table",
       "[mcp_servers.zorvik-sound]\ncommand = \"a\"\n\n[x]\ny = 1\n# env\n[mcp_servers.zorvik-sound.env]\nK = \"v\"\n",
       {"[mcp_servers.zorvik-sound]\ncommand = \"a\"\n", "[mcp_servers.zorvik-sound.env]\nK = \"v\"\n"}},
      {"quoted section", "[mcp_servers.'zorvik-sound']\ncommand = \"a\"\n",
       {"[mcp_servers.'zorvik-sound']\ncommand = \"a\"\n"}},
      {"dotted keys", "[mcp_servers]\nzorvik-sound.command = \"a\"\nb = 1\n\"zorvik-sound\".args = []\n",
       {"zorvik-sound.command = \"a\"\n", "\"zorvik-sound\".args = []\n"}},
      {"inline table", "[mcp_servers]\nzorvik-sound = { command = \"a\" } # ours\n",
       {"zorvik-sound = { command = \"a\" } # ours\n"}},
      {"member of inline servers", "mcp_servers = { a = 1, zorvik-sound = { command = \"a\" } }\n",
       {", zorvik-sound = { command = \"a\" }"}},
      {"first member of inline servers", "mcp_servers = { zorvik-sound = {}, a = 1 }\n", {"zorvik-sound = {}, "}},
      {"absent", "[mcp_servers.other]\ncommand = \"a\"\n", {}},
  };
  for (const Case& c : cases) {
    const auto spans = codex_entry_spans(c.text, kServer);
    ASSERT_TRUE(spans.has_value()) << c.name << ": " << spans.error();
    std::vector<std::string> texts;
    for (const TextSpan& span : *spans) {
      // Spans are byte offsets with the end excluded, so the length is end minus begin.
      texts.push_back(c.text.substr(span.begin, span.end - span.begin));
    }
    EXPECT_EQ(texts, c.spans) << c.name;
  }
}

}  // namespace
}  // namespace sound_app::ai_connect
