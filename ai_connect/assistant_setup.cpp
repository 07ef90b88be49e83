/*
 * Finds where each assistant keeps its settings, then adds, removes or looks up the server entry
 * there. The folders come from assistant_config_dirs and the name and program from setup_request;
 * apply, remove and state functions take both and walk the same list from assistant_config_files.
 * Changes go through update_settings_file with a lambda that picks the TOML or JSON edit, while
 * the state query only reads and compares the stored command with the requested program. Nothing
 * is remembered between calls, so each one reads the files afresh.
 */
#include "ai_connect/assistant_setup.h"

#include <fmt/format.h>

#include <algorithm>

#include "ai_connect/assistant_setup_update.h"
#include "ai_connect/json_entries.h"
#include "ai_connect/toml_entry.h"
#include "base/read_file_limited.h"
#include "base/utf8_lossy.h"
#include "platform/peer_credentials.h"
#include "texts/lookup.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kMakerName = "zorvik";

// A program asks the edit to write the entry, and no program asks it to take the entry out:
// apply_assistant_setup passes one, remove_assistant_setup passes nothing. The error is a reason
// in words; an empty success means the text needs no change, and update_settings_file then leaves
// the file alone.
std::expected<std::optional<std::string>, std::string> edit_settings(Assistant assistant,
                                                                     std::optional<std::string_view> text,
                                                                     std::string_view server_name,
                                                                     const std::optional<std::string>& program) {
  return assistant == Assistant::Codex ? edit_codex_config(text, server_name, program)
                                       : edit_claude_config(text, server_name, program);
}

// The command of the entry in one settings text; nothing when there is none, an error when the
// text cannot be read as the assistant's settings.
std::expected<std::optional<std::string>, std::string> command_found(Assistant assistant, std::string_view text,
                                                                     std::string_view server_name) {
  return assistant == Assistant::Codex ? codex_entry_command(text, server_name)
                                       : claude_entry_command(text, server_name);
}

// The state one settings file gives, or nothing when it has no entry with a command.
std::optional<AssistantSetupState> finding_of(Assistant assistant, const std::filesystem::path& file,
                                              const SetupRequest& request) {
  const auto text = read_assistant_config(file);
  if (!text) {
    return AssistantSetupState::Unreadable;
  }
  // A missing file gives no finding instead of a state, so the caller's NotSetUp stands.
  if (!*text) {
    return std::nullopt;
  }
  const auto command = command_found(assistant, **text, request.server_name);
  // Text that cannot be parsed counts the same as a file that cannot be read.
  if (!command) {
    return AssistantSetupState::Unreadable;
  }
  if (!*command) {
    return std::nullopt;
  }
  // Both sides are resolved, so a link to the program and the program itself compare equal. A path
  // that cannot be resolved, such as a command that has been deleted, is compared as it is
  // written.
  return canonical_or_given(std::filesystem::path(**command)) == canonical_or_given(request.program)
             ? AssistantSetupState::SetUp
             : AssistantSetupState::SetUpElsewhere;
}

}  // namespace

std::string_view assistant_identifier(Assistant assistant) {
  return assistant == Assistant::Codex ? "codex" : "claude";
}

std::string_view assistant_display_name(Assistant assistant) {
  const auto& texts = l10n::texts<l10n::AiConnectTexts>();
  return assistant == Assistant::Codex ? texts.codex : texts.claude_desktop;
}

std::optional<AssistantConfigDirs> assistant_config_dirs(platform::OsFamily os,
                                                         const platform::EnvironmentLookup& environment,
                                                         const platform::UserDatabaseHome& user_home) {
  const std::optional<std::filesystem::path> home = platform::home_folder(environment, user_home);
  const std::optional<std::filesystem::path> settings = platform::config_folder_root(os, environment, user_home);
  // Both folders are required, even when CODEX_HOME alone would settle the Codex one.
  if (!home || !settings) {
    return std::nullopt;
  }
  // A relative or empty CODEX_HOME is ignored: with the home /home/u, "codex" still gives
  // /home/u/.codex, while "/srv/codex" is taken as it stands.
  const std::optional<std::string> codex_home = environment("CODEX_HOME");
  return AssistantConfigDirs{
      *settings, codex_home && codex_home->starts_with('/') ? std::filesystem::path(*codex_home) : *home / ".codex"};
}

std::optional<AssistantConfigDirs> assistant_config_dirs() {
#ifdef __APPLE__
  constexpr platform::OsFamily kThisOs = platform::OsFamily::MacOs;
#else
  constexpr platform::OsFamily kThisOs = platform::OsFamily::Linux;
#endif
  return assistant_config_dirs(kThisOs, platform::process_environment, platform::process_user_home);
}

std::optional<SetupRequest> setup_request(std::string_view app_name) {
  const std::expected<std::string, int> program = platform::current_executable();
  if (!program) {
    return std::nullopt;
  }
  // The server name also becomes part of the backup and temporary file names in
  // update_settings_file, so app_name must not contain a slash.
  return SetupRequest{fmt::format("{}-{}", kMakerName, app_name), *program};
}

