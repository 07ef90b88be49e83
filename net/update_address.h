#pragma once

#include <string_view>

namespace sound_app::net {

// Whether the update check and its files may fetch `address`: "https://" and at least one
// character more, or, with `allow_local_http`, "http://127.0.0.1" followed by ":" or "/" or
// "http://localhost" followed by ":". The prefix is compared byte for byte (a scheme in
// capitals is refused); the address must then parse as a URL without user name or password,
// and a local address must name exactly the host 127.0.0.1 or localhost.
bool is_allowed_update_address(bool allow_local_http, std::string_view address);

}  // namespace sound_app::net
