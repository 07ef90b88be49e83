/*
 * Supplies a Rubber Band logger whose three overloads, one for each number of values in a message,
 * do nothing, so no diagnostics are written.
 */
#include "dsp/silent_stretcher_logger.h"

namespace sound_app::dsp {
namespace {

struct SilentLogger final : RubberBand::RubberBandStretcher::Logger {
  void log(const char*) override {}
  void log(const char*, double) override {}
  void log(const char*, double, double) override {}
};

}  // namespace

std::shared_ptr<RubberBand::RubberBandStretcher::Logger> silent_stretcher_logger() {
  return std::make_shared<SilentLogger>();
}

}  // namespace sound_app::dsp
