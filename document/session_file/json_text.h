#pragma once

#include <expected>
#include <string>

#include "base/json/value.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

// The JSON text of session files and journals. Members keep their order;
// strings escape \" \\ \b \f \n \r \t and other control characters as \u00xx
// and carry every other character as its UTF-8 bytes; floating-point numbers
// take the shortest digits that read back to the same value (whole ones end in
// ".0" so they stay floats; 1e+16 and 1e-05 are scientific); NaN and the
// infinities become null.
//
// Compact: no white space. Indented: two spaces per level, one member or
// element per line, ": " after keys, "{}" and "[]" when empty, no final line break.
// A string that is not valid UTF-8 fails with the JSON writer's message.
[[nodiscard]] std::expected<void, std::string> append_json(const base::json::Value& value, std::string& out,
                                                           bool indented);

// The compact text, or Damaged "not writable as JSON: {}".
[[nodiscard]] std::expected<std::string, ProjectFileError> json_to_string(const base::json::Value& value);

}  // namespace sound_app::document
