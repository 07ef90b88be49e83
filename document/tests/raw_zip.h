#pragma once

// Builds zip archives byte by byte for reader tests, with every field open to
// change so that each check of the reader can be met by a small fixture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::document::testing {

std::vector<std::uint8_t> bytes_of(std::string_view text);
std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> plain);
std::vector<std::uint8_t> raw_zstd(std::span<const std::uint8_t> plain);
std::uint32_t crc_of(std::span<const std::uint8_t> plain);

struct RawEntry {
  std::string name;
  std::vector<std::uint8_t> data;  // as it lies in the file
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;             // declared uncompressed size
  std::uint64_t compressed_size = 0;  // declared compressed size
  std::uint32_t disk = 0;

  // Differences of the local header from the central one.
  std::optional<std::string> local_name;
  std::optional<std::uint16_t> local_method;
  std::optional<std::uint32_t> local_signature;
  std::uint16_t local_flags = 0;
  std::vector<std::uint8_t> local_extra;
  // The central directory's offset of the local header, when not the true one.
  std::optional<std::uint64_t> offset;
  // Sizes and offset given in a zip64 field of the central header.
  bool zip64 = false;
  std::vector<std::uint8_t> central_extra;  // further extra fields
  std::string comment;

  static RawEntry stored(std::string name, std::span<const std::uint8_t> plain);
  static RawEntry stored(std::string name, std::string_view text) { return stored(std::move(name), bytes_of(text)); }
  static RawEntry deflated(std::string name, std::span<const std::uint8_t> plain);
  static RawEntry zstd(std::string name, std::span<const std::uint8_t> plain);
  // A Zstandard frame whose header asks for a window of 2^log bytes.
  static RawEntry zstd_with_window_log(std::string name, std::span<const std::uint8_t> plain, int log);
  // Zstandard frames one after the other, each compressed on its own: one
  // entry of all their bytes.
  static RawEntry zstd_frames(std::string name, const std::vector<std::vector<std::uint8_t>>& frames);
  // `count` bytes of `filler` after the data, counted in the compressed size.
  RawEntry padded(std::size_t count, std::uint8_t filler = 0) &&;
  // A folder entry: the name ends with "/", no data.
  static RawEntry folder(std::string name) { return stored(std::move(name), std::string_view()); }
};

struct RawZip {
  explicit RawZip(std::vector<RawEntry> entries = {}) : entries(std::move(entries)) {}

  std::vector<RawEntry> entries;
  bool zip64_end = false;      // write the zip64 end record and its locator
  std::optional<std::uint64_t> declared_count;  // the zip64 end record's entry count, when not the true one
  std::uint16_t end_disk = 0;  // the end record's disk number
  std::string comment;

  std::vector<std::uint8_t> build() const;
};

}  // namespace sound_app::document::testing
