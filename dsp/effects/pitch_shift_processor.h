#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/effects/kind_processor.h"
#include "dsp/effects/variable_resampler.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace sound_app::dsp {

// Transposes by 2^((semitones + cents / 100) / 12): Rubber Band's R2 (Faster)
// engine in real-time mode stretches the input by that factor, and a
// variable-rate resampler brings it back to its length, which raises its pitch
// by the same factor and changes pitch without clicking. (Rubber Band's own
// resampler, which its pitch methods use, costs several times ours and
// allocates when its ratio changes.) The stretcher hands back a varying number
// of frames per call, so the output goes through a FIFO of our own that starts
// with latency() frames of silence: every call then returns exactly as many
// frames as it was given, delayed by latency(), which stays the same for the
// processor's life.
class PitchShiftProcessor final : public KindProcessor<session::PitchShift> {
 public:
  // The largest block handed to the stretcher at once.
  static constexpr std::size_t kChunkFrames = 1024;

  PitchShiftProcessor(const session::PitchShift& settings, float rate, std::size_t channels);
  ~PitchShiftProcessor() override;
  PitchShiftProcessor(const PitchShiftProcessor&) = delete;
  PitchShiftProcessor& operator=(const PitchShiftProcessor&) = delete;

  // Needs at least the built channel count (further channels pass unchanged);
  // with fewer, or an empty range, nothing happens.
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;
  std::size_t latency() const override { return latency_; }

  // Frames the FIFO could not supply and that were filled with silence; stays 0
  // unless the stretcher holds back more than latency() allows for.
  std::size_t shortfall_frames() const { return shortfall_frames_; }

 private:
  class OutputFifo {
   public:
    OutputFifo(std::size_t channels, std::size_t capacity);
    void clear_to_silence(std::size_t frames);
    // Appends frames of each channel; what does not fit is dropped.
    void push(const std::vector<std::vector<float>>& source, std::size_t frames);
    // Moves up to `frames` frames out; returns how many there were.
    std::size_t pop(ChannelPointers target, std::size_t offset, std::size_t frames);

   private:
    std::vector<std::vector<float>> rings_;
    std::size_t capacity_;
    std::size_t read_ = 0;
    std::size_t size_ = 0;
  };

  // Sets the stretcher's and the resampler's ratio to the new pitch.
  void settings_changed() override;
  double pitch_scale() const;
  void prime();
  std::size_t measure_delay();
  void feed(const float* const* input, std::size_t frames);
  void drain_stretcher();

  std::size_t channels_;
  std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
  // Takes the stretcher's output back to the input's length, at the ratio the
  // stretcher stretched it by: each piece is resampled as soon as it is
  // retrieved, at the ratio it was stretched with.
  VariableResampler resampler_;
  // Frames of silence the FIFO starts with: as far as the stretcher's output
  // count can fall behind its input.
  std::size_t lead_in_ = 0;
  // Where an impulse comes out: the lead-in plus the stretcher's own placement.
  std::size_t latency_ = 0;
  std::vector<std::vector<float>> retrieved_;
  std::vector<float> silence_;
  OutputFifo fifo_;
  std::size_t discard_ = 0;
  std::size_t shortfall_frames_ = 0;
};

}  // namespace sound_app::dsp
