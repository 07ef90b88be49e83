/*
 * Builds the editor window's title bar from the state of the editor, the preferences and the AI
 * Connect session. editor_title_bar() runs on a render, finds the active document and collects
 * items from the small builders above it, which take their wording and colours from the text and
 * colour functions. Nothing is kept between calls: a click goes out as an action, an editor
 * operation or a preference change, and the bar shows the result when it is built again. Items
 * that need a document are left out when none is active.
 */
#include "editor/window/editor_title_bar.h"

#include <memory>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/chrome/doc_title.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/icon_button.h"
#include "widgets/joined_tooltip.h"
#include "widgets/menu.h"
#include "widgets/mode.h"
#include "widgets/segmented.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

using ::shell::prefs::Mode;
using ::shell::prefs::Preferences;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The document badge's green.
constexpr ui::Hsla kDocBadge{0.40458015f, 0.65829146f, 0.39019608f, 1.0f};

// Puts the label where the text has its {step} placeholder, so a translation can place the step's
// name anywhere in the sentence.
std::string with_step(std::string_view text, std::string_view label) {
  return ui::fill_placeholders(text, {{"step", label}});
}

ui::AnyElement divider(ui::App& app) {
  return ui::div().w(1).h(18).mx(6).bg(ui::kit::theme_color(app, ui::kit::ThemeColor::Border)).into_any_element();
}

// Needs an open document, since the title and both history buttons read from it. The save state,
// the tips and the disabled flags are worked out afresh here, so they follow the history at each
// build.
std::vector<ui::AnyElement> leading_items(const document::DocumentTab& tab, ui::App& app) {
  const document::History& history = tab.history;
  std::vector<ui::AnyElement> items;
  items.push_back(ui::widgets::IconButton("home", "house").with_label(std::string(texts().home))
                      .with_action(sound::ShowStart()).into_any_element());
  items.push_back(ui::chrome::DocTitle{.title = tab.name,
                                       .detail = std::string(save_state_text(tab)),
                                       .badge_colour = kDocBadge,
                                       .icon = tab.is_session() ? ui::IconId("audio-lines") : ui::IconId("audio-waveform")}
                      .into_any_element());
  items.push_back(divider(app));
  // The button stays in place when there is nothing to undo and is only disabled. undo_tip() then
  // gives the plain wording without a step.
  items.push_back(ui::widgets::IconButton("undo", "undo-2").with_label(undo_tip(history))
                      .with_action(sound::Undo()).with_disabled(!history.can_undo()).into_any_element());
  items.push_back(ui::widgets::IconButton("redo", "redo-2").with_label(redo_tip(history))
                      .with_action(sound::Redo()).with_disabled(!history.can_redo()).into_any_element());
  return items;
}

// The segments' order carries meaning: index 0 is the single file and 1 the multitrack session,
// both for the selected segment and in on_change. Reordering them means changing both places.
ui::AnyElement workspace_switch(const document::DocumentTab& tab, EditorContext& self) {
  const auto& t = texts();
  ui::components::segmented::SegmentedControl control("workspace");
  control.segments = {
      {.text = std::string(t.single_file), .tip = ui::components::tooltip::Tip{std::string(t.single_file), std::string(t.single_file_hint), "9", {}}, .icon = {}},
      {.text = std::string(t.multitrack), .tip = ui::components::tooltip::Tip{std::string(t.multitrack), std::string(t.multitrack_hint), "0", {}}, .icon = {}},
  };
  // The selection is read from the document's kind and not from the last click, so it moves only
  // once the shown document is of the other kind.
  control.selected = tab.is_session() ? 1 : 0;
  control.on_change = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& cx) {
    if (index == 1) {
      e.operations->show_mix_view(e, cx);
    } else {
      e.operations->show_wave_view(e, cx);
    }
  });
  return ui::div().child(std::move(control).into_any_element()).into_any_element();
}

