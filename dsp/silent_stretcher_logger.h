#pragma once

#include <rubberband/RubberBandStretcher.h>

#include <memory>

namespace sound_app::dsp {

// A logger for Rubber Band's stretcher that drops its diagnostics, which would
// otherwise go to standard error: offline its warnings about extreme ratios, and
// on the audio thread any write at all is forbidden.
std::shared_ptr<RubberBand::RubberBandStretcher::Logger> silent_stretcher_logger();

}  // namespace sound_app::dsp
