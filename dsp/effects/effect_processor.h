#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sound_app::dsp {

// The channels a processor works on: one pointer per channel, each at least as
// long as the `end` frame of the call.
using ChannelPointers = std::span<float* const>;

// A real-time effect processor. Built off the audio thread (build_effect_processor),
// then used by one thread at a time. process, reset, latency and set_param never
// allocate, lock, wait or log.
class EffectProcessor {
 public:
  virtual ~EffectProcessor() = default;

  // Reads and replaces frames [start, end) of the channels it handles; other
  // channels and frames stay untouched. Splitting a range into several calls gives
  // the same output unless the kind has a per-block step (gain ramp, phaser
  // coefficient schedule, pitch-shift chunks).
  virtual void process(ChannelPointers channels, std::size_t start, std::size_t end) = 0;
  // Clears delay lines, envelopes and filter memories (what exactly is per kind).
  virtual void reset() = 0;
  // The delay the processor adds, in frames.
  virtual std::size_t latency() const = 0;
  // Clamps the value into the parameter's range and stores it (a NaN stores
  // nothing); true for every parameter number the kind has.
  virtual bool set_param(std::uint32_t index, float value) = 0;
};

}  // namespace sound_app::dsp