// Draws the chip from the session's present state: ai_connect_colour() gives the dot and
// ai_connect_label() the words. The label is cut with an ellipsis at 200 px, so a long client name
// cannot push the other items away.
ui::components::overflow::OverflowItem ai_connect_chip(const ::shell::ai::Session& session, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  const ui::Hsla foreground = ui::kit::theme_color(app, ui::kit::ThemeColor::Foreground);
  ui::Div chip =
      ui::div()
          .id("ai-connect-chip")
          .h(24).min_w(28).ml(4).px(10).gap(6).rounded(12).border(1)
          .border_color(ui::kit::theme_color(app, ui::kit::ThemeColor::Border))
          .bg(foreground.opacity(0.05f))
          .hover([hovered = foreground.opacity(0.09f)](ui::StyleRefinement s) { return std::move(s).bg(hovered); })
          .text_size(12).text_color(foreground.opacity(0.82f)).cursor(ui::CursorStyle::PointingHand)
          .flex().items_center()
          .child(ui::div().id("ai-connect-dot").size(6).rounded(3).bg(ai_connect_colour(session, app)))
          .child(ui::svg(ui::IconId("bot").path()).size(12))
          .child(ui::div().max_w(200).text_ellipsis().whitespace_nowrap().child(ai_connect_label(session)))
          // The press stays on the chip, so that it moves no window.
          .on_mouse_down([](const ui::MouseDownEvent&, ui::EventContext& e) { e.stop_propagation(); })
          .on_click([](const ui::ClickEvent&, ui::EventContext& e) {
            // The click is sent as an action through the window, so the chip needs no knowledge of
            // who opens the settings.
            ui::dispatch_action(e.window(), e.app(), ::shell::AiConnectSettings());
          });
  // The hint alone, without the label the chip shows already.
  ui::kit::TooltipBuilder tooltip = ::shell::joined_tooltip(
      ai_connect_label(session), std::string(l10n::texts<l10n::AiConnectTexts>().status_hint), false);
  // The tooltip is tied to the chip by the same id that the chip carries. The empty second member
  // means that there is no menu entry for it, unlike the mode switch and help.
  return {ui::kit::with_tooltip("ai-connect-chip", std::move(chip), std::move(tooltip), cx).into_any_element(),
          std::nullopt};
}

// Returns two forms of one choice: a control with both modes, and a menu entry that changes to the
// other one. Both write the preference through Preferences::set_mode().
ui::components::overflow::OverflowItem mode_switch(ui::App& app) {
  const auto& t = l10n::texts<l10n::StartTexts>();
  const bool advanced = ui::is_advanced_mode(app);
  const ui::components::tooltip::Tip tip{fmt::format("{} / {}", t.mode_simple, t.mode_advanced), std::string(t.mode_hint), {}, {}};
  ui::components::segmented::SegmentedControl control("mode-switch");
  control.compact = true;
  control.segments = {{.text = std::string(t.mode_simple), .tip = tip, .icon = {}},
                      {.text = std::string(t.mode_advanced), .tip = tip, .icon = {}}};
  // Index 1 is the advanced mode here and in on_change below, matching the order of the segments.
  control.selected = advanced ? 1 : 0;
  control.on_change = [](std::size_t index, ui::ViewContext& cx) {
    Preferences::set_mode(index == 1 ? Mode::Advanced : Mode::Simple, cx.app());
  };
  // The entry is named after the mode it leads to: in simple mode it reads as the advanced one.
  // The target is captured by value when the bar is built, so the entry does what its text said at
  // that time.
  const Mode other = advanced ? Mode::Simple : Mode::Advanced;
  ui::components::menu::MenuEntry entry(
      "mode-switch-menu", std::string(advanced ? t.mode_simple : t.mode_advanced),
      std::make_shared<const std::function<void(ui::ViewContext&)>>([other](ui::ViewContext& cx) { Preferences::set_mode(other, cx.app()); }));
  return {std::move(control).into_any_element(), std::move(entry).with_icon("sliders-horizontal")};
}

ui::components::overflow::OverflowItem help_button(const Editor& editor, EditorContext& self) {
  // One listener serves both the button and the menu entry, so the two cannot come to behave
  // differently. Each holds its own copy.
  auto toggle = self.listener([](Editor& e, ui::ViewContext&, EditorContext& cx) { e.operations->toggle_learn_panel(e, cx); });
  ui::components::menu::MenuEntry entry("help-menu", std::string(texts().help),
                                        std::make_shared<const std::function<void(ui::ViewContext&)>>(toggle));
  return {ui::widgets::IconButton("help", "circle-question-mark")
              .with_label(std::string(texts().help))
              .with_selected(editor.learn_open)
              .with_on_click([toggle](const ui::ClickEvent&, ui::ViewContext& cx) { toggle(cx); })
              .into_any_element(),
          std::move(entry).with_icon("circle-question-mark")};
}

