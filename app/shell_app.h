#pragma once

// The application descriptor: everything that names the application, set once
// at the start of every process mode and read everywhere after.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell {

struct App {
  std::string_view name;
  std::string_view display_name;
  std::string_view bundle_id;
  std::string_view website;
  std::string_view product_id;
  std::string_view update_file_prefix;
  std::string_view icon_svg;
  // The address of the signed update feed, "" when its stored form is damaged.
  std::string (*update_feed)();
};

// Stores the descriptor in the process-wide slot. Only the first call counts;
// `app` must live for the whole process.
void set_app(const App& app);

// The descriptor given to set_app; ends the process with
// "shell::set_app runs before anything asks for the app" before that.
const App& app();

// Undoes the scrambling of a text kept in the program (each byte XORed with the
// key byte at the same position, the key repeated); "" when the result is not
// UTF-8.
std::string unscramble_text(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> key);

// `root` joined with the descriptor's bundle identifier; nothing without a root.
std::optional<std::filesystem::path> data_folder_in(const std::optional<std::filesystem::path>& root);

// The per-user data folder (the platform's data-folder root + bundle_id) and its
// "logs" folder; nothing without a home folder. Only build the path.
std::optional<std::filesystem::path> data_folder();
std::optional<std::filesystem::path> logs_folder();

}  // namespace shell
