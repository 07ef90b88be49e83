/*
 * Turns whole byte ranges in memory into raw deflate or Zstandard data and computes CRC-32
 * checksums. Both compressors size the output from the library's bound, then cut it to the length
 * produced; library failures come back as error text.
 */
#include "document/zip/compress.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace sound_app::document::zip {

std::uint32_t crc32_of(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  return static_cast<std::uint32_t>(::crc32_z(crc, bytes.data(), bytes.size()));
}

std::expected<std::vector<std::uint8_t>, std::string> deflate_bytes(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  // Negative window bits make zlib leave out its header and trailer, as zip entries require.
  if (::deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::unexpected(std::string("deflate could not start"));
  }
  std::vector<std::uint8_t> out(::deflateBound(&stream, static_cast<uLong>(std::min<std::size_t>(
                                                             bytes.size(), std::numeric_limits<uLong>::max()))));
  // zlib counts in 32-bit pieces: feed and drain in slices below 4 GiB.
  constexpr std::size_t kSlice = std::size_t{1} << 30;
  // A 2.5 GiB input goes in as slices of 1, 1 and 0.5 GiB.
  std::size_t fed = 0;
  std::size_t produced = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (stream.avail_in == 0 && fed < bytes.size()) {
      const std::size_t take = std::min(kSlice, bytes.size() - fed);
      stream.next_in = const_cast<Bytef*>(bytes.data() + fed);
      stream.avail_in = static_cast<uInt>(take);
      fed += take;
    }
    if (produced == out.size()) {
      out.resize(out.size() + out.size() / 2 + 1024);
    }
    const std::size_t room = std::min(kSlice, out.size() - produced);
    stream.next_out = out.data() + produced;
    stream.avail_out = static_cast<uInt>(room);
    // Z_FINISH must wait until the last slice is handed over, since zlib takes no new input after
    // it.
    status = ::deflate(&stream, fed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    produced += room - stream.avail_out;
    // Z_BUF_ERROR only means this call could make no progress, so it does not end the loop.
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      ::deflateEnd(&stream);
      return std::unexpected(fmt::format("deflate failed with code {}", status));
    }
  }
  ::deflateEnd(&stream);
  out.resize(produced);
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> zstd_bytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out(::ZSTD_compressBound(bytes.size()));
  const std::size_t size = ::ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), kZstdLevel);
  // ZSTD_compress returns errors through the size, so it must be tested before serving as a
  // length.
  if (::ZSTD_isError(size)) {
    return std::unexpected(std::string(::ZSTD_getErrorName(size)));
  }
  out.resize(size);
  return out;
}

}  // namespace sound_app::document::zip
