/*
 * Writes an archive front to back without returning to earlier bytes. `add` compresses an entry in
 * memory first, so that its sizes and checksum are known when the local header goes out, and keeps
 * a record of it; `finish` turns these records into the central directory and the end records.
 * Offsets are taken from the sink's position, and `finish` must come after the last `add`.
 */
#include "document/zip/zip_writer.h"

#include <algorithm>
#include <optional>

#include "document/zip/compress.h"
#include "document/zip/little_endian.h"

namespace sound_app::document::zip {

namespace {

// A DOS date packs years since 1980, month and day as 7, 4 and 5 bits, so 0x21 is year 0, month 1,
// day 1. With a fixed date the headers do not depend on the clock.
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01
constexpr std::uint16_t kDosTime = 0;
// The high byte names the host system; with Unix there, readers take the upper half of the
// external attributes as a file mode.
constexpr std::uint16_t kMadeByUnix = (3u << 8) | 63;
constexpr std::uint32_t kRegularFile0644 = 0100644u << 16;
constexpr std::uint16_t kZip64Version = 45;

// The highest need wins: deflate with zip64 gives 45 instead of 20, while Zstandard keeps its 63.
std::uint16_t version_needed(Method method, bool zip64) {
  std::uint16_t version = 10;
  if (method == Method::Deflate) {
    version = 20;
  } else if (method == Method::Zstd) {
    version = 63;
  }
  return zip64 && version < kZip64Version ? kZip64Version : version;
}

std::uint16_t name_flags(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) > 0x7F) {
      return kFlagUtf8Name;
    }
  }
  return 0;
}

// The marker value counts as overflowing too: a true size of 0xFFFFFFFF in the classic field would
// be read as a pointer to zip64.
bool overflows_32(std::uint64_t value) { return value >= kMax32; }

std::uint32_t field_32(std::uint64_t value) {
  return overflows_32(value) ? kMax32 : static_cast<std::uint32_t>(value);
}

void put_name(std::vector<std::uint8_t>& out, std::string_view name) {
  out.insert(out.end(), name.begin(), name.end());
}

base::IoError writer_error(const std::string& text) {
  return base::IoError::custom(base::IoErrorKind::Other, text);
}

}  // namespace

std::expected<void, base::IoError> ZipWriter::add(std::string_view name, std::string_view text, Method method) {
  return add(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), method);
}

std::expected<void, base::IoError> ZipWriter::add(std::string_view name, std::span<const std::uint8_t> data,
                                                  Method method) {
  if (name.size() > kMax16) {
    return std::unexpected(writer_error("an entry name is longer than 65535 bytes"));
  }
  std::optional<std::vector<std::uint8_t>> packed;
  if (method != Method::Stored) {
    auto compressed = method == Method::Deflate ? deflate_bytes(data) : zstd_bytes(data);
    if (!compressed) {
      return std::unexpected(writer_error(compressed.error()));
    }
    packed = std::move(*compressed);
    // Data that packs too well is stored as it is. The division drops the remainder: 1000 bytes
    // packed to 9 give 111, which exceeds a ratio of 110 but not 111. The maximum with 1 avoids
    // division by zero.
    if (packing_limit_ && data.size() > packing_limit_->tested_above &&
        data.size() / std::max<std::size_t>(packed->size(), 1) > packing_limit_->ratio) {
      packed.reset();
      // Must change along with the data, since the header, the version and the record below are
      // all built from `method`.
      method = Method::Stored;
    }
  }
  const std::span<const std::uint8_t> stored = packed ? std::span<const std::uint8_t>(*packed) : data;

  // The position is taken before anything is written, so it is the local header's offset. The
  // checksum covers the unpacked data.
  CentralRecord record{std::string(name), method, crc32_of(data), stored.size(), data.size(), sink_.position()};
  const bool large = overflows_32(record.size) || overflows_32(record.compressed_size);

  std::vector<std::uint8_t> header;
  header.reserve(kLocalHeaderSize + name.size() + 20);
  put_u32(header, kLocalHeaderSignature);
  // The local header has no offset field, but a large offset still raises the version, so that it
  // agrees with the central header.
  put_u16(header, version_needed(method, large || overflows_32(record.offset)));
  put_u16(header, name_flags(name));
  put_u16(header, static_cast<std::uint16_t>(method));
  put_u16(header, kDosTime);
  put_u16(header, kDosDate);
  put_u32(header, record.crc);
  put_u32(header, large ? kMax32 : record.compressed_size);
  put_u32(header, large ? kMax32 : record.size);
  put_u16(header, name.size());
  // 4 bytes of tag and length plus two 8-byte sizes. Both are written even if just one overflows,
  // hence the shared `large`.
  put_u16(header, large ? 20 : 0);
  put_name(header, name);
  if (large) {
    // The local zip64 field holds both sizes, uncompressed first.
    put_u16(header, kZip64ExtraTag);
    put_u16(header, 16);
    put_u64(header, record.size);
    put_u64(header, record.compressed_size);
  }
  if (auto written = sink_.write(header); !written) {
    return written;
  }
  if (auto written = sink_.write(stored); !written) {
    return written;
  }
  // Recorded after both writes succeeded, so the directory does not list an entry that was cut
  // short.
  records_.push_back(std::move(record));
  return {};
}

