#pragma once

// whisper's and ggml's messages, forwarded into the application log under the target "whisper".

#include <optional>
#include <string_view>

#include "base/log.h"
#include "speech/recogniser/whisper_api.h"

namespace ml::speech {

inline constexpr const char* kWhisperLogTarget = "whisper";

// The level of a trimmed message: debug for the Metal and tensor-API notes that are no fault,
// else by ggml's level (1 debug, 2 info, 3 warning, 4 error, anything else trace).
base::log::Level whisper_log_level(int ggml_level, std::string_view message);

// Logs the message, trimmed and with invalid UTF-8 replaced; null and empty ones are ignored.
void whisper_log_callback(int ggml_level, const char* text);

// Hands whisper_log_callback to ggml and whisper the first time only.
void install_whisper_log_hooks(WhisperApi& api);

}  // namespace ml::speech
