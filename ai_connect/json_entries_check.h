#pragma once

// The strict-JSON check of settings files. Files of several MiB are common and nlohmann's SAX
// parser alone takes longer than the main thread may spend on one, so a quick check of ours
// vouches for the texts it is sure of, and every other text is left to nlohmann, which alone
// words the faults.

#include <expected>
#include <string>
#include <string_view>

namespace sound_app::ai_connect {

// Whether `text` is surely one strict JSON value (RFC 8259) that nlohmann's parser accepts too:
// objects and arrays at any depth, strings of well-formed UTF-8 with their escapes, numbers by
// the grammar, the three literals, white space around them and nothing after. False means "not
// sure": a fault, or a form where nlohmann's verdict could differ from the grammar's (escaped
// surrogates, numbers that may not fit a double, a byte order mark, a NUL byte).
bool surely_strict_json(std::string_view text);

// Nothing when `text` is one strict JSON value, else the first fault's kind, line and column as
// nlohmann words them, without the input it quotes ("last read: …"): the settings files hold
// other servers' keys and the description reaches the log.
[[nodiscard]] std::expected<void, std::string> check_strict_json(std::string_view text);

}  // namespace sound_app::ai_connect
