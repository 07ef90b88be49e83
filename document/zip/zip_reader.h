#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/io_error.h"
#include "document/zip/buffered_reader.h"

namespace sound_app::document::zip {

// One entry as the central directory declares it (zip64 values applied).
struct ZipEntry {
  std::string name;
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_header_offset = 0;
};

// Why an archive's directory could not be read.
struct ZipOpenError {
  enum class Kind { NotAnArchive, Damaged, Io, TooManyEntries };
  Kind kind;
  std::string message;
  std::optional<base::IoError> io;  // for Kind::Io
  std::uint64_t entry_count = 0;    // for Kind::TooManyEntries
};

// A refusal of one entry's header or data, as a short sentence, or the memory
// its bytes need could not be had.
struct ZipError {
  std::string message;
  bool out_of_memory = false;
};

// Where an entry's compressed data lies in the file.
struct DataSpan {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// What unpacking gave: the bytes written, and whether the data went on past them.
struct Unpacked {
  std::uint64_t size = 0;
  bool longer = false;
};

// Reads a zip archive: the directory first, then each entry's local header and
// data on request. Only stored, deflate and Zstandard entries are read; extra
// fields other than zip64 and all comments are skipped. An entry whose data
// leaves the file or reaches into another entry's space is refused, which stops
// archives that unpack overlapping data many times over.
class ZipReader {
 public:
  // Reads the directory; an archive that declares more than `max_entries`
  // entries is refused before any of them is read.
  [[nodiscard]] static std::expected<ZipReader, ZipOpenError> open(base::File file,
                                                                   std::uint64_t max_entries);

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // Reads and checks the local header of entry `index`.
  [[nodiscard]] std::expected<DataSpan, ZipError> locate(std::size_t index);

  // Unpacks the entry's data into `out`, which grows as the data unpacks and
  // never past `limit` bytes, so that its memory is bounded by what the data
  // really holds. Unpacking stops as soon as one byte more than `limit`
  // appears (`longer`); otherwise the data's CRC-32 is checked at its end. A
  // compressed stream must use the entry's data up: bytes after its end are
  // refused. Concatenated Zstandard frames are read as one stream.
  [[nodiscard]] std::expected<Unpacked, ZipError> unpack(std::size_t index, DataSpan data, std::uint64_t limit,
                                                         std::vector<std::uint8_t>& out);

 private:
  ZipReader(BufferedReader reader, std::vector<ZipEntry> entries, std::uint64_t directory_offset);

  [[nodiscard]] std::expected<Unpacked, ZipError> unpack_stored(DataSpan data, std::uint64_t limit,
                                                                std::vector<std::uint8_t>& out);
  [[nodiscard]] std::expected<Unpacked, ZipError> unpack_stream(const ZipEntry& entry, DataSpan data,
                                                                std::uint64_t limit, std::vector<std::uint8_t>& out);

  BufferedReader reader_;
  std::vector<ZipEntry> entries_;
  // Per entry, the offset its data must end by: the next entry's local header
  // or the central directory.
  std::vector<std::uint64_t> data_bounds_;
};

}  // namespace sound_app::document::zip
