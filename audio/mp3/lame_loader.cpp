/*
 * Opens the LAME library at run time and hands out its entry points as a table of function
 * pointers. LameLibrary::open looks the symbols up one by one with bind, and loader_error turns
 * the loader's pending message into the reason for a failure. The resulting object owns the
 * library handle, and the pointers in its table are valid only while that object, or the one it
 * was moved into, exists.
 */
#include "audio/mp3/lame_loader.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <string>
#include <utility>

namespace sound_app::audio {

namespace {

base::AudioError load_error(std::string_view reason) {
  return base::AudioError::codec_unavailable(fmt::format("LAME could not be loaded: {}", reason));
}

std::string loader_error() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}

template <class Function>
bool bind(void* handle, const char* name, Function& function) {
  // Clears an older message, so that a later dlerror speaks of this lookup.
  dlerror();
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    return false;
  }
  function = reinterpret_cast<Function>(symbol);
  return true;
}

}  // namespace

std::expected<LameLibrary, base::AudioError> LameLibrary::open(const std::filesystem::path& path) {
  if (!path.is_absolute()) {
    return std::unexpected(load_error(fmt::format("{} is not an absolute path", path.string())));
  }
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    return std::unexpected(load_error(loader_error()));
  }
  LameFunctions functions;
  // The result is ignored because this entry point is optional; when it is absent its pointer
  // stays null, which users of the table must check.
  bind(handle, "lame_get_lametag_frame", functions.get_lametag_frame);
  // The chain stops at the first missing symbol, leaving its message pending for loader_error.
  const bool bound = bind(handle, "lame_init", functions.init) &&
                     bind(handle, "lame_set_num_channels", functions.set_num_channels) &&
                     bind(handle, "lame_set_in_samplerate", functions.set_in_samplerate) &&
                     bind(handle, "lame_set_brate", functions.set_brate) &&
                     bind(handle, "lame_set_quality", functions.set_quality) &&
                     bind(handle, "lame_set_mode", functions.set_mode) &&
                     bind(handle, "lame_init_params", functions.init_params) &&
                     bind(handle, "lame_encode_buffer_ieee_float", functions.encode_buffer_ieee_float) &&
                     bind(handle, "lame_encode_flush", functions.encode_flush) &&
                     bind(handle, "lame_close", functions.close);
  if (!bound) {
    // The text is copied before dlclose, which can replace the loader's message.
    const std::string reason = loader_error();
    dlclose(handle);
    return std::unexpected(load_error(reason));
  }
  return LameLibrary(handle, functions);
}

// The emptied source skips dlclose, so the library is closed once.
LameLibrary::LameLibrary(LameLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), functions_(other.functions_) {}

LameLibrary::~LameLibrary() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

}  // namespace sound_app::audio
