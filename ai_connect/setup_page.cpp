/*
 * Builds the setup page for assistants and carries out its actions. The environment supplies the
 * config folders, the setup request, the temporary folder and the clock as replaceable functions,
 * and SetupPageFields holds what lasts between draws: the notice and the cached states.
 * setup_page_model reads both to produce rows, texts and buttons; a click goes through PageUpdate
 * into run_assistant_setup or copy_assistant_settings, which set the notice. A setup that was
 * attempted also drops the cached states, so the next model shows what the config files say now.
 */
#include "ai_connect/setup_page.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ai_connect/assistant_setup_update.h"
#include "ai_connect/toml_entry.h"
#include "base/fill_placeholders.h"
#include "base/log.h"
#include "base/utf8_lossy.h"
#include "platform/temp_folder.h"
#include "texts/lookup.h"

namespace shell::ai::page {

namespace {

namespace fs = std::filesystem;
using sound_app::ai_connect::canonical_or_given;
using sound_app::ai_connect::SetupError;

constexpr std::string_view kLogTarget = "shell::ai::page";
// How long the states read from the config files are reused before they are read again.
constexpr auto kStatesLast = std::chrono::seconds(3);

const l10n::AiConnectTexts& texts() { return l10n::texts<l10n::AiConnectTexts>(); }

std::string with_app(std::string_view text, const SetupPageEnvironment& environment) {
  return ui::fill_placeholders(text, {{"app", environment.app_display_name}});
}

std::string with_assistant(std::string_view text, Assistant assistant) {
  return ui::fill_placeholders(text, {{"assistant", sound_app::ai_connect::assistant_display_name(assistant)}});
}

// Whether `path` begins with the components of `prefix`.
bool begins_with(const fs::path& path, const fs::path& prefix) {
  auto at = path.begin();
  for (const fs::path& component : prefix) {
    if (component.empty()) {
      continue;  // the trailing separator of "/tmp/"
    }
    if (at == path.end() || *at != component) {
      return false;
    }
    ++at;
  }
  return true;
}

bool writable_by_others(const fs::path& folder) {
  // A folder that cannot be examined counts as not writable. Mode 1777 gives true, mode 755 false.
  struct stat status {};
  return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & S_IWOTH) != 0;
}

std::string state_text(AssistantSetupState state, const SetupPageEnvironment& environment) {
  switch (state) {
    case AssistantSetupState::NotFound: return std::string(texts().assistant_not_found);
    case AssistantSetupState::NotSetUp: return std::string(texts().assistant_not_set_up);
    case AssistantSetupState::SetUp: return std::string(texts().assistant_set_up);
    case AssistantSetupState::SetUpElsewhere: return with_app(texts().assistant_set_up_elsewhere, environment);
    case AssistantSetupState::Unreadable: return std::string(texts().assistant_config_unreadable);
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new state is left out.
  return {};
}

std::vector<SetupButtonModel> buttons_for(Assistant assistant, AssistantSetupState state, bool temporary_place) {
  // Set up and update both install, and differ only in their label; remove is the one that does
  // not.
  const SetupButtonModel set_up{assistant, std::string(texts().set_up_button), true, true};
  const SetupButtonModel update{assistant, std::string(texts().update_button), true, true};
  const SetupButtonModel remove{assistant, std::string(texts().remove_button), false, false};
  std::vector<SetupButtonModel> buttons;
  switch (state) {
    case AssistantSetupState::NotFound:
    case AssistantSetupState::NotSetUp: buttons = {set_up}; break;
    case AssistantSetupState::SetUp: buttons = {remove}; break;
    case AssistantSetupState::SetUpElsewhere: buttons = {remove, update}; break;
    // With a config that cannot be read there is nothing to offer, so the row has no button.
    case AssistantSetupState::Unreadable: break;
  }
  if (temporary_place) {
    // Installing would write the program's present path into the assistant's config, and that path
    // will not last. Removing stays possible: a setup that points elsewhere keeps its remove
    // button and loses update.
    std::erase_if(buttons, [](const SetupButtonModel& button) { return button.install; });
  }
  return buttons;
}

std::expected<void, SetupError> setup_outcome(const SetupPageEnvironment& environment, Assistant assistant,
                                              bool install) {
  const std::optional<AssistantConfigDirs> dirs = environment.config_dirs();
  const std::optional<SetupRequest> request = environment.request();
  // Both are needed for either direction, so the home folder is tested before the choice between
  // installing and removing.
  if (!dirs || !request) {
    return std::unexpected(SetupError{SetupError::Message{{}, "no home folder"}});
  }
  if (!install) {
    return sound_app::ai_connect::remove_assistant_setup(assistant, *dirs, *request);
  }
  // The value of a successful write is dropped, so that both directions report the same kind of
  // outcome.
  auto written = sound_app::ai_connect::apply_assistant_setup(assistant, *dirs, *request);
  if (!written) {
    return std::unexpected(written.error());
  }
  return {};
}

}  // namespace

SetupPageEnvironment system_setup_environment(std::string_view app_name, std::string app_display_name) {
  // Folders and request are handed over as functions and looked up on each use, so a change while
  // the app runs is noticed. The name is copied into its closure because the view passed in may
  // not last.
  return {[] { return sound_app::ai_connect::assistant_config_dirs(); },
          [name = std::string(app_name)] { return sound_app::ai_connect::setup_request(name); },
          [] { return platform::temp_folder(); }, &base::system_clock(), std::move(app_display_name)};
}

bool runs_from_temporary_place(const std::optional<SetupRequest>& request, const fs::path& temp_folder) {
  if (!request) {
    return false;
  }
  const fs::path& program = request->program;
  // First the path as given: macOS runs some downloaded apps from a folder named AppTranslocation,
  // and mounted disk images appear under /Volumes. These tests need no file access.
  if (program.native().find("/AppTranslocation/") != std::string::npos || begins_with(program, "/Volumes/") ||
      begins_with(program, temp_folder)) {
    return true;
  }
  // Then the path with links resolved, on both sides: on macOS /tmp is a link to /private/tmp, so
  // a resolved program would not match an unresolved temporary folder.
  const fs::path resolved = canonical_or_given(program);
  // A program whose own folder anyone may write to counts as temporary as well, wherever it lies.
  return begins_with(resolved, canonical_or_given(temp_folder)) || writable_by_others(resolved.parent_path());
}

bool runs_from_temporary_place(const SetupPageEnvironment& environment) {
  return runs_from_temporary_place(environment.request(), environment.temp_folder());
}

AssistantStates refresh_assistant_states(SetupPageFields& page, const SetupPageEnvironment& environment) {
  const auto now = environment.clock->monotonic_now();
  // Uses the monotonic clock, so setting the system time neither prolongs nor cuts short the
  // reuse. States read 2.9 seconds ago are returned; at exactly 3 seconds they are read again.
  if (page.assistant_states && now - page.assistant_states->read_at < kStatesLast) {
    return page.assistant_states->states;
  }
  AssistantStates states;
  const std::optional<AssistantConfigDirs> dirs = environment.config_dirs();
  const std::optional<SetupRequest> request = environment.request();
  // Without folders or request the list stays empty, and that empty list is cached like any other.
  if (dirs && request) {
    for (const Assistant assistant : {Assistant::ClaudeDesktop, Assistant::Codex}) {
      states.emplace_back(assistant, sound_app::ai_connect::assistant_setup_state(assistant, *dirs, *request));
    }
  }
  page.assistant_states = CachedAssistantStates{now, states};
  return states;
}

void run_assistant_setup(SetupPageFields& page, const SetupPageEnvironment& environment, Assistant assistant,
                         bool install) {
  // Tested again at the click, since a button may have been drawn before the answer changed.
  // Nothing was written in this case, so the cached states are kept. Removal is not held back.
  if (install && runs_from_temporary_place(environment)) {
    page.setup_notice = std::make_shared<const std::string>(with_app(texts().app_in_temporary_place, environment));
    return;
  }
  const std::expected<void, SetupError> outcome = setup_outcome(environment, assistant, install);
  if (outcome) {
    page.setup_notice =
        std::make_shared<const std::string>(with_assistant(install ? texts().set_up_done : texts().removed_done, assistant));
  } else {
    // The details go to the log alone; the page shows a general text that names the assistant.
    ORV_LOG_WARN(kLogTarget, "AI Connect setup for {} failed: {}",
                 sound_app::ai_connect::assistant_display_name(assistant), outcome.error().to_string());
    page.setup_notice = std::make_shared<const std::string>(with_assistant(texts().set_up_failed, assistant));
  }
  // Done after a failure too, so the next model reads the files instead of showing states up to
  // three seconds old.
  page.assistant_states.reset();
}

std::string assistant_settings_text(const SetupRequest& request) {
  // The JSON library throws when it dumps text that is not valid UTF-8, and a file name may hold
  // any bytes, so the path is converted first.
  const std::string program = base::utf8_lossy(request.program.native());
  // The ordered variant keeps "command" before "args"; the plain one would sort the keys by name.
  nlohmann::ordered_json entry;
  entry["command"] = program;
  entry["args"] = nlohmann::ordered_json::array({"--mcp"});
  nlohmann::ordered_json settings;
  settings["mcpServers"][request.server_name] = entry;

  std::string quoted = "'";
  for (const char c : program) {
    // Inside single quotes a shell takes everything literally except the quote itself, so each one
    // closes the text, adds an escaped quote and opens it again: /it's becomes '/it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  quoted += '\'';

  // Started from no existing config, so the result shows this entry alone. When the edit fails or
  // gives nothing, the section stays blank and the other two are still copied.
  const auto codex = sound_app::ai_connect::edit_codex_config(std::nullopt, request.server_name, program);
  const std::string codex_section = codex && *codex ? **codex : std::string();
  return fmt::format("{}\n\nClaude Code:\nclaude mcp add {} -- {} --mcp\n\nCodex, in ~/.codex/config.toml:\n{}",
                     settings.dump(2), request.server_name, quoted, codex_section);
}

void copy_assistant_settings(SetupPageFields& page, const SetupPageEnvironment& environment,
                             ui::SystemServices& services) {
  const std::optional<SetupRequest> request = environment.request();
  // Without a request the clipboard and the notice both stay as they were.
  if (!request) {
    return;
  }
  services.set_clipboard_text(assistant_settings_text(*request));
  page.setup_notice = std::make_shared<const std::string>(texts().copied);
}

std::string setup_button_id(Assistant assistant, bool install) {
  // The flag is written as true or false. Set up and update therefore share an id, which is fine
  // because a row never holds both, while remove and update, which do appear together, differ.
  return fmt::format("ai-setup-{}-{}", sound_app::ai_connect::assistant_identifier(assistant), install);
}

SetupPageModel setup_page_model(SetupPageFields& page, const SetupPageEnvironment& environment) {
  // Worked out once, so the warning and the buttons of all rows agree within one model.
  const bool temporary_place = runs_from_temporary_place(environment);
  SetupPageModel model;
  model.heading = texts().assistants_heading;
  model.hint = with_app(texts().assistants_hint, environment);
  if (temporary_place) {
    model.temporary_place = with_app(texts().app_in_temporary_place, environment);
  }
  // This may store fresh states in the page, which is why the model needs the fields writable.
  for (const auto& [assistant, state] : refresh_assistant_states(page, environment)) {
    model.rows.push_back({assistant, std::string(sound_app::ai_connect::assistant_display_name(assistant)),
                          state_text(state, environment), buttons_for(assistant, state, temporary_place)});
  }
  // The notice is copied and not cleared, so it shows in each model until another action replaces
  // it.
  if (page.setup_notice) {
    model.notice = *page.setup_notice;
  }
  model.others_title = texts().other_assistants;
  model.others_text = texts().other_assistants_hint;
  model.copy_label = texts().copy_settings;
  return model;
}

ui::components::button::Button setup_button(PageUpdate update, std::shared_ptr<const SetupPageEnvironment> environment,
                                            const SetupButtonModel& model) {
  using ui::components::button::Button;
  using ui::components::button::ButtonVariant;
  return Button(setup_button_id(model.assistant, model.install), model.label)
      .with_variant(model.primary ? ButtonVariant::Primary : ButtonVariant::Secondary)
      .with_on_click([update = std::move(update), environment = std::move(environment), assistant = model.assistant,
                      install = model.install](ui::ViewContext& cx) {
        // The inner function captures by reference, so update has to run it before returning.
        update(cx.app(), [&](SetupPageFields& page) { run_assistant_setup(page, *environment, assistant, install); });
      });
}

ui::components::button::Button copy_settings_button(PageUpdate update,
                                                    std::shared_ptr<const SetupPageEnvironment> environment,
                                                    std::string label) {
  using ui::components::button::Button;
  using ui::components::button::ButtonVariant;
  return Button(std::string(kCopySettingsId), std::move(label))
      .with_variant(ButtonVariant::Secondary)
      .with_on_click([update = std::move(update), environment = std::move(environment)](ui::ViewContext& cx) {
        // Fetched before the update, because the inner function is given the page's fields and no
        // app.
        ui::SystemServices& services = ui::system_services(cx.app());
        update(cx.app(), [&](SetupPageFields& page) { copy_assistant_settings(page, *environment, services); });
      });
}

ui::kit::ToggleHandler ai_connect_switch_handler(std::function<void(ui::App& app, bool on)> with_session) {
  // Passes on the state the switch asks for instead of flipping the current one, so repeating the
  // same value asks for the same state.
  return [with_session = std::move(with_session)](const bool& on, ui::EventContext& cx) { with_session(cx.app(), on); };
}

}  // namespace shell::ai::page
