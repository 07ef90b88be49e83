/*
 * Holds the process-wide pointer to the application descriptor and derives the data and logs
 * folder paths from it. set_app has to run before app() or any of the folder functions, since they
 * all read the descriptor.
 */
#include "app/shell_app.h"

#include <atomic>

#include "base/panic_note.h"
#include "base/utf8_lossy.h"
#include "platform/data_folder.h"

namespace shell {

namespace {

std::atomic<const App*> app_slot{nullptr};

}  // namespace

void set_app(const App& app) {
  const App* expected = nullptr;
  // The exchange succeeds only while the slot is null, so a second call changes nothing, even when
  // two threads race.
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
    // An empty key leaves the bytes as they are and avoids a remainder by zero. With a 3-byte key,
    // byte 4 uses key[1].
    const std::uint8_t mask = key.empty() ? 0 : key[i % key.size()];
    text.push_back(static_cast<char>(stored[i] ^ mask));
  }
  return base::is_valid_utf8(text) ? text : std::string();
}

std::optional<std::filesystem::path> data_folder_in(const std::optional<std::filesystem::path>& root) {
  // Read before the root is tested, so a missing descriptor shows up even when there is no root.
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
