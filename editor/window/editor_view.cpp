// The editor window's root view: the title, the title bar, the body with the learn column, the
// tour and the notice over everything, and the window-wide listeners.

#include <string>
#include <utility>

#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "editor/editor.h"
#include "editor/window/editor_title_bar.h"
#include "editor/window/panel_colours.h"
#include "prefs/preferences_update.h"
#include "ui/image.h"
#include "ui/input/dispatch.h"
#include "ui/kit/root.h"
#include "ui/kit/theme.h"
#include "ui/services/system_services.h"
#include "widgets/components/tour/tour.h"
#include "widgets/toast.h"

#ifndef ORV_SUPPORT_EMAIL
#error "the build sets ORV_SUPPORT_EMAIL"
#endif

namespace sound_app::editor {
namespace {

constexpr float kLearnColumnWidth = 380;

// Changes the one field inside an update of the stored preferences, so the other preferences keep
// their values.
void set_appearance_preference(actions::Appearance appearance, ui::App& app) {
  ::shell::prefs::update_preferences(app, [appearance](::shell::prefs::Preferences& next) { next.appearance = appearance; });
}

// The column has a fixed width and does not shrink. In a narrow window the main area gives way
// instead, as it is allowed to go down to zero width.
ui::Div learn_column(ui::AnyElement panel, ui::App& app) {
  return ui::div()
      .id("learn-column")
      .w(kLearnColumnWidth)
      .h_full()
      .flex_shrink_0()
      .p(16)
      .bg(panel_colour(kSidebarBackground, app))
      .border_l(1)
      .border_color(panel_colour(kSeparator, app))
      .child(std::move(panel));
}

}  // namespace

// Runs its numbered steps in order: the work left over from earlier events comes first, then the
// body, then the root that holds the listeners. The first steps change the editor's own state, so
// render is not a pure reading of it.
ui::AnyElement Editor::render(ui::ViewContext& cx, EditorContext& self) {
  // 1-3: the title, a focus move the active tab asked for, and the tile images let go.
  const document::DocumentTab* shown = tab_in_view();
  // Without a document in view, the window carries the application's name.
  cx.window().set_title(shown ? shown->name : app_name);
  if (focus_document_area) {
    // The request is cleared as it is met, so one request moves the focus once and later renders
    // leave it where the user puts it.
    focus_document_area = false;
    ui::focus(cx.window(), area_focus_handle);
  }
  // The images let go of were last drawn by the frame painted before this one.
  for (const TileImage& released : tile_cache.pending_release) {
    // Empty entries are skipped, since there is no image behind them to drop.
    if (released) ui::drop_image(*released);
  }
  // Emptied after the loop, so that no image is dropped a second time on the next render.
  tile_cache.pending_release.clear();

  // 4: the body.
  ui::AnyElement content = active_tab ? render_layout(cx, self) : (views ? views->render_start_screen(cx) : ui::div().into_any_element());
  ui::Div body = ui::div()
                     .id("body")
                     .flex()
                     .flex_row()
                     .flex_1()
                     .min_h(0)
                     .child(ui::div().id("main").flex_1().min_w(0).h_full().child(std::move(content)));
  // The learn column comes after the main area in the row and so stands at its right. It is left
  // out of the tree entirely while closed.
  if (learn_open) {
    body = std::move(body).child(
        learn_column(views ? views->render_learn_panel(cx) : ui::div().into_any_element(), cx.app()));
  }

  // 5, 6: the root and its children.
  ui::App& app = cx.app();
  // The key context and the tracked focus sit on the root, around the title bar and the body, so
  // the editor's key bindings apply wherever the focus is inside the window.
  ui::Div root =
      ui::kit::root()
          .id("sound")
          .key_context(std::string(actions::kSoundEditorContext))
          .track_focus(focus_handle)
          .size_full()
          .flex()
          .flex_col()
          .bg(ui::kit::theme_color(app, ui::kit::ThemeColor::Background))
          .text_color(ui::kit::theme_color(app, ui::kit::ThemeColor::Foreground))
          .on_action<::shell::SetAppearance>([](const ::shell::SetAppearance& action, ui::EventContext& e) {
            // Only the preference is written here; the listener does not touch the theme itself.
            set_appearance_preference(action.payload(), e.app());
          })
          .on_action<::shell::About>([open = services.open_about](const ::shell::About&, ui::EventContext& e) {
            // The callback was copied into the listener when the view was built, and may be unset,
            // in which case the action does nothing.
            if (open) open(e.window());
          })
          .on_action<::shell::ContactSupport>([](const ::shell::ContactSupport&, ui::EventContext& e) {
            (void)ui::open_link(e.app(), std::string("mailto:") + ORV_SUPPORT_EMAIL);
          })
          .on_action<::shell::Minimize>([](const ::shell::Minimize&, ui::EventContext& e) { e.window().minimize(); })
          .on_action<::shell::ZoomWindow>([](const ::shell::ZoomWindow&, ui::EventContext& e) { e.window().zoom(); })
          .on_mouse_move(self.listener([](Editor& e, const ui::MouseMoveEvent& event, ui::EventContext&,
                                          EditorContext&) { e.last_pointer = event.position; }))
          .on_drop(self.listener([](Editor& e, const std::vector<std::filesystem::path>& paths, ui::EventContext&,
                                    EditorContext& cx) { e.operations->on_files_dropped(e, paths, cx); }))
          .child(editor_title_bar(*this, cx, self).into_any_element())
          .child(std::move(body));
  // Added after the body so that the tour is drawn above it, and before the notice, which has to
  // stay on top of both.
  if (tour) root = std::move(root).child(ui::components::tour::render_tour(tour, cx));
  // The notice is optional: without one, the root gets no further child.
  if (auto notice = ui::render_toast(cx)) root = std::move(root).child(std::move(*notice));

  // 7: the editor's actions.
  return add_action_listeners(std::move(root), self).into_any_element();
}

}  // namespace sound_app::editor
