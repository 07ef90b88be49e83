/*
 * Runs forward and inverse real transforms of one fixed frame size through FFTW. create checks the
 * sizes, computes the window and builds a pair of plans, which copies of an Stft then share.
 * forward and inverse run those plans on the caller's buffers, directly when both are aligned and
 * otherwise through temporary aligned copies. The window is only handed out, never applied here.
 */
#include "dsp/stft.h"

#include <fftw3.h>

#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>
#include <utility>

#include "dsp/fftw_planner.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kMinSize = 64;
constexpr std::size_t kMaxSize = 32768;

bool is_aligned(const void* pointer) {
  // fftwf_alignment_of is 0 for memory aligned like fftwf_malloc's, which the
  // plans were made with; the new-array calls require the same alignment.
  return fftwf_alignment_of(static_cast<float*>(const_cast<void*>(pointer))) == 0;
}

fftwf_complex* as_fftw(std::complex<float>* bins) {
  return reinterpret_cast<fftwf_complex*>(bins);
}

base::AudioError wrong_length(const char* what, std::size_t got, std::size_t want) {
  return base::AudioError::invalid_request(
      std::string("STFT ") + what + " holds " + std::to_string(got) + " values, not " +
      std::to_string(want));
}

}  // namespace

struct Stft::Plans {
  fftwf_plan forward = nullptr;
  fftwf_plan inverse = nullptr;

  Plans(const Plans&) = delete;
  Plans& operator=(const Plans&) = delete;
  // The two buffers serve only for planning and are freed on return; later calls pass their own
  // arrays. FFTW's planner is not thread-safe, so planning, like destroying a plan, happens under
  // the shared mutex, whereas executing a finished plan needs no lock.
  explicit Plans(std::size_t size) {
    AlignedSamples samples(size);
    AlignedBins bins(size / 2 + 1);
    const int n = static_cast<int>(size);
    const std::lock_guard lock(fftw_planner_mutex());
    forward = fftwf_plan_dft_r2c_1d(n, samples.data(), as_fftw(bins.data()), FFTW_ESTIMATE);
    inverse = fftwf_plan_dft_c2r_1d(n, as_fftw(bins.data()), samples.data(), FFTW_ESTIMATE);
  }
  ~Plans() {
    const std::lock_guard lock(fftw_planner_mutex());
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
  }
};

Stft::Stft(std::size_t size, std::size_t hop, std::vector<float> window,
           std::shared_ptr<const Plans> plans)
    : size_(size), hop_(hop), window_(std::move(window)), plans_(std::move(plans)) {}

std::expected<Stft, base::AudioError> Stft::create(std::size_t size, std::size_t hop) {
  if (size < kMinSize || size > kMaxSize || !std::has_single_bit(size) || hop < 1 ||
      hop > size / 2) {
    return std::unexpected(base::AudioError::invalid_request(
        "STFT size must be a power of two from 64 to 32768, hop at most half"));
  }
  std::vector<float> window(size);
  const float two_pi = 2.0F * std::numbers::pi_v<float>;
  const float divisor = static_cast<float>(size);
  for (std::size_t j = 0; j < size; ++j) {
    // Dividing by size and not size - 1 makes the window periodic: for 64 samples w[0] is 0, w[32]
    // is 1 and w[63] is about 0.002, not 0. Samples half a frame apart thus add up to 1.
    window[j] = 0.5F - 0.5F * std::cos(two_pi * static_cast<float>(j) / divisor);
  }
  return Stft(size, hop, std::move(window), std::make_shared<const Plans>(size));
}

std::expected<void, base::AudioError> Stft::forward(std::span<const float> input,
                                                    std::span<std::complex<float>> output) const {
  // The plan has its length built in and FFTW takes bare pointers, so a shorter span would be read
  // or written past its end. A frame of 64 samples needs 33 bins.
  if (input.size() != size_) {
    return std::unexpected(wrong_length("input", input.size(), size_));
  }
  if (output.size() != bins()) {
    return std::unexpected(wrong_length("output", output.size(), bins()));
  }
  if (is_aligned(input.data()) && is_aligned(output.data())) {
    // r2c leaves its input untouched, so a read-only buffer is safe to pass.
    fftwf_execute_dft_r2c(plans_->forward, const_cast<float*>(input.data()),
                          as_fftw(output.data()));
    return {};
  }
  // One misaligned span is enough to send both through copies. This path allocates on each call.
  AlignedSamples aligned_input(input.begin(), input.end());
  AlignedBins aligned_output(bins());
  fftwf_execute_dft_r2c(plans_->forward, aligned_input.data(), as_fftw(aligned_output.data()));
  std::copy(aligned_output.begin(), aligned_output.end(), output.begin());
  return {};
}

std::expected<void, base::AudioError> Stft::inverse(std::span<std::complex<float>> input,
                                                    std::span<float> output) const {
  if (input.size() != bins()) {
    return std::unexpected(wrong_length("input", input.size(), bins()));
  }
  if (output.size() != size_) {
    return std::unexpected(wrong_length("output", output.size(), size_));
  }
  // The plans were made with separate input and output arrays, so the two spans must not share
  // memory.
  if (is_aligned(input.data()) && is_aligned(output.data())) {
    fftwf_execute_dft_c2r(plans_->inverse, as_fftw(input.data()), output.data());
    return {};
  }
  // FFTW overwrites this copy and not the caller's bins, but callers cannot count on that, since
  // the aligned path above destroys them.
  AlignedBins aligned_input(input.begin(), input.end());
  AlignedSamples aligned_output(size_);
  fftwf_execute_dft_c2r(plans_->inverse, as_fftw(aligned_input.data()), aligned_output.data());
  std::copy(aligned_output.begin(), aligned_output.end(), output.begin());
  return {};
}

}  // namespace sound_app::dsp
