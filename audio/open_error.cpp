/*
 * Reduces decoding errors to the few reasons for which opening a document fails, and names those
 * reasons for diagnostic output.
 */
#include "audio/open_error.h"

#include "base/log.h"

namespace sound_app::audio {

OpenError OpenError::from_decode_error(const base::AudioError& error) {
  using Audio = base::AudioError::Kind;
  switch (error.kind()) {
    case Audio::Io:
      // An I/O error without a system error attached still counts as unreadable, with an empty
      // reason.
      return unreadable(error.io_error() != nullptr ? error.io_error()->message() : std::string());
    case Audio::UnsupportedFormat:
    case Audio::CodecUnavailable:
      return unsupported();
    case Audio::OverLimit:
      return too_large();
    // Every kind not listed above lands here, including kinds added later. The result keeps
    // nothing of the message, so it goes to the log first.
    default:
      ORV_LOG_INFO("sound_app::document", "an audio file was refused: {}", error.message());
      return damaged();
  }
}

std::string_view OpenError::name() const {
  switch (kind) {
    case Kind::Damaged:
      return "Damaged";
    case Kind::Newer:
      return "Newer";
    case Kind::OtherApp:
      return "OtherApp";
    case Kind::Unsupported:
      return "Unsupported";
    case Kind::TooLarge:
      return "TooLarge";
    case Kind::Unreadable:
      return "Unreadable";
  }
  // Reached only by a value outside the enumeration.
  return {};
}

}  // namespace sound_app::audio
