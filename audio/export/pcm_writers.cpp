/*
 * Writes uncompressed audio as WAV or AIFF, with chunk headers built in memory and samples
 * streamed through a small staging buffer. The sink is only ever appended to, so the size fields
 * cannot be filled in afterwards: both writers work out the complete size first and fail before
 * the first byte if it does not fit 32 bits. Then come the headers, the samples and whatever
 * follows them. The size functions and the writers describe the same layout twice, so a change to
 * a chunk has to be made in both.
 */
#include "audio/export/pcm_writers.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "audio/export/byte_fields.h"
#include "audio/export/emit.h"
#include "audio/export/pcm_sample.h"
#include "audio/export/riff_chunk.h"

namespace sound_app::audio {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The first value that a 32-bit size field cannot hold.
constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;
// The fmt and COMM chunks hold the channel count in 16 bits.
constexpr std::size_t kMaxChannelField = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kStagingCapacity = 65'536;
// A flush happens once 61,440 bytes are staged, and it is tested after whole frames. At most
// 61,439 bytes can therefore be waiting when a frame starts, which leaves room for a frame of
// 4,096 bytes, such as 1,024 channels of 32 bits, within the reserved capacity. Wider frames make
// the vector grow.
constexpr std::size_t kStagingFlushAbove = 61'439;

// The subformat GUID's fixed bytes after the format code.
constexpr std::uint8_t kGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Pins values too large for a 32-bit field to its maximum, where a plain cast would wrap a late
// marker round to an early position.
std::uint32_t limit_u32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

base::AudioError too_many_channels() { return base::AudioError::invalid_request("too many channels"); }

// Streams the samples frame by frame through the staging buffer.
std::expected<void, base::AudioError> emit_samples(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                   PcmDepth depth, bool dither, bool big_endian,
                                                   const WriteProgress& progress) {
  Bytes staging;
  staging.reserve(kStagingCapacity);
  // One state serves the whole file, so the dither sequence does not restart with each channel or
  // flush.
  DitherState state{.enabled = dither};
  const std::size_t frames = buffer.frames();
  for (std::size_t i = 0; i < frames; ++i) {
    for (const auto& channel : buffer.channels) {
      write_pcm_sample(staging, channel[i], depth, state, big_endian);
    }
    if (staging.size() > kStagingFlushAbove) {
      if (auto written = emit(sink, staging); !written) {
        return written;
      }
      staging.clear();
      // Reported only after the sink has accepted the bytes, so progress does not run ahead of
      // what was written.
      report_frames(progress, i + 1, frames);
    }
  }
  // Writes what remains below the flush threshold; a short file goes out entirely here.
  if (auto written = emit(sink, staging); !written) {
    return written;
  }
  report_frames(progress, frames, frames);
  return {};
}

// Builds the plain 16-byte body for one or two channels and the 40-byte extensible body from three
// channels on. For 6 channels of 24 bits at 48,000 Hz the block align is 18 and the byte rate
// 864,000.
Bytes fmt_body(std::size_t channels, std::uint32_t rate, PcmDepth depth) {
  const std::uint32_t format_code = depth == PcmDepth::Float32 ? 3 : 1;
  const bool extensible = channels >= 3;
  const std::uint32_t block_align = static_cast<std::uint32_t>(channels) * bytes_per_sample(depth);
  Bytes body;
  put_u16_le(body, extensible ? 0xFFFE : format_code);
  put_u16_le(body, static_cast<std::uint32_t>(channels));
  put_u32_le(body, rate);
  put_u32_le(body, rate * block_align);
  put_u16_le(body, block_align);
  put_u16_le(body, bits_of(depth));
  if (extensible) {
    // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and a
    // 16-byte GUID, made of the format code and its fixed tail.
    put_u16_le(body, 22);
    put_u16_le(body, bits_of(depth));
    put_u32_le(body, 0);  // no speaker positions
    put_u16_le(body, format_code);
    body.insert(body.end(), std::begin(kGuidTail), std::end(kGuidTail));
  }
  return body;
}

// Fills two chunks side by side: the cue points with the positions, and the adtl list with the
// names, notes and lengths. The shared id ties them together. No markers give no bytes at all.
Bytes marker_chunks(std::span<const session::Marker> markers) {
  Bytes tail;
  if (markers.empty()) {
    return tail;
  }
  Bytes cue;
  put_u32_le(cue, static_cast<std::uint32_t>(markers.size()));
  // The list type is part of the LIST chunk's data, so it is counted in the size that write_chunk
  // stores.
  Bytes adtl{'a', 'd', 't', 'l'};
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const session::Marker& marker = markers[i];
    // Ids follow the order of the markers and start at 1, so they are unique even when two markers
    // share a position.
    const auto id = static_cast<std::uint32_t>(i + 1);
    const std::uint32_t position = limit_u32(marker.start);
    put_u32_le(cue, id);
    put_u32_le(cue, position);
    // The position refers to the data chunk; the two zeros after it are the chunk start and block
    // start, and the sample offset then repeats the position.
    put_text(cue, "data");
    put_u32_le(cue, 0);
    put_u32_le(cue, 0);
    put_u32_le(cue, position);

    Bytes label;
    put_u32_le(label, id);
    const Bytes name = zero_terminated_text(marker.name);
    label.insert(label.end(), name.begin(), name.end());
    // Written even for an empty name, as a lone zero byte after the id; a note, by contrast, is
    // left out when empty.
    write_chunk(adtl, "labl", label);
    if (!marker.note.empty()) {
      Bytes note;
      put_u32_le(note, id);
      const Bytes text = zero_terminated_text(marker.note);
      note.insert(note.end(), text.begin(), text.end());
      write_chunk(adtl, "note", note);
    }
    // A cue point has no length of its own, so a region needs this extra entry; a plain marker
    // gets none.
    if (marker.length > 0) {
      Bytes region;
      put_u32_le(region, id);
      put_u32_le(region, limit_u32(marker.length));
      put_text(region, "rgn ");
      for (int field = 0; field < 4; ++field) {
        put_u16_le(region, 0);  // country, language, dialect, code page
      }
      write_chunk(adtl, "ltxt", region);
    }
  }
  write_chunk(tail, "cue ", cue);
  write_chunk(tail, "LIST", adtl);
  return tail;
}

