// The settings window's pages as the window shows them, at its opening width and narrowed below
// the nav's threshold, and the About dialog, in the seven languages and both appearances, under
// <build>/gallery/settings/.

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "ai_connect/ai_server.h"
#include "ai_connect/session.h"
#include "shell/settings/about_dialog.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/settings_fixtures.h"
#include "shell/tests/update_fixtures.h"
#include "shell/update/updates.h"
#include "base/clock.h"
#include "base/testing/temp_folder.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using shell::settings::Settings;
using shell::settings::SettingsPage;

// Cell sizes in pixels; every cell but the About dialog's is drawn at both widths. page_sheet
// compares against kOpeningWidth to pick a caption, so a change here also needs the "760 px" and
// "560 px" captions there changed.
constexpr float kOpeningWidth = 760;
constexpr float kNarrowWidth = 560;
constexpr float kHeight = 540;

// A model catalogue on a folder of its own: a downloaded runtime, a picture model that needs it
// and is not downloaded, and a speech model, which this build cannot run.
struct OfferedModels {
  // The project and licence fields must be filled in before the models are copied into the
  // catalog, since later changes to these locals would not reach it. The runtime's file is then
  // written to the folder before the manager is built, and that is what makes it the one
  // downloaded model.
  OfferedModels() {
    ml::Model speech = ml::testing::model_of("speech-base", {ml::testing::file_of("ggml-base.bin", "speech")});
    speech.kind = ml::ModelKind::speech;
    ml::Model runtime = ml::testing::model_of("runtime", {ml::testing::file_of("r.bin", "rr")});
    runtime.kind = ml::ModelKind::runtime;
    ml::Model picture = ml::testing::model_of("subject", {ml::testing::file_of("p.bin", "pp")}, "runtime");
    picture.kind = ml::ModelKind::subject;
    speech.project = "https://github.com/ggerganov/whisper.cpp";
    runtime.project = picture.project = "https://github.com/microsoft/onnxruntime";
    picture.weights_licence = "Apache-2.0";
    catalog.model = {speech, runtime, picture};
    // The contents "rr" repeat what file_of was given for r.bin, so the file on disk agrees with
    // its catalogue entry.
    ml::testing::put_file(folder.path(), runtime, runtime.file.front(), "rr");
    ml::ModelEnvironment environment;
    // The environment points into this object, so an OfferedModels has to stay where it was built.
    // The cells share one through a shared_ptr and do not copy it.
    environment.catalog = &catalog;
    environment.models_dir = folder.path();
    manager = std::make_unique<ml::ModelManager>(host, environment);
    // The runtime is not listed on its own account; it is in the catalogue as what "subject"
    // needs.
    for (const char* id : {"speech-base", "subject"}) manager->list(id);
  }
  // The order of the members matters: the manager, declared last, is destroyed first, while the
  // host, the catalogue and the folder it was built on still exist.
  base::testing::TempFolder folder;
  ml::ModelCatalog catalog;
  ml::testing::ScriptedHost host;
  std::unique_ptr<ml::ModelManager> manager;
};

// AI Connect as the page shows it: off, failed to start, on and waiting, on with assistants
// connected (changes allowed for the session), or run from a temporary place.
enum class AiState { Off, StartFailed, Waiting, Connected, TemporaryPlace };

// The session of a cell: installed off; a state that is on runs a real server in a folder of
// its own.
struct AiSession {
  // Off and TemporaryPlace leave the session exactly alike here, with no server and no failure.
  // What sets a temporary place apart is the program path that settings_cell gives to
  // assistant_setup.
  void install(ui::App& app, AiState state) {
    installed.emplace(shell::ai::install_ai_session(app, nullptr, {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}));
    installed->session.update(app, [&](shell::ai::Session& session, Context<shell::ai::Session>&) {
      session.start_failed = state == AiState::StartFailed;
      if (state != AiState::Waiting && state != AiState::Connected) return;
      auto [sender, receiver] = base::make_channel<sound_app::ai_connect::AiEvent>();
      // Nothing here reads the events. The receiver is kept so that the server's sender has a
      // living other end for as long as the session lasts.
      events.emplace(std::move(receiver));
      // The server's paths lie in this session's own folder, so cells whose servers run at the
      // same time do not share files. The expected program is dereferenced directly, so current()
      // must yield a value wherever the gallery runs.
      auto server = sound_app::ai_connect::AiServer::start(sound_app::ai_connect::AiPaths::in(folder.path()),
                                                           session.identity,
                                                           *sound_app::ai_connect::ExpectedProgram::current(),
                                                           std::move(sender));
      // A start that fails leaves session.server as it was, and the connections below are set
      // either way.
      if (server) session.server = std::move(*server);
      if (state != AiState::Connected) return;
      const auto client = [](const char* name) { return std::make_shared<const std::string>(name); };
      // No client really connects; the list is written straight into the session. Two of the three
      // connections have different numbers but the same name, so the page is also drawn with a
      // repeated assistant.
      session.connections = {{1, client("Claude")}, {2, client("Cursor")}, {3, client("Claude")}};
      session.allow_changes_for_session = true;
    });
  }
  // Declared first and so destroyed last, after the installed session and the event receiver.
  base::testing::TempFolder folder;
  std::optional<sound_app::ai_connect::AiEventReceiver> events;
  std::optional<shell::ai::InstalledAiSession> installed;
};

