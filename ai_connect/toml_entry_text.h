#pragma once

// The text side of editing TOML: byte offsets of the parser's line-and-column places, the line
// ending a file uses, and keys and strings written as TOML.

#include <toml++/toml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::ai_connect {

// The start of every line of a text, to turn the parser's places (lines from 1, columns from 1
// in characters) into byte offsets.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text);

  // The byte offset of a place; nothing when the place lies outside the text or inside a
  // character.
  std::optional<std::size_t> offset(const toml::source_position& place) const;
  // The start of the line that holds the byte at `at`.
  std::size_t line_start_of(std::size_t at) const;
  // The start of the line after the one that holds the byte at `at`, or the text's end.
  std::size_t next_line_start(std::size_t at) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
  // Per line, whether it is all ASCII, so that its columns are bytes.
  std::vector<bool> ascii_;
};

// "\r\n" when the text's first line ends so, else "\n".
std::string line_ending_of(std::string_view text);

// A key as TOML writes it: bare when it may be, else a basic string.
std::string toml_key(std::string_view key);

// A TOML basic string ("…") holding the UTF-8 text, with quotes, backslashes and control
// characters escaped.
std::string toml_basic_string(std::string_view text);

// The parser's description of a fault without the characters it quotes from the file, with its
// place: "{kind} at line {}, column {}".
std::string describe_toml_fault(std::string_view description, std::size_t line, std::size_t column);

}  // namespace sound_app::ai_connect
