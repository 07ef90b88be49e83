#pragma once

// System services for the settings tests: they note the links and folders asked to open and
// keep the clipboard's text.

#include <filesystem>
#include <string>
#include <vector>

#include "ui/services/system_services.h"

namespace shell::testing {

struct NotingServices final : ui::SystemServices {
  std::vector<std::string> urls;
  std::vector<std::filesystem::path> folders;
  std::vector<std::filesystem::path> revealed;
  std::string clipboard;

  std::string clipboard_text() override { return clipboard; }
  void set_clipboard_text(const std::string& text) override { clipboard = text; }
  void open_url(const std::string& url) override { urls.push_back(url); }
  void reveal(const std::filesystem::path& path) override { revealed.push_back(path); }
  void open_folder(const std::filesystem::path& folder) override { folders.push_back(folder); }
  bool reduce_motion_requested() override { return false; }
};

}  // namespace shell::testing