// Pairs each INFO code with its tag and writes the non-empty ones in this fixed order as
// zero-terminated text.
Bytes info_list(const ExportMetadata& metadata) {
  const std::pair<std::string_view, const std::string*> tags[] = {
      {"INAM", &metadata.title},
      {"IART", &metadata.artist},
      {"IPRD", &metadata.album},
      {"ICMT", &metadata.comment},
  };
  const bool any_tag = std::any_of(std::begin(tags), std::end(tags),
                                   [](const auto& tag) { return !tag.second->empty(); });
  Bytes list;
  if (!any_tag && !metadata.picture) {
    return list;
  }
  Bytes info{'I', 'N', 'F', 'O'};
  for (const auto& [code, text] : tags) {
    if (!text->empty()) {
      write_chunk(info, code, zero_terminated_text(*text));
    }
  }
  write_chunk(list, "LIST", info);
  return list;
}

// The 80-bit IEEE 754 extended form of a sample rate.
void put_extended_rate(Bytes& out, std::uint32_t rate) {
  // Zero has no leading one bit to normalise on, so it is written as ten zero bytes.
  if (rate == 0) {
    out.insert(out.end(), 10, 0);
    return;
  }
  // The highest set bit gives the exponent, and the shift moves that bit to the top of the
  // mantissa, where this format stores it explicitly. For 44,100 the top bit is 15, the exponent
  // field 16,398 and the mantissa 0xAC44 followed by zeros.
  const unsigned top_bit = 31 - static_cast<unsigned>(std::countl_zero(rate));
  put_u16_be(out, 16383 + top_bit);
  const std::uint64_t mantissa = std::uint64_t{rate} << (63 - top_bit);
  put_u32_be(out, static_cast<std::uint32_t>(mantissa >> 32));
  put_u32_be(out, static_cast<std::uint32_t>(mantissa));
}

}  // namespace

std::expected<std::uint32_t, base::AudioError> wav_riff_size(std::uint64_t head_bytes,
                                                             std::uint64_t data_bytes,
                                                             std::uint64_t tail_bytes) {
  // Counts everything after the size field itself. One mono 24-bit frame with a plain fmt chunk
  // gives 4 + 24 + 8 + 3 + 1 = 40, in a file of 48 bytes.
  const std::uint64_t size = 4 + head_bytes + 8 + data_bytes + data_bytes % 2 + tail_bytes;
  if (size >= kFourGiB) {
    return std::unexpected(base::AudioError::over_limit(
        "WAV files cannot pass 4 GB; choose FLAC or a shorter range"));
  }
  return static_cast<std::uint32_t>(size);
}

std::expected<std::uint32_t, base::AudioError> aiff_form_size(std::uint64_t channels,
                                                              std::uint64_t frames, PcmDepth depth) {
  // COMM stores the frame count in 32 bits. The limit also keeps the product below within 64 bits:
  // with the at most 65,535 channels that write_aiff_file passes, it stays under 2^50.
  if (frames >= kFourGiB) {
    return std::unexpected(base::AudioError::over_limit("too long for AIFF"));
  }
  const bool compressed = depth == PcmDepth::Float32;
  // The common fields take 18 bytes; AIFF-C adds 4 for the compression type and 14 for its padded
  // name.
  const std::uint64_t comm_body = compressed ? 36 : 18;
  const std::uint64_t data = channels * frames * bytes_per_sample(depth);
  // The terms are the form type, COMM, SSND with its 8 bytes of offset and block size, and the
  // 12-byte FVER chunk of AIFF-C. One mono 24-bit frame gives 4 + 26 + 20 = 50.
  const std::uint64_t size =
      4 + (8 + comm_body + comm_body % 2) + (8 + 8 + data + data % 2) + (compressed ? 12 : 0);
  if (size >= kFourGiB) {
    return std::unexpected(base::AudioError::over_limit("AIFF files cannot pass 4 GB"));
  }
  return static_cast<std::uint32_t>(size);
}

