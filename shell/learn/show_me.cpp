#include "shell/learn/show_me.h"

#include <cstdint>
#include <utility>

#include "base/log.h"
#include "shell/app_host.h"
#include "shell/home/home_content.h"
#include "shell/shell_editor.h"

namespace shell::learn {
namespace {

constexpr std::uint32_t kPracticeSampleRate = 48000;

// Installs and opens the sample named by `values`, or, without one, asks for a new empty
// one-channel 48 kHz document.
void open_practice_file(const ShowMe& values, ShellEditor& editor, ui::App& app) {
  if (!values.sample) {
    editor.new_empty_document(kPracticeSampleRate, false, app);
    return;
  }
  if (const AppContent* content = home::view::installed_content(app)) {
    for (const home::Sample& sample : content->samples()) {
      if (sample.id != *values.sample) continue;
      sample.install(app);
      return;
    }
  }
  ORV_LOG_WARN("shell::learn", "no sample {}", *values.sample);
}

void show_card(const ShowMe& values, ui::App& app) {
  shell_editor(app).show_guide_step(values.prepare, {values.anchor, values.card_title, values.card_body}, app);
}

// Checks every 50 ms whether the editor has opened another document, at most 100 times, then
// shows the card; nothing once the editor has gone.
void wait_for_document(ShowMe values, std::uint64_t opened_before, int checks_left, ui::App& app) {
  app.schedule(kShowMeCheckEvery, [values = std::move(values), opened_before, checks_left](ui::App& later) mutable {
       const std::optional<std::uint64_t> opened = shell_editor(later).opened_count(later);
       if (!opened) return;
       if (*opened > opened_before || checks_left <= 1) {
         show_card(values, later);
         return;
       }
       wait_for_document(std::move(values), opened_before, checks_left - 1, later);
     })
      .detach();
}

}  // namespace

void open_sample_by_id(const ShowMe& values, ui::App& app) {
  ShellEditor& editor = shell_editor(app);
  const std::optional<std::uint64_t> opened_before = editor.opened_count(app);
  if (!opened_before) return;
  open_practice_file(values, editor, app);
  wait_for_document(values, *opened_before, kShowMeChecks, app);
}

}  // namespace shell::learn
