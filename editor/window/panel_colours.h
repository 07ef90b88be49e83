#pragma once

// The editor's panel colours, one of each pair for the light and the dark appearance.

#include <cstdint>

#include "ui/app.h"
#include "ui/color.h"
#include "ui/kit/theme.h"
#include "widgets/appearance.h"

namespace sound_app::editor {

struct PanelColour {
  std::uint32_t light;
  std::uint32_t dark;
};

inline constexpr PanelColour kSidebarBackground{0xfbfbfc, 0x1b1b1e};
inline constexpr PanelColour kPanelBackground{0xf6f6f7, 0x222225};
inline constexpr PanelColour kSeparator{0xe4e4e7, 0x2e2e33};
inline constexpr PanelColour kControlText{0x18181b, 0xf4f4f5};
inline constexpr PanelColour kMutedText{0x52525b, 0xb4b4bc};
inline constexpr PanelColour kWarningText{0xa15c00, 0xf0b429};
inline constexpr PanelColour kWarningBackground{0xe08c00, 0xf0b429};  // at 14.1 % opacity
inline constexpr PanelColour kCaptionText{0x6b6b74, 0x8f8f98};
inline constexpr PanelColour kMeterBackground{0xe4e4e8, 0x111113};
inline constexpr PanelColour kDanger{0xc4231b, 0xff6b62};

inline bool dark_appearance(ui::App& app) { return ui::kit::theme_mode(app) == ui::kit::ThemeMode::Dark; }

inline ui::Hsla panel_colour(PanelColour colour, ui::App& app) {
  return ui::rgb(dark_appearance(app) ? colour.dark : colour.light);
}

// A control under the pointer: #18181b at 5.9 % in the light appearance, white at 7.1 % in the
// dark one.
inline ui::Hsla control_hover(ui::App& app) {
  return dark_appearance(app) ? ui::rgb(0xffffff).opacity(0.071f) : ui::rgb(0x18181b).opacity(0.059f);
}

// A selected control: the accent at 12 % of its opacity, at 24 % in the dark appearance.
inline ui::Hsla control_selected(ui::App& app) {
  return ui::theme_colors(app).primary.opacity(dark_appearance(app) ? 0.24f : 0.12f);
}

}  // namespace sound_app::editor
