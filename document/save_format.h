#pragma once

#include <variant>

#include "audio/export_format.h"

namespace sound_app::document {

// What a plain save of a tab writes without asking: an audio file of the given
// format, a session file, or nothing yet (the user is asked for a path).
struct SaveFormat {
  struct Unset {
    bool operator==(const Unset&) const = default;
  };
  struct Session {
    bool operator==(const Session&) const = default;
  };

  std::variant<Unset, Session, audio::ExportFormat> value;

  static SaveFormat unset() { return {Unset{}}; }
  static SaveFormat session() { return {Session{}}; }
  static SaveFormat audio(audio::ExportFormat format) { return {format}; }

  bool operator==(const SaveFormat&) const = default;
};

}  // namespace sound_app::document
