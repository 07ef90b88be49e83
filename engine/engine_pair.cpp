/*
 * Builds the audio side and the user-interface side around the same command rings, status and
 * sample ring.
 */
#include "engine/engine_pair.h"

#include <algorithm>

namespace sound_app::engine {

EnginePair create_engine(std::uint32_t sample_rate, std::uint64_t block) {
  EngineRings rings = make_engine_rings();
  auto status = std::make_shared<EngineStatus>();
  // At 48000 Hz this asks for 96000 samples; at rate 0 it is still 2000.
  auto [writer, reader] = make_sample_ring(2 * std::max<std::size_t>(sample_rate, 1000));
  auto loudness = dsp::LoudnessMeter::create(2, sample_rate, dsp::MeterReadings::Loudness);

  EnginePair pair;
  // Rings and status are copied here and moved into the handle below, so this must come first.
  pair.engine = std::make_unique<AudioEngine>(EngineRingAudioEnd(rings), status,
                                              std::move(writer), sample_rate, block);
  pair.handle = std::make_unique<EngineHandle>(std::move(rings), sample_rate, std::move(status));
  if (loudness) {
    pair.meter.loudness = std::move(*loudness);
  }
  pair.meter.ring = std::move(reader);
  pair.meter.sample_rate = sample_rate;
  return pair;
}

}  // namespace sound_app::engine
