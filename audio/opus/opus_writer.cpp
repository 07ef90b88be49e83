/*
 * Encodes an audio buffer as one Ogg Opus stream: the input is prepared and interleaved, then cut
 * into 20 ms frames whose packets go through a single OggPageWriter to the sink. Two header
 * packets come first, each closing its own page, so audio starts on a fresh one. The encoder must
 * exist before the headers are written, because its look-ahead is stored in the first header and
 * also sets the number of packets and the final granule. The first failure ends the export, and
 * pages already handed to the sink are not taken back.
 */
#include "audio/opus/opus_writer.h"

#include <fmt/format.h>
#include <opus/opus.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/export/byte_fields.h"
#include "audio/export/encoder_input.h"
#include "audio/flac/flac_metadata.h"
#include "audio/opus/ogg_page_writer.h"

namespace sound_app::audio {

namespace {

constexpr std::uint32_t kOpusRate = 48'000;
constexpr std::size_t kFrameSize = 960;  // 20 ms
// Room given to the encoder for one packet. At the highest rate, 510 kbps, 20 ms average 1275
// bytes, so the limit leaves ample headroom.
constexpr std::size_t kMaxPacket = 4000;
constexpr int kApplicationAudio = 2049;

using Encoder = std::unique_ptr<OpusEncoder, decltype(&opus_encoder_destroy)>;

// Builds the 19-byte identification packet. `input_rate` only informs the reader, since Opus
// granules and the pre-skip count at 48 kHz whatever the source rate was. Mapping family 0 covers
// mono and stereo and needs no channel table after it.
std::vector<std::uint8_t> opus_head(std::size_t channels, std::uint32_t pre_skip,
                                    std::uint32_t input_rate) {
  std::vector<std::uint8_t> head{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1,
                                 static_cast<std::uint8_t>(channels)};
  put_u16_le(head, pre_skip);
  put_u32_le(head, input_rate);
  put_u16_le(head, 0);  // output gain
  head.push_back(0);  // channel mapping family
  return head;
}

// The chapter comments, which also take in the picture, are appended to the tags so that one
// comment body holds them all behind the 8-byte signature.
std::vector<std::uint8_t> opus_tags(const ExportMetadata& metadata, std::span<const Chapter> chapters) {
  std::vector<std::string> comments = tag_comments(metadata);
  for (std::string& comment : chapter_comments(metadata.picture, chapters)) {
    comments.push_back(std::move(comment));
  }
  std::vector<std::uint8_t> tags{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
  const auto body = vorbis_comment_body(comments);
  tags.insert(tags.end(), body.begin(), body.end());
  return tags;
}

}  // namespace

base::AudioError opus_call_error(std::string_view call, int code) {
  // Code -3 keeps its own text, while -20 is looked up as -8.
  return base::AudioError::encoder(fmt::format("{}: {}", call, opus_strerror(std::max(code, -8))));
}

std::int32_t opus_bits_per_second(std::uint32_t kbps) {
  // Clamping before the multiplication bounds the product at 510,000, so neither it nor the cast
  // can overflow: 0 gives 6000, 128 gives 128,000 and 1000 gives 510,000.
  return static_cast<std::int32_t>(std::clamp<std::uint32_t>(kbps, 6, 510) * 1000);
}

std::expected<void, base::AudioError> write_opus_ogg(base::ByteSink& sink, const dsp::AudioBuffer& buffer,
                                                     std::uint32_t kbps,
                                                     const ExportMetadata& metadata,
                                                     std::span<const Chapter> chapters, const WriteProgress& progress) {
  if (buffer.channels.empty()) {
    return std::unexpected(base::AudioError::invalid_request("no channels to write"));
  }
  std::vector<float> interleaved;
  std::size_t channels = 0;
  {
    // The inner scope frees the prepared input before encoding starts, so only the interleaved
    // copy stays in memory. The channel count comes from the prepared audio, as it may be lower
    // than the buffer's.
    auto input = EncoderInput::prepare(buffer, kOpusRate);
    if (!input) {
      return std::unexpected(std::move(input).error());
    }
    channels = input->audio().channels.size();
    interleaved = dsp::AudioBuffer::interleave(input->audio().channels);
  }

  int status = OPUS_OK;
  // The handle owns the encoder from here on, so each early return below destroys it.
  Encoder encoder(opus_encoder_create(static_cast<opus_int32>(kOpusRate), static_cast<int>(channels),
                                      kApplicationAudio, &status),
                  &opus_encoder_destroy);
  if (status != OPUS_OK || !encoder) {
    return std::unexpected(opus_call_error("opus_encoder_create", status));
  }
  if (status = opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(opus_bits_per_second(kbps)));
      status != OPUS_OK) {
    return std::unexpected(opus_call_error("opus_encoder_ctl(OPUS_SET_BITRATE)", status));
  }
  opus_int32 lookahead = 0;
  if (status = opus_encoder_ctl(encoder.get(), OPUS_GET_LOOKAHEAD(&lookahead)); status != OPUS_OK) {
    return std::unexpected(opus_call_error("opus_encoder_ctl(OPUS_GET_LOOKAHEAD)", status));
  }
  // A negative look-ahead would become a huge count in the unsigned cast, hence the floor of zero.
  const std::uint64_t pre_skip = static_cast<std::uint64_t>(std::max<opus_int32>(lookahead, 0));

