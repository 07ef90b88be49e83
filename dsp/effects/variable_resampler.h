#pragma once

#include <cstddef>
#include <vector>

#include "dsp/effects/windowed_sinc.h"

namespace sound_app::dsp {

// Resamples planar float audio by a ratio (input frames per output frame) that
// may change between calls, with a Kaiser-windowed sinc whose cutoff follows the
// lower of the two rates, so nothing aliases at any ratio. Every buffer is sized
// in the constructor for the ratios it is told it will meet; process() allocates
// nothing. Output frame n lies at input time sum of the ratios before it: the
// resampler delays nothing, it only waits for the input a frame's filter spans.
class VariableResampler {
 public:
  // The output of one step of process(), at most kPieceFrames frames per channel.
  static constexpr std::size_t kPieceFrames = 4096;

  // Every ratio set later lies in [least_ratio, most_ratio] (others are clamped
  // to it); `ratio` is the first.
  VariableResampler(std::size_t channels, double least_ratio, double most_ratio, double ratio);

  // Takes effect from the next output frame on: input already handed over but
  // still held comes out at the new ratio too.
  void set_ratio(double ratio);

  // Resamples `frames` frames of each channel of `input`, calling
  // `sink(output, count)` for each piece that comes out (output holds one
  // vector per channel, `count` frames valid in each).
  template <typename Sink>
  void process(const float* const* input, std::size_t frames, Sink&& sink) {
    for (std::size_t done = 0; done < frames;) {
      done += append(input, done, frames - done);
      while (fill_piece()) {
        sink(output_, piece_frames_);
        piece_frames_ = 0;
      }
      drop_spent_input();
    }
    if (piece_frames_ > 0) {
      sink(output_, piece_frames_);
      piece_frames_ = 0;
    }
  }

  // Forgets the signal it holds: what follows is resampled as from silence.
  void clear();

  // How many input frames past an output frame's position the resampler waits
  // for before it makes that frame, at `ratio`.
  std::size_t lookahead(double ratio) const;

  // How many output frames, at most, it holds back at `ratio`.
  std::size_t lag_at(double ratio) const;

 private:
  // Appends up to `frames` frames from `offset` on to the held input, as many
  // as fit; returns how many.
  std::size_t append(const float* const* input, std::size_t offset, std::size_t frames);
  // Makes output frames while the input they span is held; true when the piece
  // is full.
  bool fill_piece();
  // One output frame into the piece, around held frame `centre` plus `fraction`.
  void resample_frame(std::size_t centre, float fraction);
  // Moves the held input no later output frame can reach out of the buffer.
  void drop_spent_input();

  WindowedSinc kernel_;
  std::size_t channels_;
  double least_ratio_;
  double most_ratio_;
  double ratio_ = 1.0;
  // The filter's half width in input frames at the current ratio, and its
  // kernel scale there (table points per input frame) and gain.
  std::size_t half_width_ = 0;
  float kernel_step_ = 0.0F;
  float gain_ = 1.0F;
  // The widest half width any ratio needs: the held input always reaches that
  // far back from the next output frame.
  std::size_t widest_half_width_;
  // Held input per channel; the first `filled_` frames are valid, and the next
  // output frame lies at `position_` in it.
  std::vector<std::vector<float>> held_;
  std::size_t filled_ = 0;
  double position_ = 0.0;
  std::vector<float> taps_;
  std::vector<std::vector<float>> output_;
  std::size_t piece_frames_ = 0;
};

}  // namespace sound_app::dsp