std::string SetupError::to_string() const {
  if (const auto* message = std::get_if<Message>(&value)) {
    // Path bytes need not be UTF-8 on these systems, so they are converted before they go into a
    // message.
    return fmt::format("{}: {}", base::utf8_lossy(message->path.native()), message->text);
  }
  const Io& io = std::get<Io>(value);
  return fmt::format("{}: {}", base::utf8_lossy(io.path.native()), io.error.message());
}

std::vector<std::filesystem::path> assistant_config_files(Assistant assistant, const AssistantConfigDirs& dirs) {
  if (assistant == Assistant::Codex) {
    return {dirs.codex_home / "config.toml"};
  }
  return {dirs.app_support / "Claude" / "claude_desktop_config.json"};
}

std::expected<std::optional<std::string>, SetupError> read_assistant_config(const std::filesystem::path& path) {
  auto bytes = base::read_file_limited(path, kSettingsFileLimit);
  if (!bytes) {
    if (const auto* io = std::get_if<base::IoError>(&bytes.error())) {
      // Only a missing file is a normal answer; other read errors, such as a denied permission,
      // are passed on so that the file is not mistaken for an absent one.
      if (io->kind() == base::IoErrorKind::NotFound) {
        return std::nullopt;
      }
      return std::unexpected(SetupError{SetupError::Io{path, *io}});
    }
    return std::unexpected(SetupError{SetupError::Message{path, "the file is too large"}});
  }
  std::string text(bytes->begin(), bytes->end());
  // Refused here, before any edit sees the text, so a file in another encoding is reported and
  // never rewritten.
  if (!base::is_valid_utf8(text)) {
    return std::unexpected(SetupError{
        SetupError::Io{path, base::IoError::custom(base::IoErrorKind::Other, "stream did not contain valid UTF-8")}});
  }
  return text;
}

std::expected<std::vector<SettingsWritten>, SetupError> apply_assistant_setup(Assistant assistant,
                                                                              const AssistantConfigDirs& dirs,
                                                                              const SetupRequest& request,
                                                                              const UpdateOptions& options) {
  const std::optional<std::string> program = base::utf8_lossy(request.program.native());
  std::vector<SettingsWritten> written;
  for (const std::filesystem::path& file : assistant_config_files(assistant, dirs)) {
    // The lambda captures by reference, which holds because the edit runs before
    // update_settings_file returns.
    auto updated = update_settings_file(
        file, request.server_name,
        [&](std::optional<std::string_view> text) { return edit_settings(assistant, text, request.server_name, program); },
        options);
    if (!updated) {
      return std::unexpected(updated.error());
    }
    // A file the edit left unchanged is not listed, so an empty list is a success in which nothing
    // had to be written.
    if (*updated) {
      written.push_back(std::move(**updated));
    }
  }
  return written;
}

std::expected<void, SetupError> remove_assistant_setup(Assistant assistant, const AssistantConfigDirs& dirs,
                                                       const SetupRequest& request, const UpdateOptions& options) {
  for (const std::filesystem::path& file : assistant_config_files(assistant, dirs)) {
    std::error_code ignored;
    // Files that do not exist are passed over, so a removal never asks the edit to work without a
    // text. A failed check also reads as false and skips the file; links are followed, so a link
    // to a regular file is handled.
    if (!std::filesystem::is_regular_file(file, ignored)) {
      continue;
    }
    auto updated = update_settings_file(
        file, request.server_name,
        [&](std::optional<std::string_view> text) {
          return edit_settings(assistant, text, request.server_name, std::nullopt);
        },
        options);
    if (!updated) {
      return std::unexpected(updated.error());
    }
  }
  return {};
}

// SetUp followed by Unreadable stays SetUp, NotSetUp followed by SetUpElsewhere gives
// SetUpElsewhere, and SetUpElsewhere followed by Unreadable gives Unreadable. The order of the
// files therefore matters unless one of them is SetUp.
AssistantSetupState merge_setup_state(AssistantSetupState state, AssistantSetupState finding) {
  return state == AssistantSetupState::SetUp ? state : finding;
}

AssistantSetupState assistant_setup_state(Assistant assistant, const AssistantConfigDirs& dirs,
                                          const SetupRequest& request) {
  const std::vector<std::filesystem::path> files = assistant_config_files(assistant, dirs);
  // The assistant counts as present once the folder of one of its settings files exists, even
  // without the file itself. The overload with an error code makes a failed check read as absent
  // instead of throwing.
  if (std::none_of(files.begin(), files.end(), [](const std::filesystem::path& file) {
        std::error_code ignored;
        return std::filesystem::is_directory(file.parent_path(), ignored);
      })) {
    return AssistantSetupState::NotFound;
  }
  // Stays the answer when the folder is there but no file has an entry with a command.
  AssistantSetupState state = AssistantSetupState::NotSetUp;
  for (const std::filesystem::path& file : files) {
    const std::optional<AssistantSetupState> finding = finding_of(assistant, file, request);
    if (finding) {
      state = merge_setup_state(state, *finding);
    }
  }
  return state;
}

}  // namespace sound_app::ai_connect
