#pragma once

// The editor's panel colours, one of each pair for the light and the dark appearance.

#include <cstdint>

#include "ui/app.h"
#include "ui/color.h"
#include "ui/kit/theme.h"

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

inline ui::Hsla panel_colour(PanelColour colour, ui::App& app) {
  return ui::rgb(ui::kit::theme_mode(app) == ui::kit::ThemeMode::Dark ? colour.dark : colour.light);
}

}  // namespace sound_app::editor
