#pragma once

// The installer of the bridge into the settings of the assistants on this computer: Claude
// Desktop's JSON file and Codex's TOML file get, or lose, the server entry that starts this
// program with --mcp, and each assistant's setup state can be read.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/io_error.h"
#include "platform/data_folder.h"

namespace sound_app::ai_connect {

enum class Assistant : std::uint8_t { ClaudeDesktop = 0, Codex = 1 };

// "claude" or "codex", as the setup page's element ids spell it.
std::string_view assistant_identifier(Assistant assistant);
// "Claude Desktop" or "Codex", from the localised texts.
std::string_view assistant_display_name(Assistant assistant);

// The folders where the assistants keep their settings.
struct AssistantConfigDirs {
  // The per-user settings folder that holds Claude Desktop's `Claude` folder: Application
  // Support on macOS, the XDG config folder on Linux.
  std::filesystem::path app_support;
  // CODEX_HOME when it is an absolute path, else ~/.codex.
  std::filesystem::path codex_home;
  bool operator==(const AssistantConfigDirs&) const = default;
};

// Nothing without a home folder.
std::optional<AssistantConfigDirs> assistant_config_dirs(platform::OsFamily os,
                                                         const platform::EnvironmentLookup& environment,
                                                         const platform::UserDatabaseHome& user_home);
std::optional<AssistantConfigDirs> assistant_config_dirs();

// What set up writes: the server's name and the program the assistant starts.
struct SetupRequest {
  std::string server_name;  // "zorvik-sound"
  std::filesystem::path program;
};

// The request for this process: "zorvik-{app_name}" and the executable's path as the system
// reports it; nothing when that path cannot be found.
std::optional<SetupRequest> setup_request(std::string_view app_name);

// The failure of a setup operation, with the settings file it concerns.
struct SetupError {
  struct Message {
    std::filesystem::path path;
    std::string text;
    bool operator==(const Message&) const = default;
  };
  struct Io {
    std::filesystem::path path;
    base::IoError error;
    bool operator==(const Io&) const = default;
  };
  std::variant<Message, Io> value;

  // "{path}: {message}".
  std::string to_string() const;
  bool operator==(const SetupError&) const = default;
};

enum class AssistantSetupState : std::uint8_t { NotFound = 0, NotSetUp = 1, SetUp = 2, SetUpElsewhere = 3, Unreadable = 4 };

// The longest settings file read.
inline constexpr std::uint64_t kSettingsFileLimit = 4'194'304;

// The settings files of an assistant, in the order every operation works through them.
std::vector<std::filesystem::path> assistant_config_files(Assistant assistant, const AssistantConfigDirs& dirs);

// The file's text; nothing when it does not exist.
[[nodiscard]] std::expected<std::optional<std::string>, SetupError> read_assistant_config(
    const std::filesystem::path& path);

// One settings file written: its path and the backup of its old text, when it had one.
struct SettingsWritten {
  std::filesystem::path settings;
  std::optional<std::filesystem::path> backup;
  bool operator==(const SettingsWritten&) const = default;
};

// The steps of replacing a settings file, where tests make it fail.
enum class UpdateStep : std::uint8_t { Backup, CreateTemporary, CopyMode, Write, Sync, Rename };

struct UpdateOptions {
  // Off only in the benchmark, which times the work apart from the storage device.
  bool sync = true;
  // An error number to fail with before a step, for tests.
  std::function<std::optional<int>(UpdateStep)> fault;
};

// Sets up the entry in every settings file of the assistant, stopping at the first error
// (files finished before it stay changed); lists each file written.
[[nodiscard]] std::expected<std::vector<SettingsWritten>, SetupError> apply_assistant_setup(
    Assistant assistant, const AssistantConfigDirs& dirs, const SetupRequest& request,
    const UpdateOptions& options = {});

// Removes the entry from every existing settings file of the assistant.
[[nodiscard]] std::expected<void, SetupError> remove_assistant_setup(Assistant assistant,
                                                                     const AssistantConfigDirs& dirs,
                                                                     const SetupRequest& request,
                                                                     const UpdateOptions& options = {});

// The state after one more settings file's finding: SetUp, once found, stays; otherwise the
// newer finding wins.
AssistantSetupState merge_setup_state(AssistantSetupState state, AssistantSetupState finding);

// Whether the assistant's settings run this program; never fails (errors are Unreadable).
AssistantSetupState assistant_setup_state(Assistant assistant, const AssistantConfigDirs& dirs,
                                          const SetupRequest& request);

}  // namespace sound_app::ai_connect
