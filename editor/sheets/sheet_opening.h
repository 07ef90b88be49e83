#pragma once

// How the editor's openers put a sheet over its window: the sheet made for its place on the
// window's stack, and the text fields it starts with.

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "editor/editor.h"
#include "editor/sheets/sheet_host.h"
#include "ui/kit/text_input.h"

namespace sound_app::editor {

// Makes the sheet make(place) in the editor's window and shows it; nothing without the window.
template <typename Make>
auto open_sheet(Editor& e, sheets::SheetKind kind, EditorContext& cx, Make make)
    -> std::optional<ui::Entity<std::invoke_result_t<Make&, std::size_t>>> {
  ui::Window* window = cx.app().find_window(e.window.id);
  if (!window) return std::nullopt;
  auto sheet = cx.app().new_entity<std::invoke_result_t<Make&, std::size_t>>(make(sheets::next_sheet_place(*window)));
  sheets::show_sheet(*window, sheet, kind);
  return sheet;
}

// A text field of the window holding `text`.
inline ui::Entity<ui::kit::TextInputState> text_field(std::string text, ui::Window& window, ui::App& app) {
  auto field = app.new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
  ui::ViewContext view(window, app);
  field.update(app, [&](ui::kit::TextInputState& input, auto&) { input.set_text(std::move(text), view); });
  return field;
}

}  // namespace sound_app::editor
