/*
 * Decodes a FLAC stream held in memory so that tests can inspect the samples and also how each
 * frame was coded. decode_flac hands libFLAC four callbacks and a pointer to one DecodeState: read
 * feeds bytes from it, while write, metadata and error fill in its result. The callbacks run
 * inside the decoder calls, so the state has to outlive the decoder.
 */
#pragma once

// Decodes a FLAC stream in memory with libFLAC, the reference decoder, keeping
// the samples and what each frame's header and subframes say.

#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace sound_app::audio::testing {

struct DecodedFrame {
  FLAC__ChannelAssignment assignment;
  std::vector<FLAC__SubframeType> subframe_types;
  unsigned block_size;
};

// The channel count, depth, rate and total come from the STREAMINFO block, but samples and frames
// come from the audio frames themselves, so a test can compare the two. Samples are stored per
// channel.
struct DecodedFlac {
  bool ok = false;
  unsigned channels = 0;
  unsigned bits = 0;
  unsigned sample_rate = 0;
  std::uint64_t total_samples = 0;
  std::vector<std::vector<std::int32_t>> samples;
  std::vector<DecodedFrame> frames;
};

namespace detail {

struct DecodeState {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  DecodedFlac result;
  // Kept apart from the decoder's return value, because libFLAC can report an error, such as lost
  // sync, and still carry on to the end.
  bool error = false;
};

// On entry *bytes is the room in the buffer; on return it is the count delivered. With 10 bytes
// left and room for 8, two calls give 8 and 2, and a third reports the end.
inline FLAC__StreamDecoderReadStatus read(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                          size_t* bytes, void* data) {
  auto& state = *static_cast<DecodeState*>(data);
  const std::size_t left = state.bytes.size() - state.at;
  if (left == 0) {
    *bytes = 0;
    return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
  }
  *bytes = std::min(*bytes, left);
  std::memcpy(buffer, state.bytes.data() + state.at, *bytes);
  state.at += *bytes;
  return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

inline FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                            const FLAC__int32* const buffer[], void* data) {
  auto& state = *static_cast<DecodeState*>(data);
  auto& result = state.result;
  // The first frame fixes the number of channel vectors; later frames append their block to them.
  if (result.samples.empty()) {
    result.samples.resize(frame->header.channels);
  }
  DecodedFrame decoded{frame->header.channel_assignment, {}, frame->header.blocksize};
  for (unsigned c = 0; c < frame->header.channels; ++c) {
    decoded.subframe_types.push_back(frame->subframes[c].type);
    result.samples[c].insert(result.samples[c].end(), buffer[c], buffer[c] + frame->header.blocksize);
  }
  result.frames.push_back(decoded);
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

inline void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* data) {
  auto& result = static_cast<DecodeState*>(data)->result;
  if (block->type == FLAC__METADATA_TYPE_STREAMINFO) {
    result.channels = block->data.stream_info.channels;
    result.bits = block->data.stream_info.bits_per_sample;
    result.sample_rate = block->data.stream_info.sample_rate;
    result.total_samples = block->data.stream_info.total_samples;
  }
}

inline void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data) {
  static_cast<DecodeState*>(data)->error = true;
}

}  // namespace detail

// Decodes with MD5 checking on; `ok` is false on any decoder error or an MD5
// mismatch.
inline DecodedFlac decode_flac(std::span<const std::uint8_t> bytes) {
  detail::DecodeState state;
  state.bytes = bytes;
  FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
  // Has to be set before the decoder is initialised, or libFLAC ignores it.
  FLAC__stream_decoder_set_md5_checking(decoder, true);
  // The four null callbacks are seek, tell, length and end of file, which reading straight through
  // does not need.
  FLAC__stream_decoder_init_stream(decoder, detail::read, nullptr, nullptr, nullptr, nullptr,
                                   detail::write, detail::metadata, detail::error, &state);
  const bool decoded = FLAC__stream_decoder_process_until_end_of_stream(decoder);
  // The MD5 comparison is made in finish, so its result must be taken before the decoder is
  // deleted.
  const bool md5_matches = FLAC__stream_decoder_finish(decoder);
  FLAC__stream_decoder_delete(decoder);
  state.result.ok = decoded && md5_matches && !state.error;
  // A stream without audio frames never reaches write, so it gets its empty vectors here, one per
  // channel.
  if (state.result.samples.empty()) {
    state.result.samples.resize(state.result.channels);
  }
  return state.result;
}

}  // namespace sound_app::audio::testing
