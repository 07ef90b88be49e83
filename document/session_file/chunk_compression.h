#pragma once

#include <cstdint>
#include <string_view>

#include "document/zip/zip_format.h"

namespace sound_app::document {

// How a chunk is packed in a session file: stored when its kind is compressed
// already ("png", "flac", …) or it is under 256 bytes, else Zstandard at level 3.
zip::Method chunk_compression(std::string_view kind, std::uint64_t length);

}  // namespace sound_app::document
