#pragma once

// Fixtures made at test time by peer tools (ffmpeg, sox, opusenc) and ffmpeg's
// own decoding of them, the oracle the decoder is compared with.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::audio::testing {

inline std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs a shell command with its output silenced; true when it exits with 0.
inline bool run_quietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Makes `out` with ffmpeg from a lavfi source: `source` is the source filter
// (such as "sine=f=440:d=1"), `options` the encoding options.
inline bool ffmpeg_make(const std::filesystem::path& out, const std::string& source,
                        const std::string& options) {
  return run_quietly("ffmpeg -nostdin -y -hide_banner -f lavfi -i " + shell_quote(source) + " " +
                     options + " " + shell_quote(out.string()));
}

// Re-encodes `in` into `out` with ffmpeg.
inline bool ffmpeg_convert(const std::filesystem::path& in, const std::filesystem::path& out,
                           const std::string& options) {
  return run_quietly("ffmpeg -nostdin -y -hide_banner -i " + shell_quote(in.string()) + " " +
                     options + " " + shell_quote(out.string()));
}

// ffmpeg's decoding of the file as interleaved 32-bit floats; `input_options`
// go before the input (such as "-c:a libopus").
inline std::vector<float> ffmpeg_decode_f32(const std::filesystem::path& file,
                                            const std::string& input_options = "") {
  const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -threads 1 " +
                              input_options + " -i " + shell_quote(file.string()) +
                              " -map 0:a:0 -f f32le -";
  std::vector<float> samples;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return samples;
  }
  float block[4096];
  std::size_t count = 0;
  while ((count = std::fread(block, sizeof(float), 4096, pipe)) > 0) {
    samples.insert(samples.end(), block, block + count);
  }
  ::pclose(pipe);
  return samples;
}

}  // namespace sound_app::audio::testing
