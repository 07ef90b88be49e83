#pragma once

#include <cstdint>
#include <expected>

#include "audio/sample_collector.h"
#include "base/audio_error.h"

namespace sound_app::audio {

// A demuxed stream with its packet decoder, as read_packets drives it.
class PacketSource {
 public:
  enum class Packet { End, OtherTrack, ChosenTrack };

  virtual ~PacketSource() = default;
  // Reads the next packet of any track; End when the stream is over.
  [[nodiscard]] virtual std::expected<Packet, base::AudioError> read_packet() = 0;
  // Decodes the packet of the chosen track just read into the collector.
  [[nodiscard]] virtual std::expected<void, base::AudioError> decode_packet(SampleCollector& collector) = 0;
  // Hands over what the decoder still holds once the stream has ended.
  [[nodiscard]] virtual std::expected<void, base::AudioError> drain(SampleCollector& collector) = 0;
};

// Reads packets until the stream ends, counting every packet of every track
// against `max_packets` ("too many packets") and decoding those of the chosen
// track.
[[nodiscard]] std::expected<void, base::AudioError> read_packets(PacketSource& source,
                                                                 SampleCollector& collector,
                                                                 std::uint64_t max_packets);

}  // namespace sound_app::audio
