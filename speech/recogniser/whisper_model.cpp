/*
 * Opens a model file and ties the resulting context to the API that must later free it. The file's
 * name decides whether token times by DTW are requested and with which preset, so a renamed model
 * may lose them. Path checks come before the library call, and each failure returns as an Error.
 */
#include "speech/recogniser/whisper_model.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>

#include "base/utf8_lossy.h"
#include "speech/recogniser/whisper_logs.h"

namespace ml::speech {
namespace {

struct PresetRule {
  std::string_view prefix;
  int preset;
};

// The first matching prefix wins, so the longer ".en" names must stay ahead of their shorter
// forms: "ggml-small.en-x.bin" gives 7, but would give 8 if "ggml-small" came first.
constexpr std::array<PresetRule, 5> kPresetRules = {{
    {"ggml-large-v3-turbo", 14},
    {"ggml-small.en", 7},
    {"ggml-small", 8},
    {"ggml-base.en", 5},
    {"ggml-base", 6},
}};

constexpr std::string_view kNoContext = "Failed to create a new whisper context.";

}  // namespace

// The deleter holds its own copy of the API pointer, so the API outlives the context whichever
// member goes first. Copies of the model share one context.
WhisperModel::WhisperModel(std::shared_ptr<WhisperApi> api, WhisperContext* context)
    : api_(std::move(api)), context_(context, [api = api_](WhisperContext* opened) { api->free(opened); }) {}

AlignmentPreset alignment_preset(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Without a usable name the default result leaves DTW off; the model can still be opened.
  if (name.empty() || name == "." || name == ".." || !base::is_valid_utf8(name)) {
    return {};
  }
  for (const PresetRule& rule : kPresetRules) {
    if (name.starts_with(rule.prefix)) {
      return {.preset = rule.preset, .dtw = true};
    }
  }
  return {};
}

std::expected<WhisperModel, Error> open_whisper_model(std::shared_ptr<WhisperApi> api, std::string_view path,
                                                      bool gpu) {
  // Installed before the model is loaded, so that messages from loading reach the application log.
  install_whisper_log_hooks(*api);
  const AlignmentPreset timing = alignment_preset(path);
  if (!base::is_valid_utf8(path)) {
    return std::unexpected(Error::model("the model path is not text"));
  }
  // The library takes a C string, which would end at this byte and so name a different file.
  if (const std::size_t nul = path.find('\0'); nul != std::string_view::npos) {
    return std::unexpected(Error::model(fmt::format(
        "whisper: {}", fmt::format("A null byte was detected in a user-provided string. Index: {}", nul))));
  }
  // A string_view need not end in a null byte, so c_str() needs this copy.
  const std::string terminated(path);
  const WhisperContextParams params{
      .use_gpu = gpu,
      .dtw_token_timestamps = timing.dtw,
      .dtw_aheads_preset = timing.preset,
  };
  WhisperContext* context = api->init_from_file_with_params_no_state(terminated.c_str(), params);
  if (context == nullptr) {
    return std::unexpected(Error::model(fmt::format("whisper: {}", kNoContext)));
  }
  return WhisperModel(std::move(api), context);
}

std::expected<WhisperModel, Error> open_whisper_model(std::string_view path, bool gpu) {
  std::shared_ptr<WhisperApi> api = system_whisper_api();
  // Tested here because the overload called below dereferences the API at once.
  if (!api) {
    return std::unexpected(Error::unavailable(std::string(kNotInThisBuild)));
  }
  return open_whisper_model(std::move(api), path, gpu);
}

}  // namespace ml::speech
