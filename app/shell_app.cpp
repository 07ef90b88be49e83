#include "app/shell_app.h"

#include <atomic>

#include "base/panic_note.h"
#include "platform/data_folder.h"

namespace shell {

namespace {

std::atomic<const App*> app_slot{nullptr};

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

void set_app(const App& app) {
  const App* expected = nullptr;
  app_slot.compare_exchange_strong(expected, &app);
}

const App& app() {
  const App* current = app_slot.load();
  if (current == nullptr) {
    base::fatal("shell::set_app runs before anything asks for the app");
  }
  return *current;
}

std::string unscramble_text(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> key) {
  std::string text;
  text.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const std::uint8_t mask = key.empty() ? 0 : key[i % key.size()];
    text.push_back(static_cast<char>(stored[i] ^ mask));
  }
  return is_utf8(text) ? text : std::string();
}

std::optional<std::filesystem::path> data_folder_in(const std::optional<std::filesystem::path>& root) {
  const App& descriptor = app();
  if (!root) {
    return std::nullopt;
  }
  return *root / std::filesystem::path(descriptor.bundle_id);
}

std::optional<std::filesystem::path> data_folder() {
  return data_folder_in(platform::data_folder_root());
}

std::optional<std::filesystem::path> logs_folder() {
  auto folder = data_folder();
  if (folder) {
    *folder /= "logs";
  }
  return folder;
}

}  // namespace shell
