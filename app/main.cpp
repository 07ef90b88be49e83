/*
 * Picks one of three modes from the arguments, runs it and returns its exit code. The standard
 * streams are prepared before anything else. The bridge and the self-test set the application's
 * descriptor themselves before their work begins, and the Qt framework is made in application mode
 * alone.
 */
#include <unistd.h>

#include <string_view>
#include <vector>

#include "ai_connect/mcp_bridge.h"
#include "app/ai_identity.h"
#include "app/application_mode.h"
#include "app/orvandel_app.h"
#include "app/process_mode.h"
#include "app/qt_framework.h"
#include "app/self_test_checks.h"
#include "base/clock.h"
#include "app/shell_app.h"
#include "platform/standard_streams.h"

namespace {

// Joins several lambdas into one callable, from which std::visit picks the overload for the mode
// held. A mode without a handler does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

int run_bridge() {
  shell::set_app(sound_app::app::orvandel_app());
  return sound_app::ai_connect::run_mcp_bridge(shell::ai::server_identity());
}

int run_self_test(const std::optional<std::string>& report_path) {
  namespace app = sound_app::app;
  shell::set_app(app::orvandel_app());
  const std::vector<app::SelfTestCheck> checks = app::self_test_checks(app::build_self_test_services());
  const app::SelfTestReport report = app::run_self_test_checks(checks, base::system_clock());
  return app::publish_self_test_report(report, report_path, STDOUT_FILENO, STDERR_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
  platform::prepare_standard_streams();
  // Skips the program's name. With argc at 0 nothing is skipped, as the range would otherwise
  // start past its end.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return std::visit(Overloaded{
                        [](const sound_app::app::BridgeMode&) { return run_bridge(); },
                        [](const sound_app::app::SelfTestMode& mode) { return run_self_test(mode.report_path); },
                        [&](const sound_app::app::ApplicationMode&) {
                          // Lives in the handler's scope, so it outlasts the whole run of the
                          // application.
                          sound_app::app::QtFramework framework(argc, argv);
                          return sound_app::app::run_application_mode(
                              arguments, framework, sound_app::app::program_application_steps());
                        },
                    },
                    sound_app::app::decide_process_mode(arguments));
}
