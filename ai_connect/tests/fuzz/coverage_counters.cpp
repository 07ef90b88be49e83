// Coverage for libFuzzer from GCC's -finstrument-functions: every instrumented
// call (function and call site) bumps one 8-bit counter that libFuzzer watches.
// GCC has no -fsanitize=fuzzer, and libFuzzer no longer reads -fsanitize-coverage=trace-pc.

#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);

namespace {

constexpr std::size_t kCounters = 1 << 16;
alignas(64) std::uint8_t counters[kCounters];

struct Registration {
  Registration() { __sanitizer_cov_8bit_counters_init(counters, counters + kCounters); }
} registration;

}  // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* function, void* call_site) {
  const auto edge = reinterpret_cast<std::uintptr_t>(call_site) ^ (reinterpret_cast<std::uintptr_t>(function) << 1);
  std::uint8_t& counter = counters[(edge ^ (edge >> 16)) & (kCounters - 1)];
  counter = static_cast<std::uint8_t>(counter + 1);
}

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) {}
