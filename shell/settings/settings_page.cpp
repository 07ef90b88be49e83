/*
 * Maps a page key to its id text: a fixed, untranslated word for a built-in kind, the stored name
 * for an application page.
 */
#include "shell/settings/settings_page.h"

namespace shell::settings {

std::string id_tail(const SettingsPage& page) {
  switch (page.kind) {
    case SettingsPage::Kind::General: return "General";
    case SettingsPage::Kind::Appearance: return "Appearance";
    case SettingsPage::Kind::App: return page.name;
    case SettingsPage::Kind::AiConnect: return "AiConnect";
    case SettingsPage::Kind::Models: return "Models";
    case SettingsPage::Kind::About: return "About";
  }
  return {};
}

}  // namespace shell::settings
