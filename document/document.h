#pragma once

// The value one undo step holds: a single sound file or a multitrack session,
// with the document's metadata and an optional cover picture. Copying a
// Document is cheap: the samples, markers and picture are shared, and a session
// shares its lists (copy on write).

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "audio/picture.h"
#include "dsp/audio_buffer.h"
#include "session/extra.h"
#include "session/marker.h"
#include "session/session.h"

namespace sound_app::document {

using session::Json;

// A single audio file: its samples and its markers, both shared and never
// changed while shared.
struct SoundFile {
  std::shared_ptr<const dsp::AudioBuffer> audio;
  std::shared_ptr<const std::vector<session::Marker>> markers;
};

using DocumentBody = std::variant<SoundFile, session::Session>;

struct Document {
  // Top-level keys of the stored document other than its own four, in their
  // order; the texts of the info dialog live under "tags".
  Json metadata = Json::object();
  std::optional<audio::Picture> picture;
  DocumentBody body;

  // Whether two documents hold the same content. Parts that both refer to the
  // same shared object are equal without looking inside, so a document is
  // compared with one built from it at the cost of the replaced parts only.
  static bool eq(const Document& a, const Document& b);
};

}  // namespace sound_app::document
