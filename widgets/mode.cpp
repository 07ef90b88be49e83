/*
 * Keeps the mode byte in an app-wide global that reads as 0 until `set_mode` first stores one.
 */
#include "widgets/mode.h"

namespace ui {

std::uint8_t mode(App& app) { return app.has_global<UiMode>() ? app.global<UiMode>().value : 0; }

void set_mode(std::uint8_t value, App& app) {
  if (app.has_global<UiMode>() && app.global<UiMode>().value == value) return;
  app.set_global(UiMode{value});
}

bool is_advanced_mode(App& app) { return mode(app) == 1; }

}  // namespace ui
