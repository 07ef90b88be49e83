#pragma once

#include <mutex>

namespace sound_app::dsp {

// FFTW's planner (plan creation and destruction) is not thread-safe; every plan in
// the process is made and destroyed while holding this one lock. Executing a plan
// needs no lock.
std::mutex& fftw_planner_mutex();

}  // namespace sound_app::dsp
