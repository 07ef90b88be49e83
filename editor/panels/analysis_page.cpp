// The Analysis page of a single file: the Measure button and, for the current revision, the
// figures, the peak warning and the spectrum.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "actions/action_types.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_views.h"
#include "editor/panels/spectrum_curve.h"
#include "texts/lookup.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"

namespace sound_app::editor::panels {
namespace {

// Builds the Analysis page from what the tab already holds; nothing is measured here. The button
// only dispatches the Analyze action, and the figures appear in a later render, once the tab
// carries an analysis of its current revision. Each figure passes through with_unit into a row,
// and a missing one shows as a dash.
std::string with_unit(std::optional<double> value, int decimals, std::string_view unit) {
  if (!value) return "-";
  // The inner braces take the decimals from the second argument: -14.26 with 1 and "LUFS" gives
  // "-14.3 LUFS".
  return fmt::format("{:.{}f} {}", *value, decimals, unit);
}

// The largest offset of any channel in percent; NaN offsets are skipped.
double dc_percent(const std::vector<float>& offsets) {
  // Starting at 0 means that no channels, or only NaN ones, give 0. The sign is dropped, so
  // offsets of -0.02 and 0.005 give 2 percent.
  double largest = 0;
  for (float offset : offsets) {
    if (!std::isnan(offset)) largest = std::max(largest, static_cast<double>(std::fabs(offset)));
  }
  return largest * 100;
}

// The label sits at the left edge and the value at the right; the value never wraps, so number and
// unit stay on one line.
ui::AnyElement stat_row(std::string id, std::string_view label, std::string value, ui::ViewContext& cx) {
  return ui::apply_text_role(ui::div().id(std::move(id)).flex().flex_row().justify_between().gap(8), ui::TextRole::BODY)
      .child(ui::div().text_color(ui::theme_colors(cx).secondary_text).child(std::string(label)))
      .child(ui::div().font_family("Menlo").whitespace_nowrap().child(std::move(value)))
      .into_any_element();
}

}  // namespace

ui::AnyElement analysis_page(const document::DocumentTab& tab, ui::ViewContext& cx) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // Either kind of analysis, of a file or of a session, counts as running: it changes the button's
  // text and disables it, so a click cannot ask for a second run meanwhile.
  const bool measuring = tab.analysis_running || tab.session_analysis_running;
  ui::components::button::Button measure("analyze", std::string(measuring ? t.measuring : t.measure));
  measure.icon = ui::IconId("activity");
  measure.variant = ui::components::button::ButtonVariant::Secondary;
  measure.disabled = measuring;
  measure.on_click = dispatch_on_activate(sound::Analyze());
  ui::Div column = ui::div()
                       .flex()
                       .flex_col()
                       .p(16)
                       .gap(10)
                       .child(panel_hint(std::string(t.measure_selection_hint), cx))
                       .child(ui::div().flex().child(std::move(measure).into_any_element()));
  // Figures of an earlier revision are left out rather than shown as stale: after an edit the page
  // ends at the button until a new analysis arrives.
  if (!tab.analysis || tab.analysis->document_revision != tab.document_revision) return std::move(column).into_any_element();
  const document::FileAnalysis& analysis = *tab.analysis;
  const dsp::LoudnessReport& figures = analysis.loudness;
  column = std::move(column).child(
      ui::div()
          .flex()
          .flex_col()
          .gap(8)
          .child(stat_row("stat-lufs", t.loudness, with_unit(figures.integrated_lufs, 1, "LUFS"), cx))
          .child(stat_row("stat-lra", t.loudness_range, with_unit(figures.loudness_range_lu, 1, "LU"), cx))
          .child(stat_row("stat-tp", t.true_peak, with_unit(figures.true_peak_dbtp, 1, "dBTP"), cx))
          .child(stat_row("stat-peak", t.peak_level, with_unit(figures.peak_db, 1, "dB"), cx))
          .child(stat_row("stat-rms", t.average_level, with_unit(figures.rms_db, 1, "dB"), cx))
          .child(stat_row("stat-dc", t.dc_offset, with_unit(dc_percent(figures.dc_offset), 3, "%"), cx))
          .child(stat_row("stat-clip", t.clipped_samples, with_unit(figures.clipped_percent, 3, "%"), cx)));
  // NaN compares false, so it never warns.
  if (figures.true_peak_dbtp > -1.0f) {
    // The limit itself does not warn: -1.0 dBTP shows nothing, -0.9 does.
    column = std::move(column).child(
        panel_pill(std::string(t.peaks_too_high_hint), palette.warning, palette.warning_subtle).id("peak-warning"));
  }
  if (!analysis.spectrum.empty()) {
    // The curve owns a copy of the spectrum because the canvas paints after this function has
    // returned, when the tab's analysis may have been replaced. Copies of the curve share that one
    // vector.
    SpectrumCurve curve{std::make_shared<const std::vector<float>>(analysis.spectrum), palette.border, palette.primary,
                        tab.sample_rate()};
    column = std::move(column)
                 .child(ui::apply_text_role(ui::div(), ui::TextRole::STRONG).child(std::string(t.frequencies)))
                 .child(ui::canvas(nullptr, [curve = std::move(curve)](ui::Bounds bounds, ui::Painter& painter,
                                                                        ui::ViewContext&) {
                          paint_spectrum_curve(curve, bounds, painter);
                        })
                            .id("spectrum-curve")
                            .w_full()
                            .h(120));
  }
  return std::move(column).into_any_element();
}

}  // namespace sound_app::editor::panels
