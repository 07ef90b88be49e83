// The Effects tab (the effect kinds by group) and the Favourites tab (the saved racks).

#include <algorithm>
#include <utility>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_tables.h"
#include "editor/panels/panel_views.h"
#include "editor/panels/row_window.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/icon_button.h"
#include "widgets/mode.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

// Opacity for rows that can't play live while a session is in view. It changes only the look: a
// dimmed row keeps its click handler and its tooltip.
constexpr float kDimmed = 0.45f;

// Builds one row of the Effects tab. The caller works out `dimmed`, because that depends on the
// tab in view and not on the effect alone.
ui::AnyElement effect_row(RackEffectId id, bool dimmed, ui::ViewContext& cx) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  // The texts are looked up by dsp::index_of(id), so t.effects has to keep its entries in that
  // same order, or rows would show another effect's name.
  const auto& row_texts = t.effects[dsp::index_of(id)];
  const ui::ElementId element_id("fx", static_cast<std::int64_t>(dsp::index_of(id)));
  ui::Div row = panel_list_row(element_id, cx)
                    .child(ui::svg(effect_icon(id).path()).size(16).flex_shrink_0().text_color(ui::theme_colors(cx).secondary_text))
                    .child(ui::apply_text_role(ui::div().flex_1().min_w(0), ui::TextRole::BODY)
                               .child(std::string(row_texts[l10n::effect_label])))
                    .on_click([id](const ui::ClickEvent&, ui::EventContext& e) {
                      // The handler captures just the id and dispatches an action through the
                      // window, so this row needs no access to the Editor.
                      ui::dispatch_action(e.window(), e.app(), sound::OpenEffect(id));
                    });
  if (dimmed) row = std::move(row).opacity(kDimmed);
  // For a dimmed row the effect's description gives way to the note that it isn't live, which
  // explains the faded look. The title and the technical name stay the same.
  ui::components::tooltip::Tip tip{std::string(row_texts[l10n::effect_label]),
                                   std::string(dimmed ? t.effect_not_live : row_texts[l10n::effect_description]),
                                   std::nullopt, std::string(row_texts[l10n::effect_technical_name])};
  return ui::kit::with_tooltip(element_id, std::move(row), ui::components::tooltip::Tip::tooltip(std::move(tip)), cx)
      .into_any_element();
}

// An empty favourite has no live item, since any_of over nothing is false, so favourites_tab dims
// it in a session.
bool has_live_item(const dsp::Favourite& favourite) {
  return std::ranges::any_of(favourite.items, [](const dsp::RackItem& item) { return dsp::is_realtime(item.fx); });
}

}  // namespace

ui::AnyElement effects_tab(Editor& editor, ui::ViewContext& cx) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const bool session = session_in_view(editor);
  // Two separate conditions shape the list: the mode decides which effects are listed, while the
  // session decides which of the listed ones are dimmed.
  const bool advanced = ui::is_advanced_mode(cx.app());
  ui::Div column = ui::div().flex().flex_col();
  if (session) column = std::move(column).child(panel_hint(std::string(t.add_effect_hint), cx));
  // `g` indexes both kEffectGroups and t.effect_groups, so the headings must stand in the order of
  // the group table. The heading is added before the mode filter runs.
  for (std::size_t g = 0; g < kEffectGroups.size(); ++g) {
    column = std::move(column).child(left_panel_heading(std::string(t.effect_groups[g]), cx));
    // Both ends are inclusive: a group with first 3 and last 5 lists ids 3, 4 and 5. The group is
    // a numeric range, so renumbering RackEffectId moves effects between groups. A last of 255
    // would never end the loop, because the 8-bit counter wraps to 0.
    for (std::uint8_t n = kEffectGroups[g].first; n <= kEffectGroups[g].last; ++n) {
      const auto id = static_cast<RackEffectId>(n);
      if (!advanced && !in_simple_mode(id)) continue;
      column = std::move(column).child(effect_row(id, session && !dsp::is_realtime(id), cx));
    }
  }
  if (!advanced) column = std::move(column).child(panel_hint(std::string(t.more_in_advanced_mode), cx));
  return std::move(column).into_any_element();
}

ui::AnyElement favourites_tab(Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const bool session = session_in_view(editor);
  const ui::ElementId row_height("favourite-row-height");
  // Only the rows near the visible part are built. "left-scroll" is the id of the scroll area made
  // in Editor::render_left_panel, and 8 equals that area's padding, the space above the first row
  // when no heading precedes it. A change to the padding there has to be repeated here.
  const RowWindow rows = rows_near_view(editor.favourites.size(), measured_row_height(row_height, 34, cx), 8, "left-scroll", cx);
  ui::Div column = ui::div().flex().flex_col().child(rows_left_out(rows.above));
  for (std::size_t i = rows.first; i < rows.last; ++i) {
    // The reference serves only while the row is built. The handlers capture the index instead,
    // since a reference into the list could dangle once a favourite is added or removed.
    const dsp::Favourite& favourite = editor.favourites[i];
    const auto number = static_cast<std::int64_t>(i);
    const ui::ElementId id("favourite", number);
    ui::Div row =
        panel_list_row(id, cx)
            .child(ui::svg(ui::IconId("star").path()).size(16).flex_shrink_0().text_color(palette.secondary_text))
            .child(panel_row_label(favourite.name)
                       .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                                  .text_color(palette.tertiary_text)
                                  .child(ui::fill_placeholders(t.effect_count,
                                                               {{"n", std::to_string(favourite.items.size())}}))))
            .on_click(run_on_click(self, [i](Editor& e, EditorContext& c) { e.operations->apply_favourite(e, i, c); }));
    // Only favourites without a preset_id get a delete button, so preset racks can't be removed
    // from this list.
    if (!favourite.preset_id) {
      row = std::move(row).child(
          ui::div()
              .id(ui::ElementId("favourite-delete", number))
              .flex_shrink_0()
              .on_click(self.listener([i](Editor& e, const ui::ClickEvent&, ui::EventContext& event, EditorContext& c) {
                // The button sits inside the clickable row. Without this stop the same click could
                // go on to the row's own handler and apply a favourite while it is being deleted.
                event.stop_propagation();
                e.operations->remove_favourite(e, i, c);
              }))
              .child(ui::widgets::IconButton(ui::ElementId("fav-x", number), "x")
                         .with_label(std::string(t.delete_selection))
                         .into_any_element()));
    }
    // Set after the delete button is added, so the opacity covers the whole row. One live item is
    // enough to keep a rack undimmed.
    if (session && !has_live_item(favourite)) row = std::move(row).opacity(kDimmed);
    // Only the first built row carries the measuring element. It uses the same key that
    // measured_row_height reads above, so the two calls must go on sharing `row_height`.
    if (i == rows.first) row = std::move(row).relative_position().child(measure_row_height(row_height, cx));
    ui::components::tooltip::Tip tip{favourite.name,
                                     std::string(session ? t.favourite_track_hint : t.favourite_file_hint), {}, {}};
    column = std::move(column).child(ui::kit::with_tooltip(id, std::move(row), ui::components::tooltip::Tip::tooltip(tip), cx));
  }
  return std::move(column)
      .child(rows_left_out(rows.below))
      .child(panel_hint(std::string(t.favourites_empty), cx))
      .into_any_element();
}

}  // namespace sound_app::editor::panels
