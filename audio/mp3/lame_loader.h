#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>

#include "base/audio_error.h"

namespace sound_app::audio {

// The LAME entry points that MP3 export uses, by our own declarations of
// LAME's C interface (the library is opened at run time, never linked).
struct LameFunctions {
  using Handle = void*;

  std::size_t (*get_lametag_frame)(Handle, unsigned char* buffer, std::size_t size) = nullptr;  // optional
  Handle (*init)() = nullptr;
  int (*set_num_channels)(Handle, int) = nullptr;
  int (*set_in_samplerate)(Handle, int) = nullptr;
  int (*set_brate)(Handle, int) = nullptr;
  int (*set_quality)(Handle, int) = nullptr;
  int (*set_mode)(Handle, int) = nullptr;
  int (*init_params)(Handle) = nullptr;
  int (*encode_buffer_ieee_float)(Handle, const float* left, const float* right, int frames,
                                  unsigned char* out, int out_size) = nullptr;
  int (*encode_flush)(Handle, unsigned char* out, int out_size) = nullptr;
  int (*close)(Handle) = nullptr;
};

// One opened LAME library; closed when dropped.
class LameLibrary {
 public:
  // Opens the library file at an absolute path (never a bare name, so the
  // loader searches no folders) and binds the entry points in their order.
  // Fails CodecUnavailable "LAME could not be loaded: {}" with the loader's
  // text or the first missing entry point.
  [[nodiscard]] static std::expected<LameLibrary, base::AudioError> open(const std::filesystem::path& path);

  LameLibrary(LameLibrary&& other) noexcept;
  LameLibrary& operator=(LameLibrary&&) = delete;
  LameLibrary(const LameLibrary&) = delete;
  LameLibrary& operator=(const LameLibrary&) = delete;
  ~LameLibrary();

  const LameFunctions& functions() const { return functions_; }

 private:
  LameLibrary(void* handle, LameFunctions functions) : handle_(handle), functions_(functions) {}

  void* handle_;
  LameFunctions functions_;
};

}  // namespace sound_app::audio
