#pragma once

// How the editor's operations wait: for a window prompt, an open or save panel, or background
// work. Each answer comes back on the main thread as a step on the editor, run outside the
// update that asked and only while the editor lives.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/tasks/window_tasks.h"
#include "texts/lookup.h"
#include "ui/services/panels.h"
#include "ui/task.h"

namespace sound_app::editor {

// How an answer comes back: plainly, as a step on the editor; or window-bound, inside an update
// of the window in which the editor is shown by then (editor/tasks/window_tasks.h).
enum class Handover : std::uint8_t { Plain, InWindow };

// The app's clock as an instant of the documents' history.
inline document::Instant now(EditorContext& cx) {
  return document::Instant(std::chrono::duration_cast<document::Instant::duration>(cx.app().now()));
}

// Runs `step(editor, cx)` after the current update, unless the editor has gone by then.
template <class Step>
void later(ui::App& app, ui::WeakEntity<Editor> weak, Step step) {
  auto shared = std::make_shared<Step>(std::move(step));
  app.defer([weak, shared](ui::App& a) { (void)weak.update(a, [&](Editor& e, EditorContext& cx) { (*shared)(e, cx); }); });
}

namespace detail {

// The reply a window service calls: it hands the value on to `answer` once, after the current
// update, while the editor lives; later replies are ignored.
template <class Value, class Answer>
auto reply_once(EditorContext& cx, Answer answer) {
  ui::App& app = cx.app();
  auto shared = std::make_shared<Answer>(std::move(answer));
  auto replied = std::make_shared<bool>(false);
  return [&app, weak = cx.weak_entity(), shared, replied](Value value) {
    if (std::exchange(*replied, true)) return;
    later(app, weak, [shared, value = std::move(value)](Editor& e, EditorContext& c) { (*shared)(e, c, value); });
  };
}

// Shows a question or panel over the editor's window; a window that is gone answers none.
template <Handover form, class Value, class Answer, class Show>
void ask_window(EditorContext& cx, ui::WindowHandle window, Answer answer, Show show) {
  auto reply = [&] {
    if constexpr (form == Handover::Plain) return reply_once<Value>(cx, std::move(answer));
    else return reply_in_window<Value>(cx, std::move(answer));
  }();
  ui::Window* w = cx.app().find_window(window.id);
  if (!w) return reply(Value{});
  show(ui::panels(cx.app()), *w, std::move(reply));
}

}  // namespace detail

// Asks the window's prompt; the answer (none when it failed, was dismissed or the window is
// gone) reaches `answer(editor, cx, chosen)` later.
template <Handover form = Handover::Plain, class Answer>
void ask(EditorContext& cx, ui::WindowHandle window, ui::Prompt prompt, Answer answer) {
  detail::ask_window<form, std::optional<std::size_t>>(cx, window, std::move(answer), [&](ui::Panels& p, ui::Window& w, auto reply) {
    p.prompt(w, std::move(prompt), std::move(reply));
  });
}

template <Handover form = Handover::Plain, class Answer>
void ask_open_panel(EditorContext& cx, ui::WindowHandle window, ui::OpenPanelOptions options, Answer answer) {
  detail::ask_window<form, std::optional<std::vector<std::filesystem::path>>>(
      cx, window, std::move(answer),
      [&](ui::Panels& p, ui::Window& w, auto reply) { p.open_panel(w, std::move(options), std::move(reply)); });
}

// The save panel's question before it replaces a file, in the user's language.
inline ui::ReplaceQuestion replace_question() {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  return {std::string(texts.replace_existing), std::string(texts.replace),
          std::string(l10n::texts<l10n::UiTexts>().cancel)};
}

template <Handover form = Handover::Plain, class Answer>
void ask_save_panel(EditorContext& cx, ui::WindowHandle window, ui::SavePanelOptions options, Answer answer) {
  options.replace_question = replace_question();
  detail::ask_window<form, std::optional<std::filesystem::path>>(
      cx, window, std::move(answer),
      [&](ui::Panels& p, ui::Window& w, auto reply) { p.save_panel(w, std::move(options), std::move(reply)); });
}

namespace detail {

template <class Work, class Done>
struct BackgroundJob {
  ui::WeakEntity<Editor> editor;
  std::shared_ptr<Work> work;
  Done done;
};

// Awaits a named task: GCC 12 destroys the non-trivial temporaries of a co_await expression twice.
template <class Work, class Done>
ui::Task<void> run_then(ui::App& app, std::unique_ptr<BackgroundJob<Work, Done>> job) {
  auto pending = ui::background(app, [work = job->work] { return (*work)(); });
  auto result = co_await pending;
  (void)job->editor.update(app, [&](Editor& e, EditorContext& cx) { job->done(e, cx, std::move(result)); });
}

}  // namespace detail

// Runs `work()` on the thread pool, then `done(editor, cx, result)` on the main thread while the
// editor lives. `work` gets only copies and shared read-only values, never a tab.
template <class Work, class Done>
void in_background(EditorContext& cx, Work work, Done done) {
  ui::App& app = cx.app();
  auto job = std::make_unique<detail::BackgroundJob<Work, Done>>(
      detail::BackgroundJob<Work, Done>{cx.weak_entity(), std::make_shared<Work>(std::move(work)), std::move(done)});
  ui::spawn(app, detail::run_then(app, std::move(job))).detach(app);
}

// Runs `step(editor, cx)` after `delay` on the app's clock while the editor lives.
template <class Step>
void after_delay(EditorContext& cx, ui::Duration delay, Step step) {
  auto shared = std::make_shared<Step>(std::move(step));
  cx.app()
      .schedule(delay, [weak = cx.weak_entity(), shared](ui::App& a) {
        (void)weak.update(a, [&](Editor& e, EditorContext& c) { (*shared)(e, c); });
      })
      .detach();
}

}  // namespace sound_app::editor
