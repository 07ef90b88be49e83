#pragma once

// How a processor's gains and levels move to a new target without a jump: in a
// straight line across one block, or through a one-pole filter frame by frame.

#include <cstddef>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {

// A value that moves to each new target in a straight line across the next
// block of frames, arriving at the block's last frame.
class LinearRamp {
 public:
  explicit LinearRamp(float value) : value_(value) {}

  // The value at each frame of one block.
  class Block {
   public:
    Block(float from, float to, std::size_t frames)
        : from_(from), step_(to - from), length_(static_cast<float>(frames)) {}
    // The value at frame `i` (0 is the block's first frame).
    float at(std::size_t i) const { return from_ + step_ * (static_cast<float>(i + 1) / length_); }

   private:
    float from_;
    float step_;
    float length_;
  };

  // The ramp from the current value to `target` across `frames` frames; the
  // value is `target` from then on (at once when the block is empty).
  Block ramp_to(float target, std::size_t frames) {
    const Block block(value_, target, frames);
    value_ = target;
    return block;
  }
  void jump_to(float value) { value_ = value; }

 private:
  float value_;
};

// A value that follows its target through a one-pole filter, one step a frame,
// with coefficients of smoothing_coefficient.
class SmoothedValue {
 public:
  explicit SmoothedValue(float value) : value_(value) {}

  float value() const { return value_; }
  void jump_to(float value) { value_ = value; }

  float follow(float target, float coefficient) {
    value_ = smooth_toward(value_, target, coefficient);
    return value_;
  }
  // With `rising` while the target lies above the value, else `falling`.
  float follow(float target, float rising, float falling) {
    return follow(target, target > value_ ? rising : falling);
  }

 private:
  float value_;
};

}  // namespace sound_app::dsp
