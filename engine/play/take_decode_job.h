#pragma once

#include <expected>
#include <filesystem>

#include "audio/loaded_audio.h"
#include "audio/open_error.h"

namespace sound_app::editor::play {

struct DecodedTake {
  audio::LoadedAudio file;
  bool measured = false;  // whether the loudness is a finite number
  double loudness = 0.0;  // integrated, LUFS
};

// Reads a finished take back and measures its integrated loudness (EBU R128,
// histogram gating).
[[nodiscard]] std::expected<DecodedTake, audio::OpenError> take_decode_job(const std::filesystem::path& path);

}  // namespace sound_app::editor::play
