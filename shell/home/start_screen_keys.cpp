// The start screen's keys, the files dropped on it and its open panel.

#include <utility>

#include "shell/home/home_content.h"
#include "shell/home/start_screen.h"
#include "shell/learn/guide_tour.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/services/panels.h"
#include "ui/window.h"

namespace shell::home::view {

using Self = ui::Context<StartScreen>;

// Handled keys stop propagation at the end of their branch; keys left alone return before that, so
// handlers further out still receive them.
void StartScreen::on_key_down(const ui::KeyDownEvent& event, ui::EventContext& cx, Self& self) {
  const ui::Modifiers& held = event.keystroke.modifiers;
  const std::string& key = event.keystroke.key;
  // This branch returns in every case, so command with tab or escape never reaches the plain key
  // handling below.
  if (held.command) {
    if (held.shift || key.size() != 1) return;
    if (key == "f" || key == "k") {
      // The page is set directly instead of through select_page, which would empty the search
      // field; a query already typed survives the shortcut.
      page = StartPage::Home;
      cx.focus(search_input.read(cx.app()).focus());
      self.notify();
    } else if (key == "o") {
      prompt_open(cx, self);
    } else {
      return;
    }
    cx.stop_propagation();
    return;
  }
  if (key == "tab") {
    if (held.shift) {
      ui::focus_previous(cx.window());
    } else {
      ui::focus_next(cx.window());
    }
    cx.stop_propagation();
    return;
  }
  if (key != "escape" || held.shift) return;
  // Escape undoes one thing per press: with a query typed and a guide tour running, the first
  // press clears the query and the next one ends the tour.
  if (!search_input.read(cx.app()).text().empty()) {
    clear_input_text(search_input, cx);
    cx.stop_propagation();
  } else if (learn::GuideTour::current_id(cx.app())) {
    learn::GuideTour::finish(cx.app());
    cx.stop_propagation();
  }
}

void StartScreen::on_drop_paths(const std::vector<std::filesystem::path>& paths, ui::ViewContext& cx) {
  open_accepted_paths(paths, cx.app());
}

void StartScreen::prompt_open(ui::ViewContext& cx, Self&) {
  ui::OpenPanelOptions options;
  options.files = true;
  options.folders = false;
  options.multiple = true;
  options.button_text = std::string(l10n::texts<l10n::StartTexts>().open);
  ui::panels(cx.app())
      .open_panel(cx.window(), std::move(options),
                  [weak_app = cx.app().weak()](std::optional<std::vector<std::filesystem::path>> chosen) {
                    // The answer can arrive after the application has gone, so the callback holds
                    // it weakly and gives up when the upgrade fails.
                    const auto app = weak_app.upgrade();
                    if (!app || !chosen || chosen->empty()) return;
                    open_document_paths(std::move(*chosen), **app);
                  });
}

}  // namespace shell::home::view
