#pragma once

// A parsed TOML document as one canonical text, so that an edit can be checked against the
// original document once the original's tree has gone: two documents give the same digest
// exactly when toml++ finds them equal (keys, types and values; not the layout, whether a table
// is inline, or how a number is written).

#include <toml++/toml.h>

#include <string>

namespace sound_app::ai_connect {

std::string toml_digest(const toml::table& document);

}  // namespace sound_app::ai_connect
