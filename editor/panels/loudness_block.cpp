/*
 * Builds the loudness section for one tab: the target picker, then either the measured figures
 * with a verdict or a single hint line. loudness_block first asks file_figures or session_figures
 * for a report, which they return only when the stored analysis counts for what the tab holds now.
 * measured_rows turns that report into rows and gets the wording of the pill from
 * loudness_verdict_label. The target is read from the preferences on each render, so the picker
 * and the verdict agree. No audio is measured here, and the fix button passes its work to the
 * editor's operations.
 */
#include "editor/panels/loudness_block.h"

#include <cmath>
#include <utility>

#include "base/fill_placeholders.h"
#include "document/loudness_target_label.h"
#include "editor/area/track_menus.h"
#include "editor/panels/measurement_freshness.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_tables.h"
#include "editor/panels/panel_views.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "texts/lookup.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/fit_label.h"
#include "widgets/menu.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

using ui::components::button::Button;

// Index into kLoudnessTargets. A stored value outside the table falls back to entry 1, the same
// fallback that loudness_verdict_label uses, so the label and the verdict can't part ways.
std::uint8_t current_target(ui::App& app) {
  const auto index = static_cast<std::uint8_t>(::shell::prefs::Preferences::current(app).loudness);
  return index < kLoudnessTargets.size() ? index : 1;
}

std::string one_decimal(double value) { return fmt::format("{:.1f}", value); }

// Which measured figures the block shows, and how its fix button behaves.
struct Figures {
  const dsp::LoudnessReport* report = nullptr;  // none: not measured for what is shown
  // This flag and `empty` matter only while `report` is null; loudness_block then uses them to
  // choose the hint.
  bool failed = false;
  bool empty = false;
};

Figures file_figures(const document::DocumentTab& tab) {
  // The pointer refers into the tab's own analysis, so the Figures must not outlive the tab or a
  // new analysis. The two flags keep their default of false.
  if (analysis_covers_whole_file(tab)) return {&tab.analysis->loudness};
  return {nullptr, tab.analysis_failed_revision == tab.document_revision, tab.length_frames() == 0};
}

Figures session_figures(const document::DocumentTab& tab) {
  // A report counts only for the revision it was made from. With a report from revision 7 and the
  // document at 8, the block shows a hint instead of outdated figures.
  if (tab.session_analysis && tab.session_analysis->document_revision == tab.document_revision) {
    return {&tab.session_analysis->loudness};
  }
  // The failure is tied to a revision as well: one recorded at 7 no longer counts at 8, and the
  // hint goes back to measuring.
  return {nullptr, tab.session_analysis_failed_revision == tab.document_revision, tab.length_frames() == 0};
}

// The session and file versions differ in element id, in the operation they run and in the
// tooltip, which only the session version sets.
ui::AnyElement fix_button(bool session, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  Button fix(session ? "fix-mix-loudness" : "fix-loudness", std::string(t.fix_it));
  if (session) {
    fix.tip = ui::components::tooltip::Tip{std::string(t.fix_it), std::string(t.session_loudness_hint), {}, {}};
    fix.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->fix_session_loudness(e, c); });
  } else {
    fix.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->fix_file_loudness(e, c); });
  }
  return std::move(fix).into_any_element();
}

ui::Div measured_rows(ui::Div block, const dsp::LoudnessReport& report, bool session, ui::ViewContext& cx,
                      EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // A report can exist without an integrated loudness. That case shows "-" as the value and the
  // too-quiet verdict.
  const bool measured = report.integrated_lufs.has_value();
  // The 0 is only a filler for the parameter: with `measured` false the function returns before it
  // looks at the loudness.
  const LoudnessVerdict verdict =
      loudness_verdict_label(measured, current_target(cx.app()), report.integrated_lufs.value_or(0), report.true_peak_dbtp);
  ui::Div verdict_row =
      ui::div().id("loudness-verdict").flex().flex_row().items_center().justify_between().gap(8).child(
          verdict.ok ? panel_pill(verdict.text, palette.success, palette.success_subtle)
                     : panel_pill(verdict.text, palette.warning, palette.warning_subtle));
  // No button when the verdict is fine. When the loudness couldn't be measured, a single file
  // still gets the button but a session doesn't.
  if (!verdict.ok && (measured || !session)) verdict_row = std::move(verdict_row).child(fix_button(session, self));
  block = std::move(block)
              .child(ui::div()
                         .flex()
                         .flex_row()
                         .items_end()
                         .gap(8)
                         .child(ui::apply_text_role(ui::div().id("loudness-value"), ui::TextRole::DISPLAY)
                                    .child(measured ? one_decimal(*report.integrated_lufs) : std::string("-")))
                         .child(ui::apply_text_role(ui::div().pb(2), ui::TextRole::BODY)
                                    .text_color(palette.secondary_text)
                                    .child("LUFS")))
              .child(std::move(verdict_row));
  // Without a measured loudness the block ends at the verdict, and the true peak note is left out.
  if (!measured) return block;
  return std::move(block).child(
      ui::apply_text_role(ui::div().id("true-peak-note"), ui::TextRole::CAPTION)
          .text_color(palette.secondary_text)
          .child(ui::fill_placeholders(t.true_peak_note, {{"db", one_decimal(report.true_peak_dbtp)}})));
}

}  // namespace

