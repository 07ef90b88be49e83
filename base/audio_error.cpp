/*
 * Builds the display text of an AudioError from a prefix chosen by its kind, followed by the
 * string or I/O message in its payload, if there is one.
 */
#include "base/audio_error.h"

namespace base {

namespace {

// Prefixes ending in a colon and a space lead into a payload; NoDevice, MicrophoneDenied and
// Cancelled are made without one, so their texts stand complete.
std::string_view prefix_of(AudioError::Kind kind) {
  using Kind = AudioError::Kind;
  switch (kind) {
    case Kind::Io:
      return "file error: ";
    case Kind::UnsupportedFormat:
      return "not a supported audio format: ";
    case Kind::Damaged:
      return "damaged audio data: ";
    case Kind::OverLimit:
      return "over a limit: ";
    case Kind::CodecUnavailable:
      return "codec not available: ";
    case Kind::InvalidRequest:
      return "invalid request: ";
    case Kind::Device:
      return "audio device: ";
    case Kind::NoDevice:
      return "no audio device";
    case Kind::MicrophoneDenied:
      return "access to the microphone was not allowed";
    case Kind::Encoder:
      return "encoder: ";
    case Kind::Cancelled:
      return "cancelled";
  }
  return {};
}

}  // namespace

std::optional<std::string_view> AudioError::text() const {
  if (const std::string* text = std::get_if<std::string>(&payload_)) {
    // The view points into this error's own string and must not outlive it.
    return *text;
  }
  return std::nullopt;
}

std::string AudioError::message() const {
  std::string message(prefix_of(kind_));
  if (const IoError* io = io_error()) {
    message += io->message();
  } else if (const std::string* text = std::get_if<std::string>(&payload_)) {
    message += *text;
  }
  return message;
}

}  // namespace base
