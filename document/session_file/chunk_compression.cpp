/*
 * Chooses the packing of a chunk from its kind and length alone, without looking at its bytes.
 */
#include "document/session_file/chunk_compression.h"

#include <algorithm>
#include <array>

namespace sound_app::document {

namespace {
constexpr std::array<std::string_view, 20> kCompressedKinds = {
    "png", "jpg", "gif", "ogg", "mp3", "m4a", "aac", "mp4",  "mov",  "zst",
    "lz4", "zip", "jpeg", "webp", "avif", "heic", "flac", "opus", "woff", "woff2"};
constexpr std::uint64_t kSmallestPacked = 256;
}  // namespace

zip::Method chunk_compression(std::string_view kind, std::uint64_t length) {
  // The kind must match exactly, case included. For a kind not in the list, 255 bytes are stored
  // and 256 are compressed.
  if (std::find(kCompressedKinds.begin(), kCompressedKinds.end(), kind) != kCompressedKinds.end() ||
      length < kSmallestPacked) {
    return zip::Method::Stored;
  }
  return zip::Method::Zstd;
}

}  // namespace sound_app::document
