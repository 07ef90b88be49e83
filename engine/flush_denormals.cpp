/*
 * Reads and writes the processor's floating-point control register so that a guard object can turn
 * denormal flushing on and later put the old mode back.
 */
#include "engine/flush_denormals.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace sound_app::engine {
namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr std::uint64_t kFlushBits = 0x8040;  // MXCSR: FTZ (bit 15) | DAZ (bit 6)
std::uint64_t read_mode() { return _mm_getcsr(); }
void write_mode(std::uint64_t mode) { _mm_setcsr(static_cast<unsigned int>(mode)); }
#elif defined(__aarch64__)
constexpr std::uint64_t kFlushBits = std::uint64_t{1} << 24;  // FPCR: FZ
std::uint64_t read_mode() {
  std::uint64_t mode = 0;
  asm volatile("mrs %0, fpcr" : "=r"(mode));
  return mode;
}
void write_mode(std::uint64_t mode) { asm volatile("msr fpcr, %0" : : "r"(mode)); }
#else
#error "no denormal flushing for this processor"
#endif

}  // namespace

// The OR leaves the other mode bits, such as rounding, as they were.
FlushDenormals::FlushDenormals() : saved_(read_mode()) { write_mode(saved_ | kFlushBits); }

// An inner guard saved the bits already set, so flushing stays on for the outer one.
FlushDenormals::~FlushDenormals() { write_mode(saved_); }

// On x86 both bits must be set; 0x8000 alone gives false.
bool flushes_denormals() { return (read_mode() & kFlushBits) == kFlushBits; }

}  // namespace sound_app::engine
