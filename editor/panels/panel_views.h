#pragma once

// What the side panels' files share: the document in view, the handlers that run an editor
// operation through the editor's weak handle, and the builders of each tab's content.

#include <cstdint>
#include <string>
#include <utility>

#include "editor/editor.h"
#include "ui/actions/action.h"
#include "ui/element.h"
#include "ui/input/dispatch.h"
#include "ui/view_context.h"

namespace sound_app::editor::panels {

// The tab in view, if any.
const document::DocumentTab* tab_in_view(const Editor& editor);
// Whether the document in view holds a session.
bool session_in_view(const Editor& editor);

// A click handler that runs `body(editor, context)` as an update of the editor; nothing once it
// has gone.
template <typename Body>
ui::Listener<ui::ClickEvent> run_on_click(const EditorContext& self, Body body) {
  return self.listener([body = std::move(body)](Editor& e, const ui::ClickEvent&, ui::EventContext&,
                                                EditorContext& cx) { body(e, cx); });
}
// The same for a widget's activation (buttons).
template <typename Body>
std::function<void(ui::ViewContext&)> run_on_activate(const EditorContext& self, Body body) {
  return self.listener([body = std::move(body)](Editor& e, ui::ViewContext&, EditorContext& cx) { body(e, cx); });
}
// Dispatches `action` to the window from a button.
template <typename A>
std::function<void(ui::ViewContext&)> dispatch_on_activate(A action) {
  return [action = std::move(action)](ui::ViewContext& cx) { ui::dispatch_action(cx.window(), cx.app(), action); };
}

// "3:25, 44.1 kHz": whole seconds, cut; the rate in kHz, one decimal unless whole. A rate of 0
// counts as 1.
std::string duration_rate_caption(std::uint64_t frames, std::uint32_t rate);

// The left panel's tabs.
ui::AnyElement files_tab(Editor& editor, ui::ViewContext& cx, EditorContext& self);
ui::AnyElement effects_tab(Editor& editor, ui::ViewContext& cx);
ui::AnyElement favourites_tab(Editor& editor, ui::ViewContext& cx, EditorContext& self);

// The right panel's pages; each needs a tab in view.
ui::AnyElement fixes_page(Editor& editor, document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self);
ui::AnyElement rack_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self);
ui::AnyElement markers_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx,
                            EditorContext& self);
ui::AnyElement analysis_page(const document::DocumentTab& tab, ui::ViewContext& cx);
ui::AnyElement mixer_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self);

}  // namespace sound_app::editor::panels
