#pragma once

// The members of a JSON settings object held for editing: each member's key and the exact text
// of its value, so that a change to one member writes every other member back byte for byte.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::ai_connect {

// One member of a JSON object: its key, decoded, and its value as the exact text it has in the
// file, without the white space around it.
struct JsonEntry {
  std::string key;
  std::string raw;
  bool operator==(const JsonEntry&) const = default;
};

// The members of the object that `text` holds, in file order; a key given more than once keeps
// only its last value, at the place of that last occurrence. Empty or white-space-only text is
// an empty list. Anything that is not one strict JSON object is
// "not valid JSON settings ({})" with the fault's kind, line and column (never the file's text).
[[nodiscard]] std::expected<std::vector<JsonEntry>, std::string> parse_json_entries(std::string_view text);

// The members of the value of the first `mcpServers` member, which must be an object
// ("\"mcpServers\" is not an object"); an empty list without such a member.
[[nodiscard]] std::expected<std::vector<JsonEntry>, std::string> mcp_server_entries(
    const std::vector<JsonEntry>& members);

// Gives the first member named `key` the value `raw`, keeping its place; appends a new member
// when there is none.
void set_json_entry(std::vector<JsonEntry>& members, std::string_view key, std::string raw);

// The object written with its members on lines of their own, indented by indent + 2 spaces, the
// closing brace by `indent`; "{}" for no members. Values are written as they are.
std::string write_json_object(const std::vector<JsonEntry>& members, std::size_t indent);

// The `command` of the server entry `server_name` in Claude Desktop's settings when it is a
// string; nothing without the entry, or when its command is missing or of another type. A text
// that is not a JSON object, or whose `mcpServers` is not an object, is an error.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> claude_entry_command(
    std::string_view text, std::string_view server_name);

// Claude Desktop's settings file with the server entry `server_name` set to run `program` with
// "--mcp", or, without a program, removed. Nothing means no change. An absent file counts as an
// empty one. The new text is read back and must differ from the old only in the entry, else
// "the file could not be edited safely".
[[nodiscard]] std::expected<std::optional<std::string>, std::string> edit_claude_config(
    std::optional<std::string_view> text, std::string_view server_name,
    const std::optional<std::string>& program);

}  // namespace sound_app::ai_connect
