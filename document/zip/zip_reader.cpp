/*
 * Opens an archive from its tail: the end record gives the place of the central directory, whose
 * headers become the entry list, and the entries' offsets give a bound for the data of each. Later
 * calls work on one entry by index: `locate` checks its local header against the directory and
 * returns where the data lies, and `unpack` takes that span, copies or decompresses it and
 * compares the checksum. Both move the one shared reader, so they seek before they read and must
 * not run at the same time on one object.
 */
#include "document/zip/zip_reader.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <fmt/format.h>

#include "document/zip/compress.h"
#include "document/zip/growing_bytes.h"
#include "document/zip/little_endian.h"
#include "document/zip/stream_decoder.h"
#include "document/zip/zip_format.h"

namespace sound_app::document::zip {

namespace {

// Where the buffer of a compressed entry starts, before its data shows more.
constexpr std::uint64_t kFirstUnpackedSize = 64 * 1024;

const ZipError kOutOfMemory{"", true};
const ZipError kDataAfterTheEnd{"data after the end of the compressed stream"};

ZipOpenError not_an_archive(std::string message) {
  return {ZipOpenError::Kind::NotAnArchive, std::move(message), std::nullopt};
}

ZipOpenError multi_disk() {
  return {ZipOpenError::Kind::Damaged, "archives split over several disks are not read", std::nullopt};
}

// A file that ends too soon is a fault of its content, so it is reported as NotAnArchive; other
// failures keep the original error in `io` for the caller.
ZipOpenError io_failure(const base::IoError& error) {
  if (error.kind() == base::IoErrorKind::UnexpectedEof) {
    return not_an_archive("the directory is cut short");
  }
  return {ZipOpenError::Kind::Io, error.message(), error};
}

// The end of the central directory, with the zip64 values applied.
struct DirectoryEnd {
  std::uint64_t count = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
  std::uint64_t limit = 0;  // where the directory must end: the first end record
};

std::expected<std::vector<std::uint8_t>, ZipOpenError> read_at(BufferedReader& reader, std::uint64_t offset,
                                                               std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  reader.seek(offset);
  if (auto read = reader.read_exact(bytes); !read) {
    return std::unexpected(io_failure(read.error()));
  }
  return bytes;
}

// Finds the classic end record, then lets a zip64 end record replace its values when a locator
// stands right before it. On success the directory is known to lie within `limit`, which
// `read_directory` relies on.
std::expected<DirectoryEnd, ZipOpenError> read_directory_end(BufferedReader& reader) {
  const std::uint64_t size = reader.size();
  if (size < kEndSize) {
    return std::unexpected(not_an_archive("no end of central directory record"));
  }
  // The record ends with a comment of at most 65535 bytes, so it must start within the last 22 +
  // 65535 bytes of the file.
  const std::size_t tail_length = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndSize + 0xFFFF));
  const std::uint64_t tail_start = size - tail_length;
  auto tail = read_at(reader, tail_start, tail_length);
  if (!tail) {
    return std::unexpected(tail.error());
  }
  std::optional<std::size_t> found;
  // Searches backwards, so the last record that fits wins. The decrement happens in the test: for
  // a file of exactly 22 bytes `at` starts at 1 and the body runs once, with 0.
  for (std::size_t at = tail_length - kEndSize + 1; at-- > 0;) {
    // The signature's bytes can also turn up by chance or inside a comment; a match counts only if
    // the comment length it declares fits in what is left of the file.
    if (get_u32(*tail, at) == kEndSignature && at + kEndSize + get_u16(*tail, at + 20) <= tail_length) {
      found = at;
      break;
    }
  }
  if (!found) {
    return std::unexpected(not_an_archive("no end of central directory record"));
  }
  const std::span<const std::uint8_t> end(tail->data() + *found, kEndSize);
  const std::uint64_t end_offset = tail_start + *found;
  std::uint32_t disk = get_u16(end, 4);
  std::uint32_t directory_disk = get_u16(end, 6);
  std::uint64_t disk_count = get_u16(end, 8);
  DirectoryEnd result{get_u16(end, 10), get_u32(end, 12), get_u32(end, 16), end_offset};

