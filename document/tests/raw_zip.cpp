/*
 * Turns descriptions of entries into the bytes of a zip archive, writing the fields as given so
 * that a test can make headers that contradict each other or the data. The `RawEntry` factories
 * compress plain bytes and fill in matching method, checksum and sizes; a test may then overwrite
 * fields before calling `RawZip::build`. That method writes local headers and data first, noting
 * where each entry starts, then the central directory that quotes those positions, and last the
 * end records that quote the directory's place and size.
 */
#include "document/tests/raw_zip.h"

#include <zstd.h>

#include "document/zip/compress.h"
#include "document/zip/little_endian.h"
#include "document/zip/zip_format.h"

namespace sound_app::document::testing {

using namespace sound_app::document::zip;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> plain) { return *deflate_bytes(plain); }
std::vector<std::uint8_t> raw_zstd(std::span<const std::uint8_t> plain) { return *zstd_bytes(plain); }
std::uint32_t crc_of(std::span<const std::uint8_t> plain) { return crc32_of(plain); }

namespace {
// Checksum and size describe the plain bytes, the compressed size the packed ones, so `plain` must
// be what `data` unpacks to for the entry to be consistent.
RawEntry make(std::string name, std::vector<std::uint8_t> data, std::uint16_t method,
              std::span<const std::uint8_t> plain) {
  RawEntry entry;
  entry.name = std::move(name);
  entry.method = method;
  entry.crc = crc_of(plain);
  entry.size = plain.size();
  // Has to be read before the move on the next line, which takes the bytes away.
  entry.compressed_size = data.size();
  entry.data = std::move(data);
  return entry;
}
}  // namespace

RawEntry RawEntry::stored(std::string name, std::span<const std::uint8_t> plain) {
  return make(std::move(name), {plain.begin(), plain.end()}, 0, plain);
}
RawEntry RawEntry::deflated(std::string name, std::span<const std::uint8_t> plain) {
  return make(std::move(name), raw_deflate(plain), 8, plain);
}
RawEntry RawEntry::zstd(std::string name, std::span<const std::uint8_t> plain) {
  return make(std::move(name), raw_zstd(plain), 93, plain);
}

// Checksum and size cover the frames joined together: frames of 3 and 5 bytes declare 8, so a
// reader that stops after the first frame comes up short. An empty list gives an entry without
// data.
RawEntry RawEntry::zstd_frames(std::string name, const std::vector<std::vector<std::uint8_t>>& frames) {
  std::vector<std::uint8_t> plain;
  std::vector<std::uint8_t> data;
  for (const auto& frame : frames) {
    plain.insert(plain.end(), frame.begin(), frame.end());
    const auto packed = raw_zstd(frame);
    data.insert(data.end(), packed.begin(), packed.end());
  }
  return make(std::move(name), std::move(data), 93, plain);
}

// Only the compressed size grows; checksum and uncompressed size still describe the original
// content. 10 packed bytes padded by 4 declare 14. A compressed size set by hand earlier is
// overwritten.
RawEntry RawEntry::padded(std::size_t count, std::uint8_t filler) && {
  data.insert(data.end(), count, filler);
  compressed_size = data.size();
  return std::move(*this);
}

RawEntry RawEntry::zstd_with_window_log(std::string name, std::span<const std::uint8_t> plain, int log) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, log);
  // With the content size left out, the frame cannot be a single-segment one, so its header has to
  // state a window size.
  ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
  std::vector<std::uint8_t> out(ZSTD_compressBound(plain.size()) + 64);
  ZSTD_inBuffer input{plain.data(), plain.size(), 0};
  ZSTD_outBuffer output{out.data(), out.size(), 0};
  // Streaming without a pledged size keeps the window the parameter asks for.
  ZSTD_compressStream2(context, &output, &input, ZSTD_e_continue);
  // The call returns how many bytes are still to be flushed, and 0 once the frame is closed. The
  // buffer is at least as large as the worst-case bound, so it has room for the whole frame.
  while (ZSTD_compressStream2(context, &output, &input, ZSTD_e_end) != 0) {
  }
  ZSTD_freeCCtx(context);
  out.resize(output.pos);
  return make(std::move(name), std::move(out), 93, plain);
}

