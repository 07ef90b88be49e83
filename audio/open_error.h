#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/audio_error.h"

namespace sound_app::audio {

// Why a document could not be opened.
struct OpenError {
  enum class Kind : std::uint8_t { Damaged, Newer, OtherApp, Unsupported, TooLarge, Unreadable };

  Kind kind = Kind::Damaged;
  // The reason of Unreadable (the system's message for an I/O error); empty
  // for the other kinds.
  std::string text;

  static OpenError damaged() { return {Kind::Damaged, {}}; }
  static OpenError newer() { return {Kind::Newer, {}}; }
  static OpenError other_app() { return {Kind::OtherApp, {}}; }
  static OpenError unsupported() { return {Kind::Unsupported, {}}; }
  static OpenError too_large() { return {Kind::TooLarge, {}}; }
  static OpenError unreadable(std::string reason) { return {Kind::Unreadable, std::move(reason)}; }

  // The reason a decoding error gives the user. Errors that mean damaged
  // audio are logged ("an audio file was refused: {}", information level,
  // target sound_app::document); the others are not.
  static OpenError from_decode_error(const base::AudioError& error);

  // The variant's name, as diagnostic output shows it: "Damaged", "Unreadable", ...
  std::string_view name() const;

  friend bool operator==(const OpenError&, const OpenError&) = default;
};

}  // namespace sound_app::audio
