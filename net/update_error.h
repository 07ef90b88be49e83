#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace sound_app::net {

// The failures of the update check and of fetching a file over HTTPS, shared by the update
// check and the model downloads.
enum class UpdateErrorKind : std::uint8_t {
  NotReadable,
  UnknownKey,
  BadSignature,
  OtherProduct,
  NotHttps,
  SizeMismatch,
  ChecksumMismatch,
  Status,
  Network,
  File,
  Cancelled,
};

class UpdateError {
 public:
  // `detail` says what of the update information is wrong ("format 2", a JSON fault).
  static UpdateError not_readable(std::string detail) {
    return UpdateError(UpdateErrorKind::NotReadable, std::move(detail), 0);
  }
  static UpdateError unknown_key() { return UpdateError(UpdateErrorKind::UnknownKey, {}, 0); }
  static UpdateError bad_signature() { return UpdateError(UpdateErrorKind::BadSignature, {}, 0); }
  static UpdateError other_product() { return UpdateError(UpdateErrorKind::OtherProduct, {}, 0); }
  static UpdateError not_https() { return UpdateError(UpdateErrorKind::NotHttps, {}, 0); }
  static UpdateError size_mismatch() { return UpdateError(UpdateErrorKind::SizeMismatch, {}, 0); }
  static UpdateError checksum_mismatch() { return UpdateError(UpdateErrorKind::ChecksumMismatch, {}, 0); }
  static UpdateError server_status(std::uint16_t status) {
    return UpdateError(UpdateErrorKind::Status, {}, status);
  }
  // `detail` is the client's or the system's error text.
  static UpdateError network(std::string detail) {
    return UpdateError(UpdateErrorKind::Network, std::move(detail), 0);
  }
  static UpdateError file(std::string detail) { return UpdateError(UpdateErrorKind::File, std::move(detail), 0); }
  static UpdateError cancelled() { return UpdateError(UpdateErrorKind::Cancelled, {}, 0); }

  UpdateErrorKind kind() const { return kind_; }
  std::uint16_t status() const { return status_; }
  const std::string& detail() const { return detail_; }
  // The display text, such as "the server answered 404" or "network: …".
  std::string message() const;

  bool operator==(const UpdateError&) const = default;

 private:
  UpdateError(UpdateErrorKind kind, std::string detail, std::uint16_t status)
      : kind_(kind), detail_(std::move(detail)), status_(status) {}

  UpdateErrorKind kind_;
  std::string detail_;
  std::uint16_t status_;
};

}  // namespace sound_app::net
