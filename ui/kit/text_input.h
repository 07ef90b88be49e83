#pragma once

// Single-line text input: its state (text, caret, focus handle, change observers) and the
// element that shows it. While focused it takes the keys it edits: typed text, Backspace, Delete,
// Left, Right, Home, End, and cmd-a/c/x/v with the system clipboard.

#include "ui/app.h"
#include "ui/element.h"
#include "ui/focus.h"
#include "ui/view_context.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::kit {

class TextInputState {
 public:
  explicit TextInputState(FocusHandle focus) : focus_(std::move(focus)) {}

  const std::string& text() const { return text_; }
  // The caret as a byte offset, always at a character boundary.
  std::size_t caret() const { return caret_; }
  const FocusHandle& focus() const { return focus_; }
  bool all_selected() const { return all_selected_; }

  // Replaces the text and leaves the caret at its end; observers are told.
  void set_text(std::string text, ViewContext& cx);
  void on_change(std::function<void(const std::string&, ViewContext&)> observer) { observers_.push_back(std::move(observer)); }

  // Applies a key; false for keys the input does not edit.
  bool edit(const KeyDownEvent& event, ViewContext& cx);

 private:
  void replace(std::string text, std::size_t caret, ViewContext& cx);

  std::string text_;
  std::size_t caret_ = 0;
  bool all_selected_ = false;
  FocusHandle focus_;
  std::vector<std::function<void(const std::string&, ViewContext&)>> observers_;
};

// The state kept under `part_id(id, "text-input")` in the window, for `text_input(id, ...)`, whose
// text is `part_id(id, "text")`.
Entity<TextInputState> use_text_input(const ElementId& id, ViewContext& cx);
Div text_input(const ElementId& id, const Entity<TextInputState>& state, ViewContext& cx);

}  // namespace ui::kit
