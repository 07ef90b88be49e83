#pragma once

// The update checker of the running application: the `Updates` entity with its state, the
// set-up at launch, the hourly decision whether the daily check is due, the user's request,
// the task that applies a finished check, and the prompts that answer the user.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "shell/update/check_for_update.h"
#include "shell/main_window.h"
#include "shell/update/update_environment.h"
#include "ui/app.h"
#include "ui/task.h"

namespace shell::update {

struct Idle {
  bool operator==(const Idle&) const = default;
};
struct Checking {
  bool operator==(const Checking&) const = default;
};
struct Available {
  UpdateOffer offer;
  bool operator==(const Available&) const = default;
};
using UpdateState = std::variant<Idle, Checking, Available>;

// The background body of a check; the application's is check_for_update. It ends at once when
// `stop` is set.
using Checker =
    std::function<CheckOutcome(const UpdateConfig&, const UpdateEnvironment&, const std::atomic<bool>* stop)>;

inline constexpr std::chrono::seconds kFirstDecision{8};
inline constexpr std::chrono::seconds kDecisionInterval{3'600};
inline constexpr std::uint64_t kCheckInterval = 86'400;

class Updates {
 public:
  Updates(std::shared_ptr<const UpdateEnvironment> environment, Checker checker);

  const UpdateState& state() const { return state_; }
  const UpdateEnvironment& environment() const { return *environment_; }
  // Whether the running check (or the last one) answers the user with a prompt.
  bool user_initiated() const { return user_initiated_; }

  // Starts a check when this build checks: the state becomes `Checking` and a check started
  // before is abandoned.
  void start_check(bool user_initiated, ui::Context<Updates>& cx);
  // The user asked while a check runs: that check answers the user when it ends.
  void answer_the_user(ui::Context<Updates>& cx);
  // The application quits: the running check ends its transfer now rather than hold the quit,
  // which waits for background work, until the network gives up.
  void stop_check();
  // The outcome of the check of `generation`; an abandoned check's is dropped.
  void apply_check_result(std::uint64_t generation, const CheckOutcome& outcome, ui::Context<Updates>& cx);
  void keep_schedule(ui::Task<void> schedule) { schedule_task_ = std::move(schedule); }
  bool has_schedule() const { return schedule_task_.has_value(); }

 private:
  std::shared_ptr<const UpdateEnvironment> environment_;
  Checker checker_;
  UpdateState state_ = Idle{};
  bool user_initiated_ = false;
  std::uint64_t generation_ = 0;
  std::optional<ui::Task<void>> check_task_;
  // The running check's stop flag, shared with its background work.
  std::shared_ptr<std::atomic<bool>> check_stop_;
  std::optional<ui::Task<void>> schedule_task_;
};

// The application global that holds the one `Updates` entity.
struct UpdatesHandle {
  ui::Entity<Updates> entity;
};

// Launch set-up: with a configuration, the leftover update folders are cleaned up in the
// background and the schedule starts; the entity is made and registered in any case.
void set_up_updates(ui::App& app, std::shared_ptr<const UpdateEnvironment> environment,
                    Checker checker = check_for_update);

// The application's quit step: stops a running check (Updates::stop_check).
void stop_update_check(ui::App& app);

// Whether the daily check is due: the `check_updates` setting of the installed preferences
// is on and a day has passed since the stamp (a clock before 1970 is never due).
bool check_is_due(ui::App& app, const UpdateEnvironment& environment);

// The application-wide handler of shell::CheckForUpdates: defers the user's request.
void on_check_for_updates(ui::App& app);

// "update check failed: {}" with the error's text, control characters escaped.
std::string check_failure_log_text(const UpdateError& error);

}  // namespace shell::update