// Setting up the assistants on a computer without their folders, the program at `program`.
std::shared_ptr<shell::ai::page::SetupPageEnvironment> assistant_setup(std::filesystem::path program) {
  // The lambdas outlive this call, so the program path is captured by value. Each answer is fixed,
  // which keeps the pictures independent of the computer they are drawn on.
  auto setup = std::make_shared<shell::ai::page::SetupPageEnvironment>();
  setup->config_dirs = [] { return std::optional<shell::ai::page::AssistantConfigDirs>(); };
  setup->request = [program] { return std::optional(shell::ai::page::SetupRequest{"zorvik-sound", program}); };
  // This folder goes with the paths chosen in settings_cell: /tmp/Orvandel/orvandel lies below it
  // and stands for a temporary place, /usr/bin/orvandel does not.
  setup->temp_folder = [] { return std::filesystem::path("/tmp"); };
  setup->clock = &base::system_clock();
  setup->app_display_name = "Orvandel";
  return setup;
}

// What one cell changes from the plain settings window. The defaults show guidance, no update
// checks, no model manager and no AI session. Callers name the fields in designated initialisers,
// which must follow the order of declaration.
struct Variant {
  bool guidance = true;
  bool checks_updates = false;
  // Shared because each cell's closure copies its Variant: the copies keep one OfferedModels
  // alive, and settings_cell hands out only a raw pointer to its manager.
  std::shared_ptr<OfferedModels> models = nullptr;
  // Without a value no session is installed and the page gets a null assistant setup, which is
  // different from AiState::Off.
  std::optional<AiState> ai = std::nullopt;
};

// The update checker of a build that checks, its checks answering "up to date" at once.
void install_updates(test::Harness& h) {
  // One key pair serves every cell; it is made on the first call and lives to the end of the run.
  static const shell::update::testing::KeyPair pair;
  h.app().set_global(shell::update::UpdatesHandle{h.app().new_entity<shell::update::Updates>(
      shell::update::testing::checking_environment(pair),
      [](const shell::update::UpdateConfig&, const shell::update::UpdateEnvironment&, const std::atomic<bool>*) {
        return shell::update::CheckOutcome(std::nullopt);
      })});
}

