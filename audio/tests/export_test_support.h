/*
 * Builds predictable sample data for the export tests and gives them small helpers to read back
 * files and run outside tools. The generators place each sample on a whole quantisation step
 * through step_value, so a test can compare written samples exactly. Their output goes into
 * make_buffer, which wraps the channels with a sample rate.
 */
#pragma once

// Small buffers and file helpers shared by the export tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dsp/audio_buffer.h"

namespace sound_app::audio::testing {

// Samples that are whole steps of `bits` bits, so quantising them is exact.
inline float step_value(std::int64_t step, unsigned bits) {
  // Divides the step by 2^(bits - 1): step 16384 at 16 bits gives 0.5. A float has 24 significant
  // bits, so steps of up to 24 bits come through without rounding.
  return static_cast<float>(std::ldexp(static_cast<double>(step), -static_cast<int>(bits - 1)));
}

inline std::vector<float> stepped_sine(std::size_t frames, double cycles_per_frame, double amplitude,
                                       unsigned bits) {
  std::vector<float> samples(frames);
  const double full = std::ldexp(1.0, static_cast<int>(bits - 1));
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = amplitude * std::sin(2 * M_PI * cycles_per_frame * static_cast<double>(i));
    // Scaling by full - 1 keeps an amplitude of 1.0 within the signed range: at 16 bits the peak
    // is step 32767, not 32768.
    samples[i] = step_value(static_cast<std::int64_t>(std::round(value * (full - 1))), bits);
  }
  return samples;
}

inline std::vector<float> stepped_noise(std::size_t frames, unsigned bits, std::uint32_t seed) {
  std::mt19937 random(seed);
  const std::int64_t full = std::int64_t{1} << (bits - 1);
  // Covers the whole signed range, -32768 to 32767 at 16 bits. The same seed repeats the same
  // samples within one standard library.
  std::uniform_int_distribution<std::int64_t> step(-full, full - 1);
  std::vector<float> samples(frames);
  for (float& sample : samples) {
    sample = step_value(step(random), bits);
  }
  return samples;
}

inline dsp::AudioBuffer make_buffer(dsp::ChannelList channels, std::uint32_t rate = 44100) {
  auto buffer = dsp::AudioBuffer::create(std::move(channels), rate);
  EXPECT_TRUE(buffer.has_value());
  return *buffer;
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command and returns its standard output; the exit status goes
// to `status`.
inline std::string run_command(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return output;
  }
  char chunk[4096];
  std::size_t got = 0;
  // Reads to the end before pclose waits for the command. Appending by count keeps any zero bytes
  // in the output.
  while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
    output.append(chunk, got);
  }
  const int result = pclose(pipe);
  // A command ended by a signal has no exit code and is reported as -1, like a pipe that could not
  // be opened.
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

}  // namespace sound_app::audio::testing
