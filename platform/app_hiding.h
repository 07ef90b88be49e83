#pragma once

// Hiding applications: what this system does with the requests to hide this application, to
// hide the others and to show them all again. macOS hides and shows applications itself; a
// Linux desktop has no such service, so hiding this application minimises its windows and the
// other two requests do nothing.

#include <cstdint>

namespace platform {

enum class HideRequest : std::uint8_t { HideThis, HideOthers, ShowAll };
enum class HideEffect : std::uint8_t { SystemDoesIt, MinimiseOwnWindows, Nothing };

constexpr HideEffect hide_effect(HideRequest request) {
#ifdef __APPLE__
  (void)request;
  return HideEffect::SystemDoesIt;
#else
  return request == HideRequest::HideThis ? HideEffect::MinimiseOwnWindows : HideEffect::Nothing;
#endif
}

}  // namespace platform