// Starts a check and draws the page while its answer still waits on the main queue.
void draw_while_checking(test::Harness& h) {
  // Reads the global that install_updates sets, so it only suits cells whose open calls that
  // first.
  const auto updates = h.app().global<shell::update::UpdatesHandle>().entity;
  // The loop below waits for the background work to end, so the picture does not depend on how
  // fast the worker is. The main queue is deliberately not run: that would deliver the answer, and
  // the page would show the result of the check, not the check itself.
  updates.update(h.app(), [](shell::update::Updates& u, Context<shell::update::Updates>& cx) { u.start_check(false, cx); });
  while (h.app().background_in_flight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  h.app().refresh_windows();
  h.app().draw_windows();
}

// A cell's session, held by its harness's application so that it goes with it.
struct AiSessionOfCell {
  std::shared_ptr<AiSession> session;
};

// The settings view as its window's root over the fake application hooks, showing `page`.
Cell settings_cell(std::string caption, float width, SettingsPage page, Variant variant) {
  // The last function becomes the cell's open, which settings_sheets wraps for the update cells.
  // It runs after this function has returned, so it captures the page and the variant by value.
  return {std::move(caption), {width, kHeight}, [](ViewContext& cx) { return stage(cx).into_any_element(); }, nullptr,
          [page, variant](test::WidgetHarness& h, Size size) {
            // One host serves both as the application's global and as the source of the settings
            // pages, so its content is set before the view is created.
            auto host = std::make_shared<shell::testing::FakeHost>();
            host->content.guidance = variant.guidance;
            h.app().set_global(shell::AppHostGlobal{host});
            std::shared_ptr<shell::ai::page::SetupPageEnvironment> setup;
            if (variant.ai) {
              auto session = std::make_shared<AiSession>();
              session->install(h.app(), *variant.ai);
              h.app().set_global(AiSessionOfCell{std::move(session)});
              setup = assistant_setup(*variant.ai == AiState::TemporaryPlace ? "/tmp/Orvandel/orvandel"
                                                                            : "/usr/bin/orvandel");
            }
            // The globals are in place before the view is created and first rendered. The models
            // pointer does not own its manager; the variant captured by this closure keeps it
            // alive. The host prefix matches the project addresses given in OfferedModels.
            h.app().set_global(shell::settings::SettingsEnvironment{.display_name = "Orvandel",
                                                                    .support_address = "support@orvandel.invalid",
                                                                    .logs_folder = nullptr,
                                                                    .checks_updates = variant.checks_updates,
                                                                    .assistant_setup = setup,
                                                                    .models = variant.models ? variant.models->manager.get() : nullptr,
                                                                    .project_host_prefixes = {"https://github.com/"}});
            Entity<Settings> view = h.app().new_entity<Settings>([host](App&) { return host->settings_pages(); }, FocusHandle::make(false));
            // The page is chosen before the first render, so the view never draws its default
            // page.
            view.update(h.app(), [&](Settings& settings, Context<Settings>&) { settings.page = page; });
            h.render(view, size);
          }};
}

// The page at both widths in `base`, and in `other` (named by `other_name`) too when given.
Sheet page_sheet(std::string name, SettingsPage page, std::optional<std::pair<std::string, Variant>> other = {},
                 Variant base = {}) {
  // Gives two cells, or four with a second variant, the two variants side by side for each width:
  // "760 px", "760 px, without guidance", "560 px", "560 px, without guidance".
  Sheet sheet{std::move(name), {}};
  for (const float width : {kOpeningWidth, kNarrowWidth}) {
    const std::string at = width == kOpeningWidth ? "760 px" : "560 px";
    sheet.cells.push_back(settings_cell(at, width, page, base));
    if (other) sheet.cells.push_back(settings_cell(at + ", " + other->first, width, page, other->second));
  }
  return sheet;
}

std::vector<Sheet> settings_sheets() {
  std::vector<Sheet> sheets;
  const std::pair<std::string, Variant> without_guidance{"without guidance", {.guidance = false}};
  sheets.push_back(page_sheet("general", {SettingsPage::Kind::General, {}}, without_guidance));
  sheets.push_back(page_sheet("appearance", {SettingsPage::Kind::Appearance, {}}, without_guidance));
  sheets.push_back(page_sheet("about", {SettingsPage::Kind::About, {}},
                              std::pair<std::string, Variant>{"checking for updates", {.checks_updates = true}}));
  // The "about" sheet only turns the checks_updates flag on; these four cells also install an
  // update checker.
  Sheet about_updates{"about-updates", {}};
  for (const float width : {kOpeningWidth, kNarrowWidth}) {
    for (const bool checking : {false, true}) {
      Cell cell = settings_cell(fmt::format("{:.0f} px, {}", width, checking ? "while a check runs" : "update row"), width,
                                {SettingsPage::Kind::About, {}}, {.checks_updates = true});
      // The checker has to be in the application before the original open renders the page. That
      // open is moved into the wrapper, which then takes its place in the cell.
      cell.open = [open = std::move(cell.open)](test::WidgetHarness& h, Size size) {
        install_updates(h);
        open(h, size);
      };
      // The other cells keep the null act from settings_cell and show the row before any check.
      if (checking) cell.act = draw_while_checking;
      about_updates.cells.push_back(std::move(cell));
    }
  }
  sheets.push_back(std::move(about_updates));
  Sheet ai_connect{"ai-connect", {}};
  const std::pair<const char*, AiState> states[] = {{"off", AiState::Off},
                                                    {"could not start", AiState::StartFailed},
                                                    {"waiting", AiState::Waiting},
                                                    {"connected", AiState::Connected},
                                                    {"run from a temporary place", AiState::TemporaryPlace}};
  // Two widths by five states make ten cells, with captions such as "560 px, waiting".
  for (const float width : {kOpeningWidth, kNarrowWidth}) {
    for (const auto& [name, state] : states) {
      ai_connect.cells.push_back(settings_cell(fmt::format("{:.0f} px, {}", width, name), width,
                                               {SettingsPage::Kind::AiConnect, {}}, {.ai = state}));
    }
  }
  sheets.push_back(std::move(ai_connect));
  // Both widths share this one set of models; the sheet below builds a set of its own.
  sheets.push_back(page_sheet("models", {SettingsPage::Kind::Models, {}}, {},
                              {.models = std::make_shared<OfferedModels>()}));
  sheets.push_back(page_sheet("about-models", {SettingsPage::Kind::About, {}}, {},
                              {.models = std::make_shared<OfferedModels>()}));
  Sheet about{"about-dialog", {}};
  about.cells.push_back({"over a window", {kOpeningWidth, kHeight},
                         [](ViewContext& cx) { return stage(cx).size_full().into_any_element(); },
                         [](test::Harness& h) {
                           // The dialog is opened in the cell's act, on a window that already has
                           // content to lie over; running until idle then lets it appear.
                           shell::settings::open_about_dialog(h.window(), "Orvandel");
                           h.run_until_idle();
                         }});
  sheets.push_back(std::move(about));
  return sheets;
}

// The variable exists for its initialiser, which registers the pages during static initialisation.
// The sheets are passed as a function, so no model folder or server is made by naming them here.
[[maybe_unused]] const bool registered = register_pages({.folder = "settings", .sheets = settings_sheets});

}  // namespace
}  // namespace ui::gallery
