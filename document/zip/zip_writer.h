#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"
#include "base/io_error.h"
#include "document/zip/zip_format.h"

namespace sound_app::document::zip {

// Writes a zip archive entry by entry. Each entry is compressed in memory first,
// so its local header holds the CRC and both sizes and no data descriptor follows.
// Every entry is a regular file of mode 0644 made on Unix, dated 1980-01-01 00:00,
// with no comment and no extra field but zip64. The zip64 records appear only
// where a size, an offset or the entry count does not fit the classic fields, so
// a small archive stays classic. Names holding a byte above 0x7F get the UTF-8 flag.
class ZipWriter {
 public:
  // The tightest packing that the archive's readers accept: an entry larger
  // than `tested_above` bytes whose size is more than `ratio` times its packed
  // size is stored as it is instead, so that the archive stays readable.
  struct PackingLimit {
    std::uint64_t tested_above;
    std::uint64_t ratio;
  };

  explicit ZipWriter(base::ByteSink& sink, std::optional<PackingLimit> packing_limit = std::nullopt)
      : sink_(sink), packing_limit_(packing_limit) {}

  [[nodiscard]] std::expected<void, base::IoError> add(std::string_view name,
                                                       std::span<const std::uint8_t> data, Method method);
  [[nodiscard]] std::expected<void, base::IoError> add(std::string_view name, std::string_view text,
                                                       Method method);

  // Writes the central directory and the end records. Nothing may be added after.
  [[nodiscard]] std::expected<void, base::IoError> finish();

 private:
  struct CentralRecord {
    std::string name;
    Method method;
    std::uint32_t crc;
    std::uint64_t compressed_size;
    std::uint64_t size;
    std::uint64_t offset;
  };

  base::ByteSink& sink_;
  std::optional<PackingLimit> packing_limit_;
  std::vector<CentralRecord> records_;
};

}  // namespace sound_app::document::zip