  // The locator has a fixed size and directly precedes the end record, so its place follows by
  // subtraction; without its signature there, the classic values stand.
  if (end_offset >= kZip64LocatorSize) {
    auto locator = read_at(reader, end_offset - kZip64LocatorSize, kZip64LocatorSize);
    if (!locator) {
      return std::unexpected(locator.error());
    }
    if (get_u32(*locator, 0) == kZip64LocatorSignature) {
      if (get_u32(*locator, 4) != 0 || get_u32(*locator, 16) > 1) {
        return std::unexpected(multi_disk());
      }
      const std::uint64_t record_offset = get_u64(*locator, 8);
      const std::uint64_t locator_offset = end_offset - kZip64LocatorSize;
      // The first test keeps the subtraction in the second from wrapping. The whole 56-byte record
      // must fit before the locator.
      if (record_offset > locator_offset || locator_offset - record_offset < kZip64EndSize) {
        return std::unexpected(not_an_archive("the zip64 end record lies outside the file"));
      }
      auto record = read_at(reader, record_offset, kZip64EndSize);
      if (!record) {
        return std::unexpected(record.error());
      }
      if (get_u32(*record, 0) != kZip64EndSignature) {
        return std::unexpected(not_an_archive("no zip64 end of central directory record"));
      }
      disk = get_u32(*record, 16);
      directory_disk = get_u32(*record, 20);
      disk_count = get_u64(*record, 24);
      // All values are taken from the zip64 record, not just the overflowed ones, and the
      // directory must now end before this earlier record.
      result = {get_u64(*record, 32), get_u64(*record, 40), get_u64(*record, 48), record_offset};
    }
  }
  // A count for this disk that differs from the total means that some entries are on another disk.
  if (disk != 0 || directory_disk != 0 || disk_count != result.count) {
    return std::unexpected(multi_disk());
  }
  // Comparing with the space left avoids the sum `offset + size`, which could wrap. With limit 150
  // and offset 100, a size of 50 passes and 51 is refused. Space between the directory's end and
  // the limit is accepted.
  if (result.offset > result.limit || result.size > result.limit - result.offset) {
    return std::unexpected(not_an_archive("the central directory lies outside the file"));
  }
  return result;
}

// Applies the zip64 extra field to the values whose classic field overflowed.
std::expected<void, ZipOpenError> apply_zip64_field(std::span<const std::uint8_t> extra, ZipEntry& entry,
                                                    std::uint32_t& disk, bool size_overflows,
                                                    bool compressed_overflows, bool offset_overflows,
                                                    bool disk_overflows) {
  std::size_t at = 0;
  // The extra data is a run of fields, each with a 2-byte tag, a 2-byte length and a body. Fields
  // with other tags are stepped over by their length.
  while (at + 4 <= extra.size()) {
    const std::uint16_t tag = get_u16(extra, at);
    const std::uint16_t length = get_u16(extra, at + 2);
    const std::size_t body = at + 4;
    // A field that claims more than is left ends the search without an error; the values then stay
    // as the classic fields gave them.
    if (body + length > extra.size()) {
      break;
    }
    if (tag == kZip64ExtraTag) {
      std::size_t field = body;
      const std::size_t field_end = body + length;
      // Reads the next value of the field and moves on, or returns false when the field is too
      // short to hold it.
      auto take = [&](std::uint64_t& value, std::size_t bytes) {
        if (field + bytes > field_end) {
          return false;
        }
        value = bytes == 8 ? get_u64(extra, field) : get_u32(extra, field);
        field += bytes;
        return true;
      };
      std::uint64_t disk_value = disk;
      // The field holds just the overflowed values, in this fixed order, so the order of the
      // operands matters. If size and offset overflow but the compressed size does not, the size
      // is read at the start of the body and the offset 8 bytes after it.
      const bool complete = (!size_overflows || take(entry.size, 8)) &&
                            (!compressed_overflows || take(entry.compressed_size, 8)) &&
                            (!offset_overflows || take(entry.local_header_offset, 8)) &&
                            (!disk_overflows || take(disk_value, 4));
      if (!complete) {
        return std::unexpected(not_an_archive(fmt::format("the zip64 field of {} is cut short", entry.name)));
      }
      disk = static_cast<std::uint32_t>(disk_value);
      return {};
    }
    at = body + length;
  }
  return {};
}

