#pragma once

// One whisper context opened from a model file without a recognition state, shared by every
// run on it; the context is freed when the last holder lets go.

#include <expected>
#include <memory>
#include <string_view>

#include "speech/error.h"
#include "speech/recogniser/whisper_api.h"

namespace ml::speech {

inline constexpr std::string_view kNotInThisBuild = "speech recognition is not part of this build";

class WhisperModel {
 public:
  WhisperModel(std::shared_ptr<WhisperApi> api, WhisperContext* context);

  WhisperApi& api() const { return *api_; }
  WhisperContext* context() const { return context_.get(); }

 private:
  std::shared_ptr<WhisperApi> api_;
  std::shared_ptr<WhisperContext> context_;
};

struct AlignmentPreset {
  int preset = 0;
  bool dtw = false;

  bool operator==(const AlignmentPreset&) const = default;
};

// The token-timing preset a model file's name chooses (by prefix, byte for byte); none for a
// path whose last component is no plain file name of valid UTF-8.
AlignmentPreset alignment_preset(std::string_view path);

// Opens the model file at `path` (bytes) through `api`, with the GPU as asked.
[[nodiscard]] std::expected<WhisperModel, Error> open_whisper_model(std::shared_ptr<WhisperApi> api,
                                                                    std::string_view path, bool gpu);
// The same through this build's whisper.cpp: Unavailable when the build has none.
[[nodiscard]] std::expected<WhisperModel, Error> open_whisper_model(std::string_view path, bool gpu);

}  // namespace ml::speech
