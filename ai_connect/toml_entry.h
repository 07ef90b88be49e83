#pragma once

// The server entry in Codex's TOML settings: where it stands in the text, and the text with it
// set or removed, spliced so that every byte outside the entry stays as it was.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::ai_connect {

// The bytes [begin, end) of a text.
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const TextSpan&) const = default;
};

// A change to the text: the bytes [begin, end) of the original (a byte-order mark counted)
// replaced by `text`; begin == end inserts.
struct TextSplice {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string text;
  bool operator==(const TextSplice&) const = default;
};

struct CodexEdit {
  std::string text;
  // In order; the result is the original with these applied and any byte-order mark left out.
  std::vector<TextSplice> splices;
};

// The spans of the original text that hold the entry `server_name` of `mcp_servers`: its
// sections and their sub-tables, its dotted-key lines, or its inline table. Empty without one.
[[nodiscard]] std::expected<std::vector<TextSpan>, std::string> codex_entry_spans(std::string_view text,
                                                                                  std::string_view server_name);

// Codex's settings with the entry set to run `program` with "--mcp" and a tool timeout of 900 s,
// or, without a program, removed; nothing means no change. An absent file counts as empty. The
// result is read back and must equal the original document except the entry, else
// "the file could not be edited safely".
[[nodiscard]] std::expected<std::optional<CodexEdit>, std::string> edit_codex_config_spliced(
    std::optional<std::string_view> text, std::string_view server_name, const std::optional<std::string>& program);

[[nodiscard]] std::expected<std::optional<std::string>, std::string> edit_codex_config(
    std::optional<std::string_view> text, std::string_view server_name, const std::optional<std::string>& program);

// The `command` of the entry when it is a string; nothing when `mcp_servers` is no table, or a
// key is missing, or the command is of another type. A text that does not parse is an error.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> codex_entry_command(
    std::string_view text, std::string_view server_name);

}  // namespace sound_app::ai_connect