std::vector<std::uint8_t> RawZip::build() const {
  std::vector<std::uint8_t> out;
  std::vector<std::uint64_t> offsets;
  for (const RawEntry& entry : entries) {
    offsets.push_back(out.size());
    const std::string& name = entry.local_name ? *entry.local_name : entry.name;
    put_u32(out, entry.local_signature.value_or(kLocalHeaderSignature));
    put_u16(out, 20);
    // The local header can add flags to the central ones but not drop any: 0x800 with
    // `local_flags` 1 gives 0x801 here and 0x800 in the directory.
    put_u16(out, entry.local_flags | entry.flags);
    put_u16(out, entry.local_method.value_or(entry.method));
    put_u16(out, 0);
    put_u16(out, 0x21);
    put_u32(out, entry.crc);
    put_u32(out, entry.compressed_size);
    put_u32(out, entry.size);
    put_u16(out, name.size());
    put_u16(out, entry.local_extra.size());
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), entry.local_extra.begin(), entry.local_extra.end());
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  const std::uint64_t directory_offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RawEntry& entry = entries[i];
    // An override changes only what the directory says; the local header stays where the first
    // pass put it.
    const std::uint64_t offset = entry.offset.value_or(offsets[i]);
    std::vector<std::uint8_t> extra;
    // The real values move to three 8-byte numbers, hence the length 24, while the 32-bit fields
    // below hold `kMax32` to point there. Here the uncompressed size comes first, in the header
    // the compressed one.
    if (entry.zip64) {
      put_u16(extra, kZip64ExtraTag);
      put_u16(extra, 24);
      put_u64(extra, entry.size);
      put_u64(extra, entry.compressed_size);
      put_u64(extra, offset);
    }
    extra.insert(extra.end(), entry.central_extra.begin(), entry.central_extra.end());
    put_u32(out, kCentralHeaderSignature);
    put_u16(out, (3u << 8) | 20);
    put_u16(out, 20);
    put_u16(out, entry.flags);
    put_u16(out, entry.method);
    put_u16(out, 0);
    put_u16(out, 0x21);
    put_u32(out, entry.crc);
    put_u32(out, entry.zip64 ? kMax32 : entry.compressed_size);
    put_u32(out, entry.zip64 ? kMax32 : entry.size);
    put_u16(out, entry.name.size());
    put_u16(out, extra.size());
    put_u16(out, entry.comment.size());
    put_u16(out, entry.disk);
    put_u16(out, 0);
    put_u32(out, 0100644u << 16);
    put_u32(out, entry.zip64 ? kMax32 : offset);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), entry.comment.begin(), entry.comment.end());
  }
  // Measured before any end record is added, or the size would take those in as well.
  const std::uint64_t directory_size = out.size() - directory_offset;
  const std::uint64_t count = entries.size();
  if (zip64_end) {
    const std::uint64_t record_offset = out.size();
    put_u32(out, kZip64EndSignature);
    // Counts the bytes after this field up to the locator: 2 + 2 + 4 + 4 + 4 × 8 = 44. It must
    // change with the fields below.
    put_u64(out, 44);
    put_u16(out, 45);
    put_u16(out, 45);
    put_u32(out, 0);
    put_u32(out, 0);
    put_u64(out, declared_count.value_or(count));
    put_u64(out, declared_count.value_or(count));
    put_u64(out, directory_size);
    put_u64(out, directory_offset);
    put_u32(out, kZip64LocatorSignature);
    put_u32(out, 0);
    put_u64(out, record_offset);
    put_u32(out, 1);
  }
  // `declared_count` has no effect here, only in the zip64 record. The cap prevents wrapping: cast
  // directly, 70000 entries would become 4464.
  const std::uint16_t classic_count = zip64_end || count >= kMax16 ? kMax16 : static_cast<std::uint16_t>(count);
  put_u32(out, kEndSignature);
  put_u16(out, end_disk);
  put_u16(out, 0);
  put_u16(out, classic_count);
  put_u16(out, classic_count);
  put_u32(out, zip64_end ? kMax32 : directory_size);
  put_u32(out, zip64_end ? kMax32 : directory_offset);
  put_u16(out, comment.size());
  out.insert(out.end(), comment.begin(), comment.end());
  return out;
}

}  // namespace sound_app::document::testing