// Takes no document, as the action finds its own target. The caller adds the button only while a
// tab is active.
ui::components::overflow::OverflowItem export_button() {
  const auto& t = texts();
  auto button = ui::components::button::Button("export", std::string(t.export_title))
                    .with_icon("download")
                    .with_size(ui::components::button::ButtonSize::Small)
                    .with_tip({std::string(t.export_title), std::string(t.export_explanation), "secondary-shift-e", {}})
                    .with_on_click([](ui::ViewContext& cx) { ui::dispatch_action(cx.window(), cx.app(), sound::Export()); });
  // The wrapper keeps the button and the canvas named "export" together, which gives the tour a
  // place to point at.
  return {ui::div().relative_position().child(std::move(button).into_any_element())
              .child(ui::components::tour::tour_anchor_canvas("export")).into_any_element(),
          std::nullopt};
}

}  // namespace

// The order of the checks decides: a running job hides any other state. At the saved step the path
// tells a file on disk from a document never saved. Since the steps are compared, undoing an edit
// back to the saved step shows the saved state again.
std::string_view save_state_text(const document::DocumentTab& tab) {
  const auto& t = texts();
  if (tab.job_label) return t.status_working;
  if (tab.history.saved_at == tab.history.current) return tab.path ? t.status_saved : t.status_not_saved;
  return tab.journal_current ? t.status_kept_safe : t.status_edited;
}

std::string undo_tip(const document::History& history) {
  if (!history.can_undo()) return std::string(texts().undo);
  // The current step is the one that an undo takes back, so its label is the one named.
  return with_step(texts().undo_step, history.current_step().label.text());
}

std::string redo_tip(const document::History& history) {
  if (!history.can_redo()) return std::string(texts().redo);
  // The step after the current one exists only if a redo is possible, so the check above has to
  // come before this index.
  return with_step(texts().redo_step, history.steps[history.current + 1].label.text());
}

// Names the first connection only: with two clients connected, the second does not appear. Without
// a connection, or with a client whose name is missing or empty, it falls back to the plain "on"
// text, so the placeholder is never filled with nothing.
std::string ai_connect_label(const ::shell::ai::Session& session) {
  const auto& t = l10n::texts<l10n::AiConnectTexts>();
  if (session.connections.empty()) return std::string(t.status_on);
  const ::shell::ai::SharedText& client = session.connections.front().client;
  if (!client || client->empty()) return std::string(t.status_on);
  return ui::fill_placeholders(session.activity ? t.client_working : t.client_connected, {{"client", *client}});
}

// Activity is tested before the connections, so the working colour wins whenever a call is
// running.
ui::Hsla ai_connect_colour(const ::shell::ai::Session& session, ui::App& app) {
  const ui::UiPalette& palette = ui::theme_colors(app);
  if (session.activity) return palette.primary;
  return session.connections.empty() ? palette.faint_text : palette.success;
}

ui::chrome::TitleBar editor_title_bar(const Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  ui::chrome::TitleBar bar;
  bar.compact_menu = true;
  bar.keep_centre = true;
  // Both a missing active tab and an index past the end give null, and the index is read only
  // after the first test. The pointer refers into editor.tabs and is used within this call alone.
  const document::DocumentTab* tab = editor.active_tab && *editor.active_tab < editor.tabs.size()
                                         ? &editor.tabs[*editor.active_tab] : nullptr;
  if (tab) {
    bar.leading = leading_items(*tab, cx.app());
    bar.centre = workspace_switch(*tab, self);
  }
  // The chip appears only for a session that exists and is running, so a stopped one takes no room
  // in the bar.
  if (const auto session = ::shell::ai::find_session(cx.app()); session && session->read(cx.app()).running) {
    bar.trailing.push_back(ai_connect_chip(session->read(cx.app()), cx));
  }
  // The order of these pushes is the order of the items. The mode switch and help are added
  // without a document too.
  bar.trailing.push_back(mode_switch(cx.app()));
  bar.trailing.push_back(help_button(editor, self));
  if (tab) bar.trailing.push_back(export_button());
  return bar;
}

}  // namespace sound_app::editor
