#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <expected>
#include <span>

#include "base/audio_error.h"
#include "base/byte_sink.h"

namespace sound_app::audio {

// Cuts the packets of one logical Ogg stream into pages for a sink. A page
// closes when its lacing table is full (255 values) or after a packet that
// asks for it.
class OggPageWriter {
 public:
  enum class End : std::uint8_t { Continue, EndPage, EndStream };

  OggPageWriter(base::ByteSink& sink, std::int32_t serial);
  ~OggPageWriter();
  OggPageWriter(const OggPageWriter&) = delete;
  OggPageWriter& operator=(const OggPageWriter&) = delete;

  [[nodiscard]] std::expected<void, base::AudioError> add(std::span<const std::uint8_t> packet,
                                                          std::int64_t granule, End end);

 private:
  [[nodiscard]] std::expected<void, base::AudioError> emit_page(const ogg_page& page);

  base::ByteSink& sink_;
  ogg_stream_state stream_{};
  std::int64_t packet_number_ = 0;
};

}  // namespace sound_app::audio