  OggPageWriter pages(sink, kOpusStreamSerial);
  using End = OggPageWriter::End;
  // Header packets carry granule 0, as they hold no audio. The rate stored is the buffer's own and
  // not the 48 kHz that is encoded.
  if (auto added = pages.add(opus_head(channels, static_cast<std::uint32_t>(pre_skip), buffer.sample_rate),
                             0, End::EndPage);
      !added) {
    return added;
  }
  if (auto added = pages.add(opus_tags(metadata, chapters), 0, End::EndPage); !added) {
    return added;
  }

  const std::uint64_t frames = interleaved.size() / std::max<std::size_t>(channels, 1);
  // Rounds audio plus look-ahead up to whole frames: 48,000 frames with a pre-skip of 312 make
  // 48,312, hence 51 packets or 48,960 frames. The lower bound of one frame gives even an empty
  // buffer a packet to carry the end-of-stream mark.
  const std::uint64_t coded = std::max<std::uint64_t>(
      (frames + pre_skip + kFrameSize - 1) / kFrameSize * kFrameSize, kFrameSize);
  std::vector<float> pcm(kFrameSize * channels);
  std::vector<std::uint8_t> packet(kMaxPacket);
  for (std::uint64_t position = 0; position < coded; position += kFrameSize) {
    // Clearing first pads a partial last frame with silence instead of leftovers from the previous
    // one. Once the audio has run out, whole frames of silence may follow to push the look-ahead
    // out of the encoder.
    std::fill(pcm.begin(), pcm.end(), 0.0f);
    if (position < frames) {
      const std::uint64_t end = std::min<std::uint64_t>(position + kFrameSize, frames);
      std::copy(interleaved.begin() + static_cast<std::ptrdiff_t>(position * channels),
                interleaved.begin() + static_cast<std::ptrdiff_t>(end * channels), pcm.begin());
    }
    const opus_int32 bytes = opus_encode_float(encoder.get(), pcm.data(), static_cast<int>(kFrameSize),
                                               packet.data(), static_cast<opus_int32>(packet.size()));
    if (bytes < 0) {
      return std::unexpected(opus_call_error("opus_encode_float", bytes));
    }
    const bool last = position + kFrameSize >= coded;
    // A granule is the running frame count at the end of the packet, pre-skip included. The last
    // one states the true end, so that a player drops the padding: 48,312 in place of 48,960 in
    // the example above, which leaves 48,000 after the pre-skip.
    const std::uint64_t granule = last ? frames + pre_skip : position + kFrameSize;
    if (auto added = pages.add({packet.data(), static_cast<std::size_t>(bytes)},
                               static_cast<std::int64_t>(granule), last ? End::EndStream : End::Continue);
        !added) {
      return added;
    }
    report_frames(progress, position + kFrameSize, coded);
  }
  return {};
}

}  // namespace sound_app::audio
