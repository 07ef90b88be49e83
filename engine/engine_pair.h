#pragma once

// The engine and what the user-interface side keeps of it, made together for one
// sample rate and block length before any stream exists.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/analysis/loudness_meter.h"
#include "engine/audio_engine.h"
#include "engine/engine_handle.h"
#include "engine/sample_ring.h"

namespace sound_app::engine {

// The loudness of what the engine plays: the reading end of its output-sample
// ring and a meter for two channels at the engine's rate (none when the meter
// cannot be made for that rate).
struct OutputMeter {
  std::optional<dsp::LoudnessMeter> loudness;
  std::vector<float> samples;
  SampleRingReader ring;
  std::uint32_t sample_rate = 0;
};

struct EnginePair {
  std::unique_ptr<AudioEngine> engine;  // moves into the output callback
  std::unique_ptr<EngineHandle> handle;
  OutputMeter meter;
};

// `block` is held to 16..8192 frames; the output-sample ring holds
// 2 × max(rate, 1000) samples. Cannot fail.
EnginePair create_engine(std::uint32_t sample_rate, std::uint64_t block);

}  // namespace sound_app::engine
