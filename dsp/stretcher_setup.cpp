/*
 * Prepares the two things a Rubber Band stretcher is given here: a sample rate within bounds and a
 * logger that writes nothing.
 */
#include "dsp/stretcher_setup.h"

#include <algorithm>

namespace sound_app::dsp {
namespace {

struct SilentLogger final : RubberBand::RubberBandStretcher::Logger {
  void log(const char*) override {}
  void log(const char*, double) override {}
  void log(const char*, double, double) override {}
};

}  // namespace

std::size_t stretcher_rate(double rate, double lowest) {
  // The upper limit is applied last and the cast drops any fraction: 384000 gives 192000, 44100.5
  // gives 44100.
  return static_cast<std::size_t>(std::min(std::max(rate, lowest), kHighestStretcherRate));
}

std::shared_ptr<RubberBand::RubberBandStretcher::Logger> silent_stretcher_logger() {
  return std::make_shared<SilentLogger>();
}

}  // namespace sound_app::dsp
