// The Markers page: the document's markers to jump to, rename and delete, and the marker commands
// with the progress of this tab's transcription.

#include <limits>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/clock_time_text.h"
#include "document/edits/marker_edits.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_views.h"
#include "editor/panels/row_window.h"
#include "editor/window/status_bar.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/button.h"
#include "widgets/icon_button.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;

// The length is compared with the room left above the start, because adding first would wrap round
// to a small number. With the start 10 below the largest value and a length of 20, 20 is more than
// 10, so the end becomes the largest value. A length of 0 gives the start itself.
std::uint64_t saturating_end(const session::Marker& marker) {
  return marker.length > std::numeric_limits<std::uint64_t>::max() - marker.start
             ? std::numeric_limits<std::uint64_t>::max()
             : marker.start + marker.length;
}

// A marker without length is a point and shows one time, any other shows its start and end. At a
// rate of 48000, a start of 48000 and a length of 96000 give the texts for frames 48000 and
// 144000.
std::string marker_time_text(const session::Marker& marker, std::uint32_t rate) {
  const std::string start = base::clock_time_text(marker.start, rate);
  if (marker.length == 0) return start;
  return start + " - " + base::clock_time_text(saturating_end(marker), rate);
}

// The index must be the marker's position in the whole list, not among the rows drawn, because the
// click and the delete hand it to the operations as the marker's identity. The handlers capture
// plain numbers and no reference to the marker, since the caller's list is gone by the time they
// run.
ui::Div marker_row(const session::Marker& marker, std::size_t index, std::uint32_t rate, ui::ViewContext& cx,
                   EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const auto number = static_cast<std::int64_t>(index);
  const ui::ElementId id("marker", number);
  ui::Div row =
      panel_list_row(id, cx)
          .child(panel_row_label(marker.name)
                     .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                                .font_family("Menlo")
                                .child(marker_time_text(marker, rate))))
          .on_mouse_down(self.listener([index, start = marker.start, end = saturating_end(marker)](
                                           Editor& e, const ui::MouseDownEvent& down, ui::EventContext&, EditorContext& c) {
            // The count is raised to at least 1 before the cast, as a negative one would turn into
            // a huge unsigned number.
            e.operations->click_marker(e, index, start, end, static_cast<std::size_t>(std::max(down.click_count, 1)), c);
          }))
          .child(ui::div()
                     .id(ui::ElementId("marker-delete", number))
                     .flex_shrink_0()
                     // The press must not reach the row, which would move the playhead first.
                     .on_mouse_down([](const ui::MouseDownEvent&, ui::EventContext& e) { e.stop_propagation(); })
                     .on_click(run_on_click(self, [index](Editor& e, EditorContext& c) { e.operations->delete_marker(e, index, c); }))
                     .child(ui::widgets::IconButton(ui::ElementId("marker-x", number), "x")
                                .with_label(std::string(t.delete_marker))
                                .into_any_element()));
  // The row cuts a long name short, so the tip is given the name in full.
  ui::components::tooltip::Tip tip{marker.name, std::string(t.marker_row_hint), {}, {}};
  return ui::kit::with_tooltip(id, std::move(row), ui::components::tooltip::Tip::tooltip(std::move(tip)), cx);
}

// Returns the row still open as a Div, so that the page can add its import and export buttons to
// the same wrapping line.
ui::Div speech_controls(const Editor& editor, const document::DocumentTab& tab, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  ui::Div row = ui::div().flex().flex_row().flex_wrap().items_center().gap(8);
  Button add("add-marker", std::string(t.add_marker));
  add.icon = ui::IconId("flag");
  add.variant = ButtonVariant::Secondary;
  add.on_click = dispatch_on_activate(sound::AddMarker());
  row = std::move(row).child(std::move(add).into_any_element());
  const auto& job = editor.transcription_job;
  // The editor holds a single transcription job for all its tabs. Progress and Cancel appear only
  // on the tab that owns it; any other tab takes the branch below and shows a disabled button
  // meanwhile.
  if (job && job->tab_id == tab.id) {
    Button cancel("transcribe-cancel", std::string(l10n::texts<l10n::UiTexts>().cancel));
    cancel.variant = ButtonVariant::Ghost;
    // No job id is passed: the operation cancels whichever job the editor holds when the button is
    // pressed.
    cancel.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->cancel_speech_job(e, c); });
    row = std::move(row)
              .child(ui::apply_text_role(ui::div().id("transcribe-progress"), ui::TextRole::BODY)
                         .child(listening_text(job->progress)))
              .child(std::move(cancel).into_any_element());
  } else {
    Button transcribe("transcribe", std::string(t.transcribe_label));
    transcribe.icon = ui::IconId("audio-lines");
    transcribe.variant = ButtonVariant::Secondary;
    transcribe.tip = ui::components::tooltip::Tip{std::string(t.transcribe_label), std::string(t.transcribe_hint), {}, {}};
    // In this branch a job that exists belongs to another tab, so the button waits for it. A
    // session cannot be transcribed from here at all.
    transcribe.disabled = tab.is_session() || job.has_value();
    transcribe.on_click = dispatch_on_activate(sound::Transcribe());
    row = std::move(row).child(std::move(transcribe).into_any_element());
  }
  return row;
}

}  // namespace

ui::AnyElement markers_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx,
                            EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const std::vector<session::Marker> markers = document::markers_of(tab.document());
  const std::uint32_t rate = tab.sample_rate();
  constexpr float kPadding = 8;
  const ui::ElementId row_height("marker-row-height");
  // The padding is passed because the first row starts that far below the top of the column. The
  // height id has to be the one given to measure_row_height below, or the measured height is not
  // found.
  const RowWindow rows =
      rows_near_view(markers.size(), measured_row_height(row_height, 34, cx), kPadding, "right-scroll", cx);
  // The spacers above and below stand in for the rows not built, so the scroll length stays that
  // of the full list. This column has no gap, so their heights are used as they come.
  ui::Div column = ui::div().flex().flex_col().p(kPadding).child(rows_left_out(rows.above));
  for (std::size_t i = rows.first; i < rows.last; ++i) {
    ui::Div row = marker_row(markers[i], i, rate, cx, self);
    // One measured row speaks for all, as the window reckons with a single height. The row is
    // positioned relative so that the measuring child is laid out against it.
    if (i == rows.first) row = std::move(row).relative_position().child(measure_row_height(row_height, cx));
    column = std::move(column).child(std::move(row));
  }
  column = std::move(column).child(rows_left_out(rows.below));
  column = std::move(column).child(panel_hint(std::string(markers.empty() ? t.markers_empty : t.markers_hint), cx));
  // Import stays enabled for an empty list, where it is one way to fill it; export below is
  // disabled then.
  Button import("import-markers", std::string(t.import_markers_button));
  import.variant = ButtonVariant::Ghost;
  import.on_click = dispatch_on_activate(sound::ImportMarkers());
  Button export_markers("export-markers", std::string(t.export_markers_button));
  export_markers.variant = ButtonVariant::Ghost;
  export_markers.disabled = markers.empty();
  export_markers.on_click = dispatch_on_activate(sound::ExportMarkers());
  return std::move(column)
      .child(speech_controls(editor, tab, self)
                 .child(std::move(import).into_any_element())
                 .child(std::move(export_markers).into_any_element()))
      .into_any_element();
}

}  // namespace sound_app::editor::panels
