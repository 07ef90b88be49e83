#pragma once

// The error value of the framework: a kind and a short lower-case sentence.

#include <cstdint>
#include <string>

namespace ui {

struct Error {
  enum class Kind : std::uint8_t {
    EntityReleased,
    NoCurrentWindow,
    WindowNotFound,
    AppReleased,
    AppQuitting,
    BadImage,
    BadSvg,
    SvgHasNoSize,
  };
  Kind kind;
  std::string message;

  static Error entity_released() { return {Kind::EntityReleased, "entity released"}; }
  static Error no_current_window() { return {Kind::NoCurrentWindow, "entity has no current window"}; }
  static Error window_not_found() { return {Kind::WindowNotFound, "window not found"}; }
  static Error app_released() { return {Kind::AppReleased, "app was released"}; }
  static Error app_quitting() { return {Kind::AppQuitting, "app is quitting"}; }
};

}  // namespace ui
