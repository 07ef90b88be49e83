#pragma once

// The window-bound form of the editor's waits (editor/editor_tasks.h asks in either form): the
// answer reaches `answer(editor, cx, value)` inside an update of the window in which the
// editor is shown when the answer comes. An editor that has gone, shows in no window or whose
// window has closed by then gets nothing: the answer is released unrun, with whatever it holds
// (a continuation does not run).

#include <memory>
#include <optional>
#include <utility>

#include "editor/editor.h"
#include "editor/tasks/window_bound.h"
#include "ui/task.h"

namespace sound_app::editor {

namespace detail {

// Hands `value` to the answer in the editor's window after the current update.
template <class Value, class Answer>
void hand_over_later(ui::App& app, ui::WeakEntity<Editor> weak, std::shared_ptr<Answer> answer, Value value) {
  auto held = std::make_shared<Value>(std::move(value));
  app.defer([weak = std::move(weak), answer = std::move(answer), held](ui::App& a) mutable {
    (void)hand_to_editor_window(a, weak, [answer = std::move(answer), held](Editor& e, EditorContext& cx, ui::Window&) {
      (*answer)(e, cx, std::move(*held));
    });
  });
}

// The reply a window service calls: the first one is handed over, later ones are ignored; a
// reply that is dropped uncalled releases the answer.
template <class Value, class Answer>
auto reply_in_window(EditorContext& cx, Answer answer) {
  auto slot = std::make_shared<std::shared_ptr<Answer>>(std::make_shared<Answer>(std::move(answer)));
  return [&app = cx.app(), weak = cx.weak_entity(), slot](Value value) {
    if (!*slot) return;
    hand_over_later(app, weak, std::exchange(*slot, nullptr), std::move(value));
  };
}

template <class Result, class Work, class Answer>
ui::Task<void> background_then_window(ui::App& app, ui::WeakEntity<Editor> weak, std::shared_ptr<Work> work,
                                      std::shared_ptr<Answer> answer) {
  auto pending = ui::background(app, [work] { return (*work)(); });
  Result result = co_await pending;
  (void)hand_to_editor_window(app, weak, [answer, &result](Editor& e, EditorContext& cx, ui::Window&) {
    (*answer)(e, cx, std::move(result));
  });
}

}  // namespace detail

// Runs `work()` on the thread pool, then `answer(editor, cx, result)` in the editor's window.
template <class Work, class Answer>
void in_background_in_window(EditorContext& cx, Work work, Answer answer) {
  using Result = std::invoke_result_t<Work&>;
  ui::App& app = cx.app();
  ui::spawn(app, detail::background_then_window<Result>(app, cx.weak_entity(), std::make_shared<Work>(std::move(work)),
                                                        std::make_shared<Answer>(std::move(answer))))
      .detach(app);
}

}  // namespace sound_app::editor
