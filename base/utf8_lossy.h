#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The bytes as UTF-8 text, each maximal invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Whether `bytes` are well-formed UTF-8: no stray or missing continuation bytes,
// overlong forms, surrogates or values above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The length of the run of ASCII bytes that `bytes` begins with, looked at a word at a time.
std::size_t ascii_prefix_length(std::string_view bytes);

}  // namespace base
