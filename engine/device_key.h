#pragma once

// The form in which the preferences store a chosen audio device: the 64-bit FNV-1a hash of
// the bytes of its identifier text.

#include <cstdint>
#include <string_view>

namespace sound_app::engine {

std::uint64_t device_key(std::string_view device_id);

}  // namespace sound_app::engine