// Reads `end.count` headers in a row, each followed by its name, extra data and comment. The
// entries keep the directory's order, and their positions are the indexes that `locate` and
// `unpack` take.
std::expected<std::vector<ZipEntry>, ZipOpenError> read_directory(BufferedReader& reader, const DirectoryEnd& end) {
  std::vector<ZipEntry> entries;
  // The declared count is not trusted for the allocation: a directory of 460 bytes reserves room
  // for at most 10 entries, even if it claims a million.
  entries.reserve(static_cast<std::size_t>(std::min(end.count, end.size / kCentralHeaderSize)));
  const std::uint64_t directory_end = end.offset + end.size;
  reader.seek(end.offset);
  std::array<std::uint8_t, kCentralHeaderSize> header{};
  std::vector<std::uint8_t> variable;
  for (std::uint64_t index = 0; index < end.count; ++index) {
    // This check and the one on the variable part run before the bytes are passed, so the position
    // stays at or before `directory_end` and the unsigned subtraction cannot wrap.
    if (directory_end - reader.position() < kCentralHeaderSize) {
      return std::unexpected(not_an_archive("the central directory is cut short"));
    }
    if (auto read = reader.read_exact(header); !read) {
      return std::unexpected(io_failure(read.error()));
    }
    if (get_u32(header, 0) != kCentralHeaderSignature) {
      return std::unexpected(not_an_archive(fmt::format("entry {} of the central directory is not a header", index)));
    }
    const std::size_t name_length = get_u16(header, 28);
    const std::size_t extra_length = get_u16(header, 30);
    const std::size_t comment_length = get_u16(header, 32);
    if (directory_end - reader.position() < name_length + extra_length + comment_length) {
      return std::unexpected(not_an_archive("the central directory is cut short"));
    }
    variable.resize(name_length + extra_length);
    if (auto read = reader.read_exact(variable); !read) {
      return std::unexpected(io_failure(read.error()));
    }
    reader.seek(reader.position() + comment_length);

    ZipEntry entry;
    entry.flags = get_u16(header, 8);
    entry.method = get_u16(header, 10);
    entry.crc = get_u32(header, 16);
    entry.compressed_size = get_u32(header, 20);
    entry.size = get_u32(header, 24);
    entry.local_header_offset = get_u32(header, 42);
    entry.name.assign(variable.begin(), variable.begin() + static_cast<std::ptrdiff_t>(name_length));
    // The overflow tests below are worked out as arguments, before the call overwrites the very
    // fields they look at. The disk number is widened to 32 bits because its zip64 form has that
    // size.
    std::uint32_t disk = get_u16(header, 34);
    if (auto applied = apply_zip64_field(std::span(variable).subspan(name_length), entry, disk,
                                         entry.size == kMax32, entry.compressed_size == kMax32,
                                         entry.local_header_offset == kMax32, disk == kMax16);
        !applied) {
      return std::unexpected(applied.error());
    }
    if (disk != 0) {
      return std::unexpected(multi_disk());
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// For each entry, the smallest local header offset of another entry at or after
// its own, or the directory's offset when there is none.
std::vector<std::uint64_t> data_bounds_of(const std::vector<ZipEntry>& entries, std::uint64_t directory_offset) {
  // Sorts indexes rather than entries, so that the entries keep their places. With offsets 0, 500
  // and 200 and the directory at 900, the order is 0, 2, 1 and the bounds are 200, 900 and 500. Of
  // two entries that share an offset, the earlier in the order gets that offset itself as its
  // bound, which no data can meet, so `locate` refuses it.
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return entries[a].local_header_offset < entries[b].local_header_offset;
  });
  std::vector<std::uint64_t> bounds(entries.size(), directory_offset);
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    // The minimum matters for headers declared beyond the directory's start: they must not raise
    // the bound above it.
    bounds[order[k]] = std::min(directory_offset, entries[order[k + 1]].local_header_offset);
  }
  return bounds;
}

// Works on the raw number, which may be any 16-bit value. `locate` asks this first, so that the
// later cast to `Method` in `unpack_stream` gets a listed value.
bool known_method(std::uint16_t method) {
  return method == static_cast<std::uint16_t>(Method::Stored) ||
         method == static_cast<std::uint16_t>(Method::Deflate) || method == static_cast<std::uint16_t>(Method::Zstd);
}

ZipError entry_error(const ZipEntry& entry, std::string_view what) {
  return {fmt::format("{}: {}", entry.name, what)};
}

}  // namespace

std::expected<ZipReader, ZipOpenError> ZipReader::open(base::File file, std::uint64_t max_entries) {
  auto reader = BufferedReader::open(std::move(file));
  if (!reader) {
    return std::unexpected(io_failure(reader.error()));
  }
  auto end = read_directory_end(*reader);
  if (!end) {
    return std::unexpected(end.error());
  }
  // Checked between the two reads, so that an oversized count is refused at the cost of reading
  // the end records alone.
  if (end->count > max_entries) {
    return std::unexpected(ZipOpenError{ZipOpenError::Kind::TooManyEntries,
                                        fmt::format("{} entries", end->count), std::nullopt, end->count});
  }
  auto entries = read_directory(*reader, *end);
  if (!entries) {
    return std::unexpected(entries.error());
  }
  return ZipReader(std::move(*reader), std::move(*entries), end->offset);
}