std::expected<void, base::AudioError> write_pcm_file(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                     PcmDepth depth, const ExportMetadata& metadata,
                                                     std::span<const CarriedChunk> carried,
                                                     const WriteProgress& progress) {
  const std::size_t channels = buffer.channels.size();
  if (channels > kMaxChannelField) {
    return std::unexpected(too_many_channels());
  }
  Bytes head;
  write_chunk(head, "fmt ", fmt_body(channels, buffer.sample_rate, depth));
  for (const CarriedChunk& chunk : carried) {
    // write_chunk casts the length to 32 bits, so a larger chunk would get a wrapped size and
    // throw off every chunk after it.
    if (chunk.bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
      return std::unexpected(base::AudioError::invalid_request("a kept chunk is too large"));
    }
    // The id holds its first character in the lowest byte, so 0x74786562 is written back as
    // "bext".
    const char code[4] = {static_cast<char>(chunk.id), static_cast<char>(chunk.id >> 8),
                          static_cast<char>(chunk.id >> 16), static_cast<char>(chunk.id >> 24)};
    write_chunk(head, std::string_view(code, 4), chunk.bytes);
  }
  const std::uint64_t data_size =
      std::uint64_t{channels} * buffer.frames() * bytes_per_sample(depth);
  // The tail is built before anything is written because the RIFF size at the front has to include
  // it.
  Bytes tail = marker_chunks(metadata.markers);
  const Bytes info = info_list(metadata);
  tail.insert(tail.end(), info.begin(), info.end());
  const auto riff_size = wav_riff_size(head.size(), data_size, tail.size());
  if (!riff_size) {
    return std::unexpected(riff_size.error());
  }

  Bytes start;
  start.reserve(20 + head.size());
  put_text(start, "RIFF");
  put_u32_le(start, *riff_size);
  put_text(start, "WAVE");
  start.insert(start.end(), head.begin(), head.end());
  put_text(start, "data");
  // The cast loses nothing, since wav_riff_size has already refused totals of 2^32 or more. The
  // size stored is the unpadded one.
  put_u32_le(start, static_cast<std::uint32_t>(data_size));
  if (auto written = emit(sink, start); !written) {
    return written;
  }
  if (auto written = emit_samples(sink, buffer, depth, metadata.dither, false, progress); !written) {
    return written;
  }
  // The pad byte belongs between the samples and the next chunk, so it goes in front of the tail.
  // wav_riff_size has already counted it, which is why the tail is passed there without it.
  if (data_size % 2 == 1) {
    tail.insert(tail.begin(), 0);
  }
  return emit(sink, tail);
}

std::expected<void, base::AudioError> write_aiff_file(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                      PcmDepth depth, bool dither, const WriteProgress& progress) {
  const std::size_t channels = buffer.channels.size();
  if (channels > kMaxChannelField) {
    return std::unexpected(too_many_channels());
  }
  const auto form_size = aiff_form_size(channels, buffer.frames(), depth);
  if (!form_size) {
    return std::unexpected(form_size.error());
  }
  const bool compressed = depth == PcmDepth::Float32;
  Bytes comm;
  put_u16_be(comm, static_cast<std::uint32_t>(channels));
  put_u32_be(comm, static_cast<std::uint32_t>(buffer.frames()));
  put_u16_be(comm, bits_of(depth));
  put_extended_rate(comm, buffer.sample_rate);
  if (compressed) {
    // The compression name is a counted string: the length byte 12, the text and a zero that
    // brings it to an even 14 bytes.
    put_text(comm, "fl32");
    comm.push_back(12);
    put_text(comm, "32-bit float");
    comm.push_back(0);
  }
  const std::uint64_t data_size = std::uint64_t{channels} * buffer.frames() * bytes_per_sample(depth);

  Bytes head;
  put_text(head, "FORM");
  put_u32_be(head, *form_size);
  put_text(head, compressed ? "AIFC" : "AIFF");
  if (compressed) {
    put_text(head, "FVER");
    put_u32_be(head, 4);
    put_u32_be(head, 0xA2805140);
  }
  put_text(head, "COMM");
  put_u32_be(head, static_cast<std::uint32_t>(comm.size()));
  head.insert(head.end(), comm.begin(), comm.end());
  if (comm.size() % 2 == 1) {
    head.push_back(0);
  }
  put_text(head, "SSND");
  // The chunk size includes the offset and block size fields below, hence the 8; it fits because
  // the larger FORM size did.
  put_u32_be(head, static_cast<std::uint32_t>(data_size + 8));
  put_u32_be(head, 0);  // offset
  put_u32_be(head, 0);  // block size
  if (auto written = emit(sink, head); !written) {
    return written;
  }
  if (auto written = emit_samples(sink, buffer, depth, dither, true, progress); !written) {
    return written;
  }
  // The form size counts this pad byte, but the SSND size does not.
  if (data_size % 2 == 1) {
    static constexpr std::uint8_t kPad[] = {0};
    return emit(sink, kPad);
  }
  return {};
}

}  // namespace sound_app::audio
