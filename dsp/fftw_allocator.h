/*
 * Lets std::vector keep samples and bins in memory from fftwf_malloc, which must go back through
 * fftwf_free.
 */
#pragma once

#include <fftw3.h>

#include <complex>
#include <cstddef>
#include <new>
#include <vector>

namespace sound_app::dsp {

// Allocates through fftwf_malloc so that buffers have the alignment FFTW's
// vectorised kernels were planned for.
template <typename T>
struct FftwAllocator {
  using value_type = T;

  FftwAllocator() = default;
  template <typename U>
  FftwAllocator(const FftwAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    // The byte count below would wrap for a huge count and yield too small a block, so such counts
    // throw first.
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    void* memory = fftwf_malloc(count * sizeof(T));
    if (memory == nullptr) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(memory);
  }
  void deallocate(T* pointer, std::size_t) noexcept { fftwf_free(pointer); }

  // With no state, one instance can free what another allocated, so vectors can hand over their
  // buffer on move assignment.
  template <typename U>
  bool operator==(const FftwAllocator<U>&) const noexcept {
    return true;
  }
};

using AlignedSamples = std::vector<float, FftwAllocator<float>>;
using AlignedBins = std::vector<std::complex<float>, FftwAllocator<std::complex<float>>>;

}  // namespace sound_app::dsp
