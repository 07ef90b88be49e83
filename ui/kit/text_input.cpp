/*
 * Edits one line of UTF-8 text kept in a keyed state, which the field's element shows. The field
 * hands key presses to edit(), which works out the new text and caret and passes them to
 * replace(), and that tells the observers. The caret is a byte offset that must lie within the
 * text and on a character boundary. Selection is all or nothing: while it is set, typed or pasted
 * text replaces everything.
 */
#include "ui/kit/text_input.h"

#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/services/system_services.h"
#include "ui/window.h"

namespace ui::kit {
namespace {

// Bytes after a character's first look like 10xxxxxx in UTF-8: "é" is C3 A9, where A9 & C0 gives
// 80 and C3 & C0 gives C0.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// In "aé" (61 C3 A9) it goes from 3 over A9 to 1, then to 0, where it stays.
std::size_t previous_boundary(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  do --at;
  while (at > 0 && is_continuation(text[at]));
  return at;
}

// In "aé" it goes from 1 over A9 to 3, the size, where it stays.
std::size_t next_boundary(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  do ++at;
  while (at < text.size() && is_continuation(text[at]));
  return at;
}

// Shift is left out, so capitals still count as plain typing.
bool plain(const Modifiers& m) { return !m.command && !m.control && !m.alt; }

}  // namespace

void TextInputState::set_text(std::string text, ViewContext& cx) {
  // Read before the call, which moves the text away.
  const std::size_t end = text.size();
  replace(std::move(text), end, cx);
}

// Caret and selection are set even if the text is unchanged; the observers hear only of a real
// change.
void TextInputState::replace(std::string text, std::size_t caret, ViewContext& cx) {
  all_selected_ = false;
  caret_ = caret;
  if (text == text_) return;
  text_ = std::move(text);
  // Loops over a copy, so an observer may change the list meanwhile.
  for (const auto& observer : std::vector(observers_)) observer(text_, cx);
}

// Returns true for a key the field takes, even one that changes nothing, such as Backspace at the
// start.
bool TextInputState::edit(const KeyDownEvent& event, ViewContext& cx) {
  App& app = cx.app();
  const Modifiers& m = event.keystroke.modifiers;
  const std::string& key = event.keystroke.key;
  if (m.command && !m.control && !m.alt) {
    if (key == "a") {
      all_selected_ = true;
      return true;
    }
    // Only the whole text can be selected; without a selection there is nothing to copy.
    if (key == "c" || key == "x") {
      if (!all_selected_) return true;
      if (has_system_services(app)) system_services(app).set_clipboard_text(text_);
      if (key == "x") replace({}, 0, cx);
      return true;
    }
    if (key == "v") {
      std::string pasted = has_system_services(app) ? system_services(app).clipboard_text() : std::string();
      // The field has one line, so breaks are dropped: "a\nb" pasted at caret 2 of "xyz" gives
      // "xyabz" with the caret at 4.
      std::erase_if(pasted, [](char c) { return c == '\n' || c == '\r'; });
      std::string next = all_selected_ ? std::string() : text_;
      const std::size_t at = all_selected_ ? 0 : caret_;
      next.insert(at, pasted);
      replace(std::move(next), at + pasted.size(), cx);
      return true;
    }
    return false;
  }
  if (!plain(m)) return false;
  if (!event.text.empty()) {
    std::string next = all_selected_ ? std::string() : text_;
    const std::size_t at = all_selected_ ? 0 : caret_;
    next.insert(at, event.text);
    replace(std::move(next), at + event.text.size(), cx);
    return true;
  }
  if (key == "backspace" || key == "delete") {
    if (all_selected_) {
      replace({}, 0, cx);
      return true;
    }
    // Both keys erase from `from` to `to` and leave the caret at `from`. At the text's start or
    // end the range can be empty, and replace() then tells nobody.
    const std::size_t from = key == "backspace" ? previous_boundary(text_, caret_) : caret_;
    const std::size_t to = key == "backspace" ? caret_ : next_boundary(text_, caret_);
    std::string next = text_;
    next.erase(from, to - from);
    replace(std::move(next), from, cx);
    return true;
  }
  if (key == "left" || key == "right" || key == "home" || key == "end") {
    all_selected_ = false;
    if (key == "left") caret_ = previous_boundary(text_, caret_);
    if (key == "right") caret_ = next_boundary(text_, caret_);
    if (key == "home") caret_ = 0;
    if (key == "end") caret_ = text_.size();
    return true;
  }
  return false;
}

// The focus handle is made once with the state, so the field keeps its focus from frame to frame.
Entity<TextInputState> use_text_input(const ElementId& id, ViewContext& cx) {
  return cx.use_keyed_state<TextInputState>(part_id(id, "text-input"),
                                            [] { return TextInputState(FocusHandle::make(true)); });
}

Div text_input(const ElementId& id, const Entity<TextInputState>& state, ViewContext& cx) {
  App& app = cx.app();
  const TextInputState& input = state.read(app);
  const bool focused = cx.is_focused(input.focus());
  Div field = div()
                  .id(id)
                  .h(28)
                  .px(8)
                  .flex_row()
                  .items_center()
                  .rounded(6)
                  .border(1)
                  .border_color(theme_color(app, focused ? ThemeColor::Ring : ThemeColor::InputBorder))
                  .text_color(theme_color(app, ThemeColor::Foreground))
                  .cursor(CursorStyle::IBeam)
                  // A text longer than the field scrolls inside it instead of running past.
                  .overflow_x(Overflow::Scroll)
                  .track_focus(input.focus())
                  .child(div().id(part_id(id, "text")).whitespace_nowrap().child(input.text()));
  field.input().native_text = NativeTextField{input.text(), input.caret()};
  // Keys arrive after the field is built, so the callback holds the entity, not the reference read
  // above.
  field.input().edits_key = [state](const KeyDownEvent& event, ViewContext& c) {
    return state.update(c.app(), [&](TextInputState& s, Context<TextInputState>& entity) {
      const bool taken = s.edit(event, c);
      if (taken) entity.notify();
      return taken;
    });
  };
  return field;
}

}  // namespace ui::kit
