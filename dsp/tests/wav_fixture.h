#pragma once

// Writes test buffers as 32-bit float WAV files for outside tools to read.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dsp/audio_buffer.h"

namespace sound_app::dsp::testing {

inline void write_float_wav(const std::filesystem::path& path, const AudioBuffer& buffer) {
  const auto channels = static_cast<std::uint16_t>(buffer.channels.size());
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(buffer.frames() * channels * 4);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(3);  // IEEE float
  u16(channels);
  u32(buffer.sample_rate);
  u32(buffer.sample_rate * channels * 4);
  u16(static_cast<std::uint16_t>(channels * 4));
  u16(32);
  out.write("data", 4);
  u32(data_bytes);
  const std::vector<float> interleaved = AudioBuffer::interleave(buffer.channels);
  out.write(reinterpret_cast<const char*>(interleaved.data()),
            static_cast<std::streamsize>(interleaved.size() * 4));
}

// Runs a shell command and returns what it wrote to standard output and error.
inline std::string run_command(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
  pclose(pipe);
  return output;
}

}  // namespace sound_app::dsp::testing
