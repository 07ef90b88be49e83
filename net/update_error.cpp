/*
 * Builds the display text from the kind: three kinds insert detail_, Status inserts the number and
 * the rest have fixed wording, so a detail or status held with another kind does not appear.
 */
#include "net/update_error.h"

#include <fmt/format.h>

namespace sound_app::net {

std::string UpdateError::message() const {
  // With no default label, compilers can warn when a new enumerator lacks a case.
  // server_status(503) gives "the server answered 503".
  switch (kind_) {
    case UpdateErrorKind::NotReadable:
      return fmt::format("the update information is not readable: {}", detail_);
    case UpdateErrorKind::UnknownKey:
      return "the update information is signed with a key this app does not know";
    case UpdateErrorKind::BadSignature:
      return "the update information's signature does not match";
    case UpdateErrorKind::OtherProduct:
      return "the update information is for another product";
    case UpdateErrorKind::NotHttps:
      return "an update file is not offered over HTTPS";
    case UpdateErrorKind::SizeMismatch:
      return "the download's size does not match the signed size";
    case UpdateErrorKind::ChecksumMismatch:
      return "the download's checksum does not match the signed checksum";
    case UpdateErrorKind::Status:
      return fmt::format("the server answered {}", status_);
    case UpdateErrorKind::Network:
      return fmt::format("network: {}", detail_);
    case UpdateErrorKind::File:
      return fmt::format("file: {}", detail_);
    case UpdateErrorKind::Cancelled:
      return "cancelled";
  }
  // Reached only when kind_ holds none of the listed enumerators; the text is then empty.
  return {};
}

}  // namespace sound_app::net
