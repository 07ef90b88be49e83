#pragma once

// System services on Qt: QClipboard, QDesktopServices; folders as local-file URLs, never as a
// command line; reduce motion from the desktop's settings portal on the session bus.

#include "ui/services/system_services.h"

namespace ui::qt {

class QtSystemServices final : public SystemServices {
 public:
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& text) override;
  void open_url(const std::string& url) override;
  void reveal(const std::filesystem::path& path) override;
  void open_folder(const std::filesystem::path& folder) override;
  bool reduce_motion_requested() override;
};

}  // namespace ui::qt
