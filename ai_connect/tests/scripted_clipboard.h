#pragma once

// The system services of the setup page's tests: a clipboard that remembers what was put on it.

#include <filesystem>
#include <optional>
#include <string>

#include "ui/services/system_services.h"

namespace shell::ai::page::testing {

struct ScriptedClipboard final : ui::SystemServices {
  std::optional<std::string> text;
  std::string clipboard_text() override { return text.value_or(""); }
  void set_clipboard_text(const std::string& value) override { text = value; }
  void open_url(const std::string&) override {}
  void reveal(const std::filesystem::path&) override {}
  void open_folder(const std::filesystem::path&) override {}
  bool reduce_motion_requested() override { return false; }
};

}  // namespace shell::ai::page::testing
