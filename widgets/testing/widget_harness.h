#pragma once

// The harness as the widget tests use it: the application's icon set installed, the kit theme in
// the appearance asked for, Tab moving focus inside `kit::root()`, and helpers to read pixels at an element.

#include <cstdint>
#include <string_view>

#include "texts/language.h"
#include "ui/assets.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/root.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/icons.h"

namespace ui::test {

class WidgetHarness : public Harness {
 public:
  explicit WidgetHarness(bool dark = false) {
    set_asset_loader(icon_set_loader());
    add_key_bindings(app(), kit::root_key_bindings());
    app().update([&](App& a) { set_theme_mode(dark, a); });
  }
  ~WidgetHarness() { l10n::ui_language.store(saved_language_); }

  const UiPalette& palette() { return theme_colors(app()); }
  // The pixel at (dx, dy) from the top-left corner of the element's bounds.
  Pixel pixel_at(std::string_view id, float dx, float dy) const {
    const Bounds b = bounds(id);
    return pixel(static_cast<int>(b.origin.x + dx), static_cast<int>(b.origin.y + dy));
  }
  void set_language(l10n::Language language) {
    l10n::ui_language.store(static_cast<std::uint8_t>(language));
    app().refresh_windows();
    run_until_idle();
  }

 private:
  std::uint8_t saved_language_ = l10n::ui_language.load();
};

}  // namespace ui::test