std::expected<void, base::IoError> ZipWriter::finish() {
  const std::uint64_t directory_offset = sink_.position();
  std::vector<std::uint8_t> bytes;
  for (const CentralRecord& record : records_) {
    bytes.clear();
    std::vector<std::uint8_t> extra;
    // The central zip64 field holds only the values whose classic field overflows.
    if (overflows_32(record.size)) {
      put_u64(extra, record.size);
    }
    if (overflows_32(record.compressed_size)) {
      put_u64(extra, record.compressed_size);
    }
    if (overflows_32(record.offset)) {
      put_u64(extra, record.offset);
    }
    const bool zip64 = !extra.empty();
    put_u32(bytes, kCentralHeaderSignature);
    put_u16(bytes, kMadeByUnix);
    put_u16(bytes, version_needed(record.method, zip64));
    put_u16(bytes, name_flags(record.name));
    put_u16(bytes, static_cast<std::uint16_t>(record.method));
    put_u16(bytes, kDosTime);
    put_u16(bytes, kDosDate);
    put_u32(bytes, record.crc);
    put_u32(bytes, field_32(record.compressed_size));
    put_u32(bytes, field_32(record.size));
    put_u16(bytes, record.name.size());
    // The 4 covers the tag and length that precede the values.
    put_u16(bytes, zip64 ? extra.size() + 4 : 0);
    put_u16(bytes, 0);  // comment
    put_u16(bytes, 0);  // disk
    put_u16(bytes, 0);  // internal attributes
    put_u32(bytes, kRegularFile0644);
    put_u32(bytes, field_32(record.offset));
    put_name(bytes, record.name);
    if (zip64) {
      put_u16(bytes, kZip64ExtraTag);
      put_u16(bytes, extra.size());
      bytes.insert(bytes.end(), extra.begin(), extra.end());
    }
    if (auto written = sink_.write(bytes); !written) {
      return written;
    }
  }
  const std::uint64_t directory_size = sink_.position() - directory_offset;
  const std::uint64_t count = records_.size();
  const bool zip64 = count >= kMax16 || overflows_32(directory_size) || overflows_32(directory_offset);

  bytes.clear();
  if (zip64) {
    const std::uint64_t zip64_end_offset = sink_.position();
    put_u32(bytes, kZip64EndSignature);
    // The record's size field leaves out the signature and itself, 4 + 8 bytes, so it holds 44.
    put_u64(bytes, kZip64EndSize - 12);
    put_u16(bytes, kMadeByUnix);
    put_u16(bytes, kZip64Version);
    put_u32(bytes, 0);  // this disk
    put_u32(bytes, 0);  // disk of the directory
    put_u64(bytes, count);
    put_u64(bytes, count);
    put_u64(bytes, directory_size);
    put_u64(bytes, directory_offset);
    put_u32(bytes, kZip64LocatorSignature);
    put_u32(bytes, 0);
    put_u64(bytes, zip64_end_offset);
    put_u32(bytes, 1);  // disks in all
  }
  // A count of 70000 is written as 0xFFFF, which sends readers to the zip64 record; the classic
  // record is written in either case.
  const std::uint16_t classic_count = count >= kMax16 ? kMax16 : static_cast<std::uint16_t>(count);
  put_u32(bytes, kEndSignature);
  put_u16(bytes, 0);
  put_u16(bytes, 0);
  put_u16(bytes, classic_count);
  put_u16(bytes, classic_count);
  put_u32(bytes, field_32(directory_size));
  put_u32(bytes, field_32(directory_offset));
  put_u16(bytes, 0);  // comment
  return sink_.write(bytes);
}

}  // namespace sound_app::document::zip
