#pragma once

// The strict-JSON check and the member scan of settings files. Files of several MiB are common
// and nlohmann's SAX parser alone takes longer than the main thread may spend on one, so one
// pass of ours both finds the members and vouches for the texts it is sure of; every other text
// is left to nlohmann, which alone words the faults.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::ai_connect {

// One member of an object as it stands in the text.
struct JsonMemberSpan {
  std::string_view key;    // the key's literal, quotes included
  std::string_view value;  // the value's text, without the white space around it
};

// What one pass over a text found. The members of a top-level object, in file order, are all
// there once the first value was read whole.
struct JsonScan {
  // Whether the text is surely one strict JSON value (RFC 8259) that nlohmann's parser accepts
  // too. False means "not sure": a fault, or a form where nlohmann's verdict could differ from
  // the grammar's (escaped surrogates, numbers that may not fit a double, a byte order mark, a
  // NUL byte).
  bool sure = false;
  // Whether the first value was read to its end.
  bool whole = false;
  std::vector<JsonMemberSpan> members;
};

// One pass over `text`: strings of well-formed UTF-8 with their escapes, numbers by the grammar,
// the three literals, objects and arrays at any depth, white space around them and nothing after.
JsonScan scan_json(std::string_view text);

// The scan of `text` when it is one strict JSON value, else the first fault's kind, line and
// column as nlohmann words them, without the input it quotes ("last read: …"): the settings
// files hold other servers' keys and the description reaches the log. nlohmann also skips a
// byte order mark before the value, which this scan does not: such a text is not read whole.
[[nodiscard]] std::expected<JsonScan, std::string> scan_strict_json(std::string_view text);

}  // namespace sound_app::ai_connect
