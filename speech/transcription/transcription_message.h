#pragma once

// What a transcription sends back to the editor, once.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "document/view_state.h"
#include "dsp/audio_buffer.h"
#include "session/marker.h"

namespace ml::speech {

using SharedAudio = std::shared_ptr<const sound_app::dsp::AudioBuffer>;
using SharedMarkers = std::shared_ptr<const std::vector<sound_app::session::Marker>>;

struct TranscriptionMarkers {
  sound_app::document::ViewState view_state{};  // as the job received it
  SharedAudio audio{};                           // the buffer that was heard
  SharedMarkers markers{};                       // the complete new marker list
  std::string text{};                            // every phrase on a line of its own
};

struct TranscriptionFailed {
  std::string text{};  // in the user's language, or an error's display text
  bool operator==(const TranscriptionFailed&) const = default;
};

struct TranscriptionCancelled {
  bool operator==(const TranscriptionCancelled&) const = default;
};

struct TranscriptionMessage {
  std::variant<TranscriptionMarkers, TranscriptionFailed, TranscriptionCancelled> value;

  static TranscriptionMessage failed(std::string text) { return {TranscriptionFailed{std::move(text)}}; }
};

}  // namespace ml::speech
