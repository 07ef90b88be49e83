/*
 * Pulls packets from a source until its regular end and only then drains the decoder; an error
 * from reading, decoding or the packet limit returns at once without draining.
 */
#include "audio/packet_loop.h"

namespace sound_app::audio {

std::expected<void, base::AudioError> read_packets(PacketSource& source,
                                                   SampleCollector& collector,
                                                   std::uint64_t max_packets) {
  std::uint64_t packets = 0;
  while (true) {
    const std::expected<PacketSource::Packet, base::AudioError> packet = source.read_packet();
    if (!packet) {
      return std::unexpected(packet.error());
    }
    if (*packet == PacketSource::Packet::End) {
      return source.drain(collector);
    }
    // Counts before looking at the track: with a limit of 3 a fourth packet fails, even one of
    // another track.
    if (++packets > max_packets) {
      return std::unexpected(base::AudioError::over_limit("too many packets"));
    }
    if (*packet == PacketSource::Packet::ChosenTrack) {
      if (auto decoded = source.decode_packet(collector); !decoded) {
        return decoded;
      }
    }
  }
}

}  // namespace sound_app::audio
