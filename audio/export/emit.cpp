/*
 * Lets code that reports AudioError write to a base::ByteSink, by wrapping the I/O error of a
 * failed write.
 */
#include "audio/export/emit.h"

namespace sound_app::audio {

std::expected<void, base::AudioError> emit(base::ByteSink& sink, std::span<const std::uint8_t> bytes) {
  if (auto written = sink.write(bytes); !written) {
    return std::unexpected(base::AudioError(std::move(written).error()));
  }
  return {};
}

}  // namespace sound_app::audio
