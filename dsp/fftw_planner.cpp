/*
 * Keeps the process-wide lock in a function-local static, built on first use.
 */
#include "dsp/fftw_planner.h"

namespace sound_app::dsp {

std::mutex& fftw_planner_mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace sound_app::dsp
