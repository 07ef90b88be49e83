#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's preferred interface languages as language tags, most preferred first
// ("de-AT", "zh-Hans-CN", "hu_HU.UTF-8"). Empty when the system gives none.
//
// macOS: the system's preferred languages (CFLocaleCopyPreferredLanguages).
// Elsewhere: the entries of LANGUAGE (a ":"-separated list), then the first non-empty
// of LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> preferred_languages();

}  // namespace platform
