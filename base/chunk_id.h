#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>

#include "base/blake3.h"
#include "base/hex_text.h"

namespace base {

// The content identifier of one chunk of a session file or an autosave
// journal: the plain BLAKE3 hash of the chunk's bytes.
struct ChunkId {
  Blake3Digest bytes{};

  static ChunkId of(std::span<const std::uint8_t> content) { return {blake3_hash(content)}; }

  auto operator<=>(const ChunkId&) const = default;
};

// The 64 lower-case hexadecimal digits of the id, two per byte in byte order.
inline std::string chunk_id_text(const ChunkId& id) { return lower_hex_text(id.bytes); }

}  // namespace base

// Writes the id's 64 digits and nothing else: width, fill and alignment that a
// format string asks for are ignored, so names built from ids never change.
template <>
struct fmt::formatter<base::ChunkId> {
  constexpr auto parse(format_parse_context& ctx) {
    auto it = ctx.begin();
    while (it != ctx.end() && *it != '}') {
      ++it;
    }
    return it;
  }
  auto format(const base::ChunkId& id, format_context& ctx) const {
    const std::string text = base::chunk_id_text(id);
    return std::copy(text.begin(), text.end(), ctx.out());
  }
};

template <>
struct std::hash<base::ChunkId> {
  std::size_t operator()(const base::ChunkId& id) const noexcept {
    std::size_t value;  // the bytes are already a uniform hash
    std::memcpy(&value, id.bytes.data(), sizeof value);
    return value;
  }
};
