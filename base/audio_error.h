#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/io_error.h"

namespace base {

// The one error of everything that touches sound data or sound devices. A plain
// value: it owns its text and may move between threads.
class AudioError {
 public:
  // The variants in their fixed order; the order is the tag number.
  enum class Kind : unsigned char {
    Io,
    UnsupportedFormat,
    Damaged,
    OverLimit,
    CodecUnavailable,
    InvalidRequest,
    Device,
    NoDevice,
    MicrophoneDenied,
    Encoder,
    Cancelled,
  };

  // Every I/O failure becomes `Io`.
  AudioError(IoError error) : kind_(Kind::Io), payload_(std::move(error)) {}  // NOLINT: implicit

  static AudioError unsupported_format(std::string text) {
    return {Kind::UnsupportedFormat, std::move(text)};
  }
  static AudioError damaged(std::string text) { return {Kind::Damaged, std::move(text)}; }
  static AudioError over_limit(std::string text) { return {Kind::OverLimit, std::move(text)}; }
  static AudioError codec_unavailable(std::string text) {
    return {Kind::CodecUnavailable, std::move(text)};
  }
  static AudioError invalid_request(std::string text) {
    return {Kind::InvalidRequest, std::move(text)};
  }
  static AudioError device(std::string text) { return {Kind::Device, std::move(text)}; }
  static AudioError no_device() { return AudioError(Kind::NoDevice); }
  static AudioError microphone_denied() { return AudioError(Kind::MicrophoneDenied); }
  static AudioError encoder(std::string text) { return {Kind::Encoder, std::move(text)}; }
  static AudioError cancelled() { return AudioError(Kind::Cancelled); }

  Kind kind() const { return kind_; }
  // The carried text of the eight text variants; nothing for the others.
  std::optional<std::string_view> text() const;
  // The carried I/O error of `Io`; null for the others.
  const IoError* io_error() const { return std::get_if<IoError>(&payload_); }
  // The display text, such as "damaged audio data: no data chunk".
  std::string message() const;

  bool operator==(const AudioError&) const = default;

 private:
  AudioError(Kind kind, std::string text) : kind_(kind), payload_(std::move(text)) {}
  explicit AudioError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::variant<std::monostate, std::string, IoError> payload_;
};

}  // namespace base

template <>
struct fmt::formatter<base::AudioError> : fmt::formatter<std::string_view> {
  auto format(const base::AudioError& error, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.message(), ctx);
  }
};