// The bounds are computed from the member `entries_`, as the parameter has been moved from by
// then. This needs `entries_` to be declared before `data_bounds_`.
ZipReader::ZipReader(BufferedReader reader, std::vector<ZipEntry> entries, std::uint64_t directory_offset)
    : reader_(std::move(reader)),
      entries_(std::move(entries)),
      data_bounds_(data_bounds_of(entries_, directory_offset)) {}

// `index` must be below `entries().size()`; it is not checked. The span returned is meant for
// `unpack` with the same index.
std::expected<DataSpan, ZipError> ZipReader::locate(std::size_t index) {
  const ZipEntry& entry = entries_[index];
  if ((entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
    return std::unexpected(entry_error(entry, "the entry is encrypted"));
  }
  if (!known_method(entry.method)) {
    return std::unexpected(entry_error(entry, fmt::format("unknown compression method {}", entry.method)));
  }
  const std::uint64_t file_size = reader_.size();
  if (entry.local_header_offset > file_size || file_size - entry.local_header_offset < kLocalHeaderSize) {
    return std::unexpected(entry_error(entry, "the local header lies outside the file"));
  }
  std::array<std::uint8_t, kLocalHeaderSize> header{};
  reader_.seek(entry.local_header_offset);
  if (auto read = reader_.read_exact(header); !read) {
    return std::unexpected(entry_error(entry, read.error().message()));
  }
  if (get_u32(header, 0) != kLocalHeaderSignature) {
    return std::unexpected(entry_error(entry, "bad local header signature"));
  }
  // The local header carries its own flags and method, so they are tested again here instead of
  // relying on the directory's copy.
  if ((get_u16(header, 6) & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
    return std::unexpected(entry_error(entry, "the entry is encrypted"));
  }
  if (get_u16(header, 8) != entry.method) {
    return std::unexpected(entry_error(
        entry, fmt::format("the local header gives method {}, the directory {}", get_u16(header, 8), entry.method)));
  }
  const std::size_t name_length = get_u16(header, 26);
  const std::size_t extra_length = get_u16(header, 28);
  std::string local_name(name_length, '\0');
  if (auto read = reader_.read_exact(std::span(reinterpret_cast<std::uint8_t*>(local_name.data()), name_length));
      !read) {
    return std::unexpected(entry_error(entry, read.error().message()));
  }
  if (local_name != entry.name) {
    return std::unexpected(entry_error(entry, fmt::format("the local header names {}", local_name)));
  }
  // The lengths come from the local header because its extra field may differ from the
  // directory's; `ZipWriter`, for one, writes the two differently. The extra bytes are skipped
  // unread.
  const std::uint64_t data_offset = entry.local_header_offset + kLocalHeaderSize + name_length + extra_length;
  if (entry.compressed_size > UINT64_MAX - data_offset) {
    return std::unexpected(entry_error(entry, "the data's offsets overflow"));
  }
  const std::uint64_t data_end = data_offset + entry.compressed_size;
  if (data_end > file_size) {
    return std::unexpected(entry_error(entry, "the data lies outside the file"));
  }
  // The end may equal the bound, and a gap before it is accepted. If the next header is at 200,
  // data ending at 200 passes and data ending at 201 is refused.
  if (data_end > data_bounds_[index]) {
    return std::unexpected(entry_error(entry, "the data overlaps another entry"));
  }
  return DataSpan{data_offset, entry.compressed_size};
}

// Expects `data` from `locate` for the same index. `limit` alone caps the output here; the size
// the directory declares is not consulted. After an error `out` may hold part of the data.
std::expected<Unpacked, ZipError> ZipReader::unpack(std::size_t index, DataSpan data, std::uint64_t limit,
                                                   std::vector<std::uint8_t>& out) {
  const ZipEntry& entry = entries_[index];
  auto unpacked = entry.method == static_cast<std::uint16_t>(Method::Stored) ? unpack_stored(data, limit, out)
                                                                             : unpack_stream(entry, data, limit, out);
  // Output stopped at the limit is just a beginning, so its checksum could not match and is not
  // computed.
  if (!unpacked || unpacked->longer) {
    return unpacked;
  }
  const std::uint32_t crc = crc32_of(out);
  if (crc != entry.crc) {
    return std::unexpected(ZipError{fmt::format("the crc-32 {:08x} is not the {:08x} of the directory", crc, entry.crc)});
  }
  return unpacked;
}

std::expected<Unpacked, ZipError> ZipReader::unpack_stored(DataSpan data, std::uint64_t limit,
                                                           std::vector<std::uint8_t>& out) {
  // The data lies within the file, so its length is backed by the input.
  const std::uint64_t take = std::min(data.length, limit);
  // Start and limit are the same, so one call gives room for everything. For 1000 stored bytes and
  // a limit of 600, 600 are read and `longer` is true.
  GrowingBytes bytes(out, take, take);
  std::span<std::uint8_t> room;
  if (!bytes.make_room(0, room)) {
    return std::unexpected(kOutOfMemory);
  }
  reader_.seek(data.offset);
  if (auto read = reader_.read_exact(room); !read) {
    return std::unexpected(ZipError{read.error().message()});
  }
  return Unpacked{take, data.length > limit};
}

// Loops over refilling the input, making room and running one decoder step. It succeeds in two
// ways: the streams end exactly with the entry's data, or a byte beyond `limit` appears.
std::expected<Unpacked, ZipError> ZipReader::unpack_stream(const ZipEntry& entry, DataSpan data, std::uint64_t limit,
                                                           std::vector<std::uint8_t>& out) {
  auto decoder = make_stream_decoder(static_cast<Method>(entry.method));
  std::array<std::uint8_t, BufferedReader::kDefaultCapacity> input{};
  std::size_t input_at = 0;
  std::size_t input_length = 0;
  std::uint64_t remaining = data.length;
  // Growth starts from a few times the compressed size, what audio data
  // usually unpacks to, so that a chunk is seldom moved.
  GrowingBytes bytes(out, limit, std::max<std::uint64_t>(kFirstUnpackedSize, data.length * 4));
  std::uint64_t produced = 0;
  // A stream has ended and nothing has come of the data after it yet; and
  // none of that data has even been taken.
  bool after_end = false;
  bool clean_end = false;
  std::uint8_t probe = 0;
  reader_.seek(data.offset);
  while (true) {
    // Refills only once the buffer is used up, so unconsumed bytes are not lost. `remaining`
    // counts what is still to be read from the file, which keeps reads inside this entry.
    if (input_at == input_length && remaining > 0) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(input.size(), remaining));
      auto count = reader_.read_some(std::span(input).first(want));
      if (!count) {
        return std::unexpected(ZipError{count.error().message()});
      }
      if (*count == 0) {
        return std::unexpected(ZipError{"unexpected end of file"});
      }
      input_at = 0;
      input_length = *count;
      remaining -= *count;
    }
    const bool input_left = input_at < input_length || remaining > 0;
    // Reached when a stream has ended and no input is left. If the decoder took bytes since then
    // without finishing another frame, `clean_end` is false and those bytes are refused as
    // trailing data.
    if (after_end && !input_left) {
      if (!clean_end) {
        return std::unexpected(kDataAfterTheEnd);
      }
      bytes.finish(produced);
      return Unpacked{produced, false};
    }
    if (after_end && !decoder->streams_may_follow()) {
      return std::unexpected(kDataAfterTheEnd);
    }
    std::span<std::uint8_t> room;
    if (!bytes.make_room(produced, room)) {
      return std::unexpected(kOutOfMemory);
    }
    // At the limit the decoder still has to run, to tell data that fits exactly from data that
    // goes on. It gets one spare byte outside `out`: with a limit of 100, a stream of 100 bytes
    // ends with the probe unused, while a 101st byte lands there and gives `longer`.
    const bool full = room.empty();
    auto step = decoder->run(std::span(input).subspan(input_at, input_length - input_at),
                             full ? std::span<std::uint8_t>(&probe, 1) : room);
    if (!step) {
      return std::unexpected(after_end ? kDataAfterTheEnd : ZipError{step.error()});
    }
    input_at += step->consumed;
    if (full && step->produced > 0) {
      bytes.finish(produced);
      return Unpacked{produced, true};
    }
    produced += step->produced;
    // With two frames, the end of the first sets both flags; header bytes of the second that yield
    // no output clear `clean_end`; its first output clears `after_end` too, and its end sets both
    // again.
    if (step->ended) {
      after_end = clean_end = true;
    } else if (step->produced > 0) {
      after_end = clean_end = false;
    } else if (step->consumed > 0) {
      // A step that neither took nor gave anything, with all input used, cannot be followed by
      // progress, so the loop has to stop here.
      clean_end = false;
    } else if (step->consumed == 0 && input_at == input_length && remaining == 0) {
      return std::unexpected(after_end ? kDataAfterTheEnd : ZipError{"the compressed data ends early"});
    }
  }
}

}  // namespace sound_app::document::zip
