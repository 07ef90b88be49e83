/*
 * Update checks start from two sides, a timed schedule and a user's request, and meet in the
 * entity's start_check. The check itself runs as background work; a coroutine awaits it, stamps a
 * success on disk, logs a failure and hands the outcome back to the entity. A generation number
 * ties that outcome to the check that asked for it, so a late answer cannot overwrite a newer
 * check. The request handler and the quit step find the entity through the application global, so
 * both do nothing until set-up has registered it.
 */
#include "shell/update/updates.h"

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "shell/update/stale_update_folders.h"
#include "shell/update/update_stamp.h"
#include "texts/lookup.h"
#include "prefs/preferences.h"
#include "ui/services/panels.h"

namespace shell::update {
namespace {

constexpr std::string_view kTarget = "shell::update";

std::uint64_t seconds_since_epoch(const base::Clock& clock) {
  const auto since = clock.wall_now().time_since_epoch();
  // A negative count would wrap to a huge number when cast to unsigned, so a time before the epoch
  // counts as 0.
  return since.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string version_text(const VersionTriple& version) {
  return fmt::format("{}.{}.{}", version[0], version[1], version[2]);
}

void show_info_prompt(ui::App& app, ui::Window& window, std::string title, std::string detail) {
  ui::Prompt prompt;
  prompt.level = ui::PromptLevel::Info;
  prompt.message = std::move(title);
  prompt.detail = std::move(detail);
  prompt.buttons.push_back({std::string(l10n::texts<l10n::UiTexts>().ok), ui::PromptButton::Role::Confirm});
  ui::panels(app).prompt(window, std::move(prompt), [](std::optional<std::size_t>) {});
}

// What a finished check tells the user who asked for it.
void show_check_result(ui::App& app, const std::string& display_name, const CheckOutcome& outcome) {
  // With no main window there is nowhere to show the prompt, and the answer is dropped.
  if (!app.has_global<MainWindow>() || !app.global<MainWindow>().window) {
    return;
  }
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  std::string title;
  std::string detail;
  // The outcome has two layers: the outer one is empty on an error, the inner one is empty when
  // the check succeeded but found nothing newer. The order of the tests matters, because the inner
  // layer may be read only when the outer one holds a value.
  if (!outcome) {
    title = texts.update_check_failed;
    detail = texts.update_check_failed_hint;
  } else if (!*outcome) {
    title = ui::fill_placeholders(texts.up_to_date, {{"app", display_name}});
    detail = ui::fill_placeholders(texts.up_to_date_hint, {{"version", kThisVersion}});
  } else {
    title = ui::fill_placeholders(texts.update_available,
                                    {{"app", display_name}, {"version", version_text((*outcome)->version)}});
  }
  [[maybe_unused]] const auto shown = app.update_window(
      *app.global<MainWindow>().window,
      [&](ui::Window& window, ui::App& app) { show_info_prompt(app, window, std::move(title), std::move(detail)); });
}

using CheckWork = ui::BackgroundTask<CheckOutcome>;

// Awaits the check's background work, started by the caller (GCC 12 mishandles lambdas
// made inside a coroutine from its parameters).
ui::Task<void> run_check_task(ui::App& app, ui::WeakEntity<Updates> updates, std::uint64_t generation, CheckWork work,
                              std::shared_ptr<const UpdateEnvironment> environment) {
  const CheckOutcome outcome = co_await work;
  // Any successful check renews the stamp, whether or not it found an update and even if the
  // entity then drops its result. A failure leaves the old stamp, so the check is still due at the
  // next hourly decision instead of a day later.
  if (outcome) {
    write_stamp(environment->data_folder, seconds_since_epoch(*environment->clock));
  } else {
    ORV_LOG_WARN(kTarget, "{}", check_failure_log_text(outcome.error()));
  }
  [[maybe_unused]] const auto applied = updates.update(
      app, [&](Updates& entity, ui::Context<Updates>& cx) { entity.apply_check_result(generation, outcome, cx); });
}

ui::Task<void> schedule_update_checks(ui::App& app, ui::WeakEntity<Updates> updates,
                                      std::shared_ptr<const UpdateEnvironment> environment) {
  // The first decision comes 8 seconds after the schedule starts, later ones 3,600 seconds apart.
  // The wait at the end of the loop is reached whether or not a check was due.
  co_await ui::timer(app, kFirstDecision);
  for (;;) {
    if (check_is_due(app, *environment)) {
      const auto started = updates.update(
          app, [](Updates& entity, ui::Context<Updates>& cx) { entity.start_check(false, cx); });
      // The schedule holds only a weak handle; once the entity can't be updated through it, the
      // loop has nothing left to serve and ends.
      if (!started) {
        co_return;
      }
    }
    co_await ui::timer(app, kDecisionInterval);
  }
}

void handle_check_request(ui::App& app) {
  if (!app.has_global<MainWindow>() || !app.global<MainWindow>().window || !app.has_global<UpdatesHandle>()) {
    return;
  }
  const ui::Entity<Updates> entity = app.global<UpdatesHandle>().entity;
  const auto reached = app.update_window(*app.global<MainWindow>().window, [&](ui::Window& window, ui::App& app) {
    // start_check returns silently without a configuration, so the user's request has to test for
    // it first and say so.
    if (!parse_update_keys(entity.read(app).environment())) {
      show_info_prompt(app, window, std::string(l10n::texts<l10n::ShellTexts>().updates_not_checked), {});
      return;
    }
    entity.update(app, [](Updates& updates, ui::Context<Updates>& cx) {
      // A check that is already running is reused: starting another would abandon its result and
      // fetch the same answer again.
      if (std::holds_alternative<Checking>(updates.state())) {
        updates.answer_the_user(cx);
      } else {
        updates.start_check(true, cx);
      }
    });
  });
  if (!reached) {
    ORV_LOG_WARN(kTarget, "checking for updates found no main window: {}", reached.error().message);
  }
}

}  // namespace

Updates::Updates(std::shared_ptr<const UpdateEnvironment> environment, Checker checker)
    : environment_(std::move(environment)), checker_(std::move(checker)) {}

void Updates::start_check(bool user_initiated, ui::Context<Updates>& cx) {
  std::optional<UpdateConfig> config = parse_update_keys(*environment_);
  if (!config) {
    return;
  }
  state_ = Checking{};
  user_initiated_ = user_initiated;
  // Raising the number disowns any earlier check. If check 1 is still running when check 2 starts,
  // a result carrying 1 no longer matches, although the state is Checking.
  ++generation_;
  cx.notify();
  check_stop_ = std::make_shared<std::atomic<bool>>(false);
  // The work owns or shares everything it reads, including the stop flag, so it never reaches into
  // the entity from the background.
  CheckWork work = ui::background(cx.app(), [checker = checker_, config = std::move(*config), environment = environment_,
                                             stop = check_stop_] { return checker(config, *environment, stop.get()); });
  check_task_ = ui::spawn(cx.app(), run_check_task(cx.app(), cx.weak_entity(), generation_, std::move(work), environment_));
}

void Updates::answer_the_user(ui::Context<Updates>& cx) {
  user_initiated_ = true;
  cx.notify();
}

void Updates::stop_check() {
  if (check_stop_) check_stop_->store(true);
}

void Updates::apply_check_result(std::uint64_t generation, const CheckOutcome& outcome, ui::Context<Updates>& cx) {
  // The state test also drops a second result for the same generation, since the first one has
  // already left Checking.
  if (generation != generation_ || !std::holds_alternative<Checking>(state_)) {
    return;
  }
  if (outcome && *outcome) {
    state_ = Available{**outcome};
  } else {
    state_ = Idle{};
  }
  cx.notify();
  // The flag is read when the check ends, not when it starts, so a request made halfway through
  // still gets its prompt. The deferred call carries copies and does not need the entity.
  if (user_initiated_) {
    cx.app().defer([display_name = environment_->display_name, outcome](ui::App& app) {
      show_check_result(app, display_name, outcome);
    });
  }
}

void set_up_updates(ui::App& app, std::shared_ptr<const UpdateEnvironment> environment, Checker checker) {
  if (parse_update_keys(*environment)) {
    // The job keeps copies of what it reads; the application waits for it before it goes.
    app.run_background([folder = environment->temp_folder(), prefix = environment->update_file_prefix,
                        now = environment->clock->wall_now(), &app] {
      remove_stale_update_folders(folder, prefix, now);
      app.background_done();
    });
  }
  ui::Entity<Updates> entity = app.new_entity<Updates>(environment, std::move(checker));
  if (parse_update_keys(*environment)) {
    // The entity keeps this task, so the task gets a weak handle; a strong one would make the two
    // keep each other alive.
    ui::Task<void> schedule = ui::spawn(app, schedule_update_checks(app, entity.downgrade(), environment));
    entity.update(app, [&](Updates& updates, ui::Context<Updates>&) { updates.keep_schedule(std::move(schedule)); });
  }
  app.set_global(UpdatesHandle{std::move(entity)});
}

void stop_update_check(ui::App& app) {
  if (!app.has_global<UpdatesHandle>()) return;
  app.global<UpdatesHandle>().entity.update(app, [](Updates& updates, ui::Context<Updates>&) { updates.stop_check(); });
}

bool check_is_due(ui::App& app, const UpdateEnvironment& environment) {
  if (!prefs::installed_preferences(app)->shell_settings().check_updates) {
    return false;
  }
  const auto since = environment.clock->wall_now().time_since_epoch();
  if (since.count() < 0) {
    return false;
  }
  const std::uint64_t now = seconds_since_epoch(*environment.clock);
  const std::uint64_t last_check = read_stamp(environment.data_folder);
  // A stamp in the future counts as no time passed, since the unsigned subtraction would otherwise
  // wrap and look overdue. With a stamp of 100,000 the check falls due at 186,400 exactly, while a
  // clock at 99,000 yields 0 and waits.
  return (now > last_check ? now - last_check : 0) >= kCheckInterval;
}

void on_check_for_updates(ui::App& app) {
  app.defer([](ui::App& app) { handle_check_request(app); });
}

std::string check_failure_log_text(const UpdateError& error) {
  std::string text = "update check failed: ";
  for (const char c : error.message()) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      text += fmt::format("\\u{{{:x}}}", byte);
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace shell::update
