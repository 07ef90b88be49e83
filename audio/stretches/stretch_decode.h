#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "audio/byte_source.h"
#include "audio/decoded_audio.h"
#include "audio/ffmpeg_input.h"
#include "audio/sample_collector.h"
#include "base/audio_error.h"
#include "session/limits.h"

namespace sound_app::audio {

// How a long FLAC, MP3 or Ogg Opus track is shared out among decoders on every core:
// the demuxer reads the packets in order on one thread, each stretch of them
// goes to a decoder of its own, primed with the packets just before it, and
// the stretches are joined in order. Only a seam where the primed decoder
// gives what the decoder before it gave, to the bit, is kept; at any other
// seam the decoder before it goes on through the stretch, as one decoder
// would. So the samples, the damaged-packet counts and the first error are
// always those of one decode from start to end.
struct StretchPlan {
  // Shorter tracks are decoded in one piece on the calling thread.
  double shortest_seconds = 60.0;
  // Packets per stretch, 0 for about kStretchSeconds of the track; a stretch
  // ends sooner once its packets declare 2^20 frames.
  std::size_t stretch_packets = 0;
  // Where given, set to the number of seams kept, for tests to see that the
  // stretches were decoded apart.
  std::size_t* kept_seams = nullptr;

  static constexpr double kStretchSeconds = 5.0;
};

// The stretch plan for the track, or none when it is decoded in one piece:
// a track of another codec or container, or one shorter than the plan's
// shortest.
[[nodiscard]] std::optional<std::size_t> packets_per_stretch(const AVFormatContext& format,
                                                             const AVStream& stream,
                                                             const StretchPlan& plan);

// Reads and decodes the track in stretches of `stretch_packets` packets on
// the data-parallel pool, into the collector, counting every packet of every
// track against `max_packets` as read_packets does. Returns the decoder's
// codec name; sets `kept_seams`, where given, as StretchPlan's.
[[nodiscard]] std::expected<std::string, base::AudioError> decode_in_stretches(
    FfmpegInput& input, int stream_index, std::size_t stretch_packets, SampleCollector& collector,
    std::uint64_t max_packets, std::size_t* kept_seams);

// decode_stream with the given stretch plan (decode_stream takes the default).
[[nodiscard]] std::expected<DecodedAudio, base::AudioError> decode_stream_with_plan(
    ByteSource& source, const std::optional<std::string>& hint, const session::AudioLimits& limits,
    const StretchPlan& plan);

}  // namespace sound_app::audio
