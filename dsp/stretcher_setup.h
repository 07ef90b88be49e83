#pragma once

// What every use of Rubber Band's stretcher sets up the same way.

#include <rubberband/RubberBandStretcher.h>

#include <cstddef>
#include <memory>

namespace sound_app::dsp {

// The stretcher is made for 8 to 192 kHz (its R2 engine divides by zero below
// about 7 kHz); the rate it is told only sizes its windows.
inline constexpr double kLowestStretcherRate = 8000.0;
inline constexpr double kHighestStretcherRate = 192000.0;

// The rate to tell the stretcher for audio at `rate` Hz: `rate` brought into
// `lowest` to kHighestStretcherRate, where a caller may ask for a higher
// `lowest` than the stretcher needs.
std::size_t stretcher_rate(double rate, double lowest = kLowestStretcherRate);

// A logger for the stretcher that drops its diagnostics, which would otherwise
// go to standard error: offline its warnings about extreme ratios, and on the
// audio thread any write at all is forbidden.
std::shared_ptr<RubberBand::RubberBandStretcher::Logger> silent_stretcher_logger();

}  // namespace sound_app::dsp
