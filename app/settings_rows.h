#pragma once

// The application's rows of the settings window: "Advanced mode" on General, the eight audio
// rows and the three editing rows. Every control changes one field of the preferences.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device_library.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::app {

// The rows of the page whose id tail is `page` (byte-equal "General", "Audio", "Editing");
// none for any other page. The device rows list `devices` afresh.
std::vector<ui::AnyElement> app_settings_rows(std::string_view page, engine::DeviceLibrary& devices,
                                              ui::ViewContext& cx);

// "48 kHz", "44.1 kHz": whole kilohertz, else one decimal rounded half up.
std::string sample_rate_label(std::uint32_t rate);

namespace settings_view {

// Stores the chosen device's key (none for the system's choice) in `output`, then releases the
// current editor's player, so playback stops and the next one opens the new device.
void set_output_device(const std::optional<std::string>& device, ui::App& app);
// Stores the chosen device's key in `input`; the next recording reads it.
void set_input_device(const std::optional<std::string>& device, ui::App& app);

}  // namespace settings_view

}  // namespace sound_app::app
