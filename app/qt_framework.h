/*
 * Keeps the command line and the open-files handler until `run` passes them on; the handler must
 * be set before `run`, which copies it during start-up.
 */
#pragma once

#include "app/application_mode.h"
#include "ui/app.h"

namespace sound_app::app {

// The application mode's framework on the user-interface layer (Qt).
class QtFramework final : public ApplicationFramework {
 public:
  QtFramework(int argc, char** argv) : argc_(argc), argv_(argv) {}

  void create_application() override {}
  void set_open_files_handler(std::function<void(std::vector<std::string>)> handler) override;
  void run(std::function<void(ui::App&)> launched) override;

 private:
  // `argv_` is borrowed, not copied.
  int argc_;
  char** argv_;
  std::function<void(std::vector<std::string>)> open_files_;
};

}  // namespace sound_app::app
