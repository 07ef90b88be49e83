#include <cstdio>
#include <string_view>
#include <vector>

#include "app/process_mode.h"
#include "base/version.h"

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

int run_bridge() {
  std::fputs("the AI Connect bridge is not part of this build yet\n", stderr);
  return 1;
}

int run_self_test() {
  std::fputs("the self test is not part of this build yet\n", stderr);
  return 1;
}

int run_application() {
  std::printf("Orvandel %.*s\n", static_cast<int>(base::kVersion.size()), base::kVersion.data());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return std::visit(Overloaded{
                        [](const sound_app::app::BridgeMode&) { return run_bridge(); },
                        [](const sound_app::app::SelfTestMode&) { return run_self_test(); },
                        [](const sound_app::app::ApplicationMode&) { return run_application(); },
                    },
                    sound_app::app::decide_process_mode(arguments));
}
