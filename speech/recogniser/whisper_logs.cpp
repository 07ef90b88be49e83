/*
 * Cleans each library message, picks its level from its text first and from ggml's number second,
 * and writes it to the application log. The same callback serves both libraries.
 */
#include "speech/recogniser/whisper_logs.h"

#include <array>
#include <string>

#include "base/utf8_lossy.h"
#include "speech/recogniser/unicode_space.h"

namespace ml::speech {
namespace {

constexpr std::string_view kMetalCompileError = "ggml_metal_library_init_from_source: error compiling source";
constexpr std::array<std::string_view, 3> kTensorApiNotes = {
    "the tensor API is not supported",
    "the tensor API does not support bfloat",
    "tensor API disabled for",
};

}  // namespace

base::log::Level whisper_log_level(int ggml_level, std::string_view message) {
  using base::log::Level;
  // Text is checked before the number, so these messages drop to debug even when ggml marks them
  // as errors. This one must open the message; the notes below may stand anywhere in it.
  if (message.starts_with(kMetalCompileError)) {
    return Level::Debug;
  }
  for (const std::string_view note : kTensorApiNotes) {
    if (message.find(note) != std::string_view::npos) {
      return Level::Debug;
    }
  }
  switch (ggml_level) {
    case 1:
      return Level::Debug;
    case 2:
      return Level::Info;
    case 3:
      return Level::Warn;
    case 4:
      return Level::Error;
    default:
      // Continuations (5) land here too.
      return Level::Trace;
  }
}

void whisper_log_callback(int ggml_level, const char* text) {
  if (text == nullptr) {
    return;
  }
  // Named so that it outlives `message`, which is a view into it.
  const std::string valid = base::utf8_lossy(text);
  const std::string_view message = trim_unicode_space(valid);
  if (message.empty()) {
    return;
  }
  ORV_LOG(whisper_log_level(ggml_level, message), kWhisperLogTarget, "{}", message);
}

void install_whisper_log_hooks(WhisperApi& api) {
  api.once_for_log_hooks([&api] { api.set_log_hooks(&whisper_log_callback); });
}

}  // namespace ml::speech