LoudnessVerdict loudness_verdict_label(bool measured, std::uint8_t target, double integrated_lufs, float true_peak_dbtp) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  if (!measured) return {false, std::string(t.too_quiet_to_measure)};
  const LoudnessTarget& aim = kLoudnessTargets[target < kLoudnessTargets.size() ? target : 1];
  // Positive means louder than the target. With a target of -16, a measured -18.3 gives -2.3 and
  // reads as too quiet by 2.3, while -13 gives 3 and reads as too loud by 3.0.
  const double delta = integrated_lufs - aim.lufs;
  const double peak = static_cast<double>(true_peak_dbtp);
  // Written as ceiling >= peak so that a NaN peak makes the test false. Turning it into a
  // rejection of peak > ceiling would let NaN through as ready.
  if (aim.verdict_ceiling_dbtp >= peak && std::fabs(delta) <= 1.0) return {true, std::string(t.loudness_ready)};
  // Reached with the loudness in range only if the peak test failed. Outside that range the
  // loudness is reported alone, even if the peaks are over the ceiling too.
  if (std::fabs(delta) <= 1.0) return {false, std::string(t.peaks_too_high)};
  // The sign is flipped so the text shows a positive amount, as the wording already gives the
  // direction.
  if (delta < 0) return {false, ui::fill_placeholders(t.too_quiet_by, {{"db", one_decimal(-delta)}})};
  return {false, ui::fill_placeholders(t.too_loud_by, {{"db", one_decimal(delta)}})};
}

ui::AnyElement loudness_target_row(ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div row = ui::div()
                    .id("loudness-target-button")
                    .flex()
                    .flex_row()
                    .items_center()
                    .justify_between()
                    .w_full()
                    .h(28)
                    .px(10)
                    .gap(6)
                    .rounded(6)
                    .border(1)
                    .border_color(palette.strong_border)
                    .bg(palette.popover_background)
                    .cursor(ui::CursorStyle::PointingHand)
                    .child(ui::fit::FitLabel("loudness-target-label",
                                             std::string(document::loudness_target_label(current_target(cx.app()))),
                                             ui::apply_text_role(ui::div().flex_1().min_w(0), ui::TextRole::CAPTION))
                               .into_any_element())
                    .child(ui::svg(ui::IconId("chevron-down").path()).size(14).flex_shrink_0());
  // The row is the popover's trigger and the handle goes to the menu. Nothing is passed back from
  // the menu to this row; the label comes from current_target at the next render.
  return ui::kit::popover("loudness-target", std::move(row).into_any_element(), [](const ui::kit::PopoverHandle& popup, ui::ViewContext&) { return loudness_target_menu(popup); }, cx)
      .into_any_element();
}

ui::AnyElement loudness_block(const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const bool session = tab.is_session();
  ui::Div block = panel_heading(std::string(session ? t.loudness_of_episode : t.loudness_of_file), cx)
                      .id("loudness")
                      .child(loudness_target_row(cx));
  const Figures figures = session ? session_figures(tab) : file_figures(tab);
  if (figures.report) return measured_rows(std::move(block), *figures.report, session, cx, self).into_any_element();
  // The order matters: a tab of zero length reads as empty even if its analysis also failed. With
  // neither flag set, the measurement counts as still under way.
  const std::string_view hint = figures.empty ? t.loudness_empty : figures.failed ? t.loudness_failed : t.measuring_loudness;
  return std::move(block).child(panel_hint(std::string(hint), cx).id("loudness-hint")).into_any_element();
}

}  // namespace sound_app::editor::panels
