#pragma once

// The level-controlling kinds. Each detects one level per frame from the first
// min(channels, 8) channels together and applies one gain to all of them, so the
// stereo image stays put; further channels pass unchanged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/kind_processor.h"
#include "dsp/effects/smoothed_value.h"

namespace sound_app::dsp {

class CompressorProcessor final : public KindProcessor<session::Compressor> {
 public:
  CompressorProcessor(const session::Compressor& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override { envelope_db_.jump_to(kInitialEnvelopeDb); }

  // The gain in dB (before make-up) for an envelope level.
  static float gain_db(const session::Compressor& settings, float envelope_db);

 private:
  static constexpr float kInitialEnvelopeDb = -120.0F;
  float rate_;
  SmoothedValue envelope_db_{kInitialEnvelopeDb};
};

// Looks 5 ms ahead: the output is the input delayed by latency() frames, with a
// gain that never rises above what the delayed sample needed, and clamped to the
// ceiling.
class LimiterProcessor final : public KindProcessor<session::Limiter> {
 public:
  LimiterProcessor(const session::Limiter& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  // Clears the delay, the gain history and the gain; the write position stays.
  void reset() override;
  std::size_t latency() const override { return lookahead_; }

 private:
  // The smallest required gain of the current frame and the previous `lookahead_`
  // frames, kept as a monotonic queue so a frame costs O(1) on average instead of
  // a scan of the whole history. Gains are never NaN, so the minimum is exact.
  class WindowMinimum {
   public:
    explicit WindowMinimum(std::size_t span);
    void fill(float value, std::uint64_t now);
    float push(float value, std::uint64_t now);

   private:
    std::size_t span_;
    std::vector<float> values_;
    std::vector<std::uint64_t> times_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
  };

  float rate_;
  std::size_t lookahead_;
  std::vector<float> delay_;    // lookahead_ frames of kMaxEffectChannels samples
  std::vector<float> history_;  // the required gain of each of the last lookahead_ frames
  WindowMinimum minimum_;
  std::size_t write_ = 0;
  std::uint64_t frame_clock_ = 0;
  SmoothedValue gain_{1.0F};
};

class GateProcessor final : public KindProcessor<session::Gate> {
 public:
  GateProcessor(const session::Gate& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  float rate_;
  float envelope_ = 0.0F;
  SmoothedValue gain_{1.0F};
};

// Turns down only the band above `freq_hz`, by as many dB as its envelope lies
// over the threshold, at most `max_reduction_db`.
class DeEsserProcessor final : public KindProcessor<session::DeEsser> {
 public:
  DeEsserProcessor(const session::DeEsser& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  // Designs the side chain's high-pass for the current frequency.
  void settings_changed() override;

  static constexpr float kInitialEnvelopeDb = -120.0F;
  float rate_;
  BiquadCoefficients side_chain_;
  std::array<BiquadState, kMaxEffectChannels> states_{};
  SmoothedValue envelope_db_{kInitialEnvelopeDb};
};

class LevelerProcessor final : public KindProcessor<session::Leveler> {
 public:
  LevelerProcessor(const session::Leveler& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  float rate_;
  SmoothedValue power_{0.0F};
  SmoothedValue gain_db_{0.0F};
};

}  // namespace sound_app::dsp
