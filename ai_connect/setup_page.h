#pragma once

// What the AI Connect page of the settings window needs: each assistant's setup state, kept for
// 3 s; whether the program runs from a temporary place; the rows with their setup buttons and
// what a click runs; Copy Settings; and the handlers of the page's switch and of Ask Every Time.
// The settings window lays the page model out; the state lives in the AI Connect session record.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai_connect/assistant_setup.h"
#include "base/clock.h"
#include "ui/app.h"
#include "ui/kit/toggles.h"
#include "ui/services/system_services.h"
#include "ui/view_context.h"
#include "widgets/button.h"
#include "widgets/key_activation.h"

namespace shell::ai::page {

using sound_app::ai_connect::Assistant;
using sound_app::ai_connect::AssistantConfigDirs;
using sound_app::ai_connect::AssistantSetupState;
using sound_app::ai_connect::SetupRequest;

using AssistantStates = std::vector<std::pair<Assistant, AssistantSetupState>>;

// The states as read, with the instant of the monotonic clock they were read at.
struct CachedAssistantStates {
  std::chrono::steady_clock::time_point read_at;
  AssistantStates states;
};

// The two fields of the AI Connect session record that belong to this page.
struct SetupPageFields {
  // The notice under the assistant rows; none at first.
  std::shared_ptr<const std::string> setup_notice;
  // None at first and after every setup run.
  std::optional<CachedAssistantStates> assistant_states;
};

// Where the page finds the assistants' folders, what set up writes, the temporary folder and
// the time: the system's in the app (system_setup_environment), others in tests.
struct SetupPageEnvironment {
  std::function<std::optional<AssistantConfigDirs>()> config_dirs;
  std::function<std::optional<SetupRequest>()> request;
  std::function<std::filesystem::path()> temp_folder;
  const base::Clock* clock = nullptr;
  std::string app_display_name;  // "Orvandel"
};

// The environment of this process, for the app with the short name `app_name` ("sound").
SetupPageEnvironment system_setup_environment(std::string_view app_name, std::string app_display_name);

// Whether the program lies where it may not stay: a translocated copy, a disk image under
// /Volumes, the temporary folder (also after resolving links), or a folder that others may
// write to, where an assistant would run whatever lands there.
bool runs_from_temporary_place(const std::optional<SetupRequest>& request, const std::filesystem::path& temp_folder);
bool runs_from_temporary_place(const SetupPageEnvironment& environment);

// Claude Desktop's and Codex's states, read again when the stored ones are 3 s old or gone;
// empty without a home folder or the program's path.
AssistantStates refresh_assistant_states(SetupPageFields& page, const SetupPageEnvironment& environment);

// A setup button's click: sets up (`install`) or removes, then sets the notice and drops the
// stored states. Set up from a temporary place only says so.
void run_assistant_setup(SetupPageFields& page, const SetupPageEnvironment& environment, Assistant assistant,
                         bool install);

// The settings for other assistants: Claude Desktop's JSON, the Claude Code command and Codex's
// section.
std::string assistant_settings_text(const SetupRequest& request);

// "Copy Settings": the settings text on the clipboard and the notice "Copied".
void copy_assistant_settings(SetupPageFields& page, const SetupPageEnvironment& environment,
                             ui::SystemServices& services);

// "ai-setup-{claude|codex}-{true|false}".
std::string setup_button_id(Assistant assistant, bool install);

inline constexpr std::string_view kCopySettingsId = "ai-copy-settings";
inline constexpr std::string_view kSessionSwitchId = "ai-connect-session";
inline constexpr std::string_view kAskAgainId = "ai-ask-again";

// The page as the settings window shows it, in order.
struct SetupButtonModel {
  Assistant assistant;
  std::string label;
  bool install;
  bool primary;
  bool operator==(const SetupButtonModel&) const = default;
};

struct AssistantRowModel {
  Assistant assistant;
  std::string name;
  std::string state_text;
  std::vector<SetupButtonModel> buttons;
  bool operator==(const AssistantRowModel&) const = default;
};

struct SetupPageModel {
  std::string heading;
  std::string hint;
  std::optional<std::string> temporary_place;
  std::vector<AssistantRowModel> rows;
  std::optional<std::string> notice;
  std::string others_title;
  std::string others_text;
  std::string copy_label;
};

SetupPageModel setup_page_model(SetupPageFields& page, const SetupPageEnvironment& environment);

// Runs `change` on the page's fields of the AI Connect session record and redraws the views
// that show them.
using PageUpdate = std::function<void(ui::App& app, const std::function<void(SetupPageFields&)>& change)>;

// The update of a session record entity that holds the fields as `fields`.
template <class Record>
PageUpdate page_update_of(ui::WeakEntity<Record> record, SetupPageFields Record::*fields) {
  return [record, fields](ui::App& app, const std::function<void(SetupPageFields&)>& change) {
    (void)record.update(app, [&](Record& value, ui::Context<Record>& cx) {
      change(value.*fields);
      cx.notify();
    });
  };
}

// A setup button of the page; its click runs run_assistant_setup on the session record.
ui::components::button::Button setup_button(PageUpdate update, std::shared_ptr<const SetupPageEnvironment> environment,
                                            const SetupButtonModel& model);

// "Copy Settings"; its click runs copy_assistant_settings with the app's system services.
ui::components::button::Button copy_settings_button(PageUpdate update,
                                                    std::shared_ptr<const SetupPageEnvironment> environment,
                                                    std::string label);

// The switch's change: hands the new state to the session's with_session, which starts AI
// Connect when it is off, or turns it off.
ui::kit::ToggleHandler ai_connect_switch_handler(std::function<void(ui::App& app, bool on)> with_session);

// "Ask Every Time": the session asks again before each change from now on, and the views that
// show it redraw.
template <class Session>
ui::ActivateFn ask_every_time_handler(ui::WeakEntity<Session> session) {
  return [session](ui::ViewContext& cx) {
    (void)session.update(cx.app(), [](Session& value, ui::Context<Session>& context) {
      value.allow_changes_for_session = false;
      context.notify();
    });
  };
}

}  // namespace shell::ai::page
