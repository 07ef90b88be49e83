#pragma once

// The key of a settings page, by which other parts of the program open the settings window at
// a page (`show_settings`).

#include <cstdint>
#include <string>
#include <utility>

namespace shell::settings {

struct SettingsPage {
  enum class Kind : std::uint8_t { General, Appearance, App, AiConnect, Models, About };
  Kind kind = Kind::General;
  // An application page's name ("Audio", "Editing"); empty for the other kinds.
  std::string name;

  static SettingsPage app(std::string name) { return {Kind::App, std::move(name)}; }
  friend bool operator==(const SettingsPage&, const SettingsPage&) = default;
};

// The tail of the page's nav button id: the kind's name, or an application page's name.
std::string id_tail(const SettingsPage& page);

}  // namespace shell::settings
