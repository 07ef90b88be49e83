#pragma once

// The system services views ask for: the clipboard's text, opening a link, showing a file in
// the file manager, opening a folder and the desktop's reduce-motion setting. The app holds one implementation;
// tests install a scripted one.

#include "ui/services/links.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class App;

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  virtual std::string clipboard_text() = 0;
  virtual void set_clipboard_text(const std::string& text) = 0;
  // Called with checked links only.
  virtual void open_url(const std::string& url) = 0;
  // Opens the folder that holds `path` in the file manager.
  virtual void reveal(const std::filesystem::path& path) = 0;
  // Opens `folder` itself in the file manager, as a local path handed to no shell.
  virtual void open_folder(const std::filesystem::path& folder) = 0;
  // Whether the desktop's accessibility settings ask for reduced motion. Off when the system
  // says nothing (no setting, no answer, an answer that cannot be read). It may ask the system
  // each time, so callers read it when they compute the reduce-motion flag, not every frame.
  virtual bool reduce_motion_requested() = 0;
};

void set_system_services(App& app, std::shared_ptr<SystemServices> services);
SystemServices& system_services(App& app);
bool has_system_services(App& app);

// Opens an https or mailto link; anything else is refused and nothing opens.
[[nodiscard]] std::expected<void, LinkError> open_link(App& app, std::string_view url);

}  // namespace ui
