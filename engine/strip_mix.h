#pragma once

// The per-strip steps of a mix block: fader, pan and mute ramp into strip_out,
// sends into bus inputs, and the meters.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/mix_graph.h"

namespace sound_app::engine {

// One or two source channels; a one-channel source is its own left and right.
struct StripSource {
  const float* left = nullptr;
  const float* right = nullptr;
  std::size_t width = 1;

  static StripSource of(const ChannelBuffers& channels) {
    return {channels[0].data(), channels[channels.size() > 1 ? 1 : 0].data(),
            channels.size() > 1 ? std::size_t{2} : std::size_t{1}};
  }
};

struct PanGains {
  float left = 1.0f;
  float right = 1.0f;
};

// The gains of a pan position (clamped to −1..1) under a pan law.
PanGains pan_gains(session::PanLaw law, float pan);

// Scratch space a strip or send writes its per-sample automation values into.
struct AutomationScratch {
  std::span<float> volume;
  std::span<float> pan;
};

// Fader, pan and mute ramp of n frames from `source` into `out` (two buffers).
// A two-channel source is always panned by balance.
void mix_strip(CompiledStrip& strip, StripSource source, bool muted, std::uint64_t position,
               std::size_t n, AutomationScratch scratch, ChannelBuffers& out);

// Adds the source × the send's level × `factor` into its bus's input.
void mix_send(const CompiledSend& send, StripSource source, float factor, std::uint64_t position,
              std::size_t n, std::span<float> scratch, std::span<BusEntry> buses);

// Raises strip k's peaks and stores its RMS values from n frames of `out`.
void meter_strip(StripMeters& meters, std::size_t k, const ChannelBuffers& out, std::size_t n);

}  // namespace sound_app::engine
