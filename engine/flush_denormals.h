#pragma once

// The effect processors do not flush denormal numbers themselves, and a decaying
// reverb or filter tail full of them costs many times the work of plain numbers.
// The render runs under this guard, which switches the calling thread's floating
// point unit to flush-to-zero and denormals-are-zero for its lifetime and then
// restores whatever mode the caller had (the device thread, or the user-interface
// thread when it pumps an engine of its own).

#include <cstdint>

namespace sound_app::engine {

class FlushDenormals {
 public:
  FlushDenormals();
  ~FlushDenormals();
  FlushDenormals(const FlushDenormals&) = delete;
  FlushDenormals& operator=(const FlushDenormals&) = delete;

 private:
  std::uint64_t saved_;
};

// Whether the calling thread flushes denormal results to zero and reads denormal
// inputs as zero (both, on x86; the one switch that does both, on arm64).
bool flushes_denormals();

}  // namespace sound_app::engine
