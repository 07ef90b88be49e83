/*
 * Supplies the fixed texts for device errors and the case-blind comparison used for host names.
 * Nothing here allocates, so an error can be described on the device thread.
 */
#include "engine/device_library.h"

#include <algorithm>

namespace sound_app::engine {

std::string_view describe(DeviceErrorKind kind) {
  switch (kind) {
    case DeviceErrorKind::DeviceBusy: return "the device is busy";
    case DeviceErrorKind::RouteChanged: return "the audio route changed";
    case DeviceErrorKind::DeviceNotAvailable: return "the device is not available";
    case DeviceErrorKind::HostUnavailable: return "the audio host is not available";
    case DeviceErrorKind::InvalidInput: return "invalid input";
    case DeviceErrorKind::PermissionDenied: return "permission denied";
    case DeviceErrorKind::RealtimeRefused: return "real-time scheduling was refused";
    case DeviceErrorKind::ResourceExhausted: return "out of resources";
    case DeviceErrorKind::StreamInvalidated: return "the stream is no longer valid";
    case DeviceErrorKind::UnsupportedConfig: return "unsupported stream configuration";
    case DeviceErrorKind::UnsupportedOperation: return "unsupported operation";
    case DeviceErrorKind::Xrun: return "buffer underrun or overrun";
    case DeviceErrorKind::Backend: return "audio backend error";
    // Leaves the switch for the general text below, which also serves a value outside the
    // enumeration.
    case DeviceErrorKind::Other: break;
  }
  return "audio device error";
}

// The view points either at a string literal or at the message's own storage, so copy it if it
// must outlive that message.
std::string_view DeviceError::text() const { return message.empty() ? describe(kind) : message; }

bool equal_ascii_case(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Sizes are compared first because std::equal reads as many characters from b as a holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace sound_app::engine
