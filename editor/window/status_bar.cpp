/*
 * Builds the status bar as one row: first the position, then a chip for each condition that holds.
 * Each form of the position ends in an element that takes up the free width, which is why it must
 * be added first and why the chips gather at the right. Everything is read from the editor and the
 * tab during the render and nothing is kept. The one way back into the editor is the click on the
 * missing files chip.
 */
#include "editor/window/status_bar.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/clock_time_text.h"
#include "base/fill_placeholders.h"
#include "editor/window/panel_colours.h"
#include "texts/lookup.h"
#include "widgets/fit_label.h"
#include "widgets/icons.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The zero minimum width lets it collapse entirely before it costs the texts any room.
ui::AnyElement spacer() { return ui::div().flex_1().min_w(0).into_any_element(); }

// In a narrow bar the label gives way and the time does not: it neither wraps nor shrinks. The
// fixed-width font keeps the field from jittering as the digits change.
ui::AnyElement time_field(std::string id, std::string_view label, std::string time, ui::App& app) {
  return ui::div()
      .flex()
      .items_center()
      .min_w(0)
      .gap(6)
      .child(ui::fit::FitLabel(std::move(id), std::string(label)).into_any_element())
      .child(ui::div()
                 .whitespace_nowrap()
                 .flex_shrink_0()
                 .font_family("Menlo")
                 .text_color(panel_colour(kControlText, app))
                 .child(std::move(time)))
      .into_any_element();
}

// Searches all tracks in turn and returns null when no clip has the id. The pointer leads into
// `session`, so it must not be kept past a change to the clips.
const session::Clip* find_clip(const session::Session& session, std::uint64_t id) {
  for (const session::Track& track : session.tracks) {
    for (const session::Clip& clip : track.clips) {
      if (clip.id == id) return &clip;
    }
  }
  return nullptr;
}

// Chooses one of three forms: the clip in a session, the selection in a file, or the cursor in a
// file. `bar` is moved from and assigned back at each step, so the caller's object stays usable.
void add_position(ui::Div& bar, const document::DocumentTab& tab, ui::App& app) {
  const auto& t = texts();
  const std::uint32_t rate = tab.sample_rate();
  const document::ViewState& view = tab.view;
  if (const session::Session* session = tab.session()) {
    // With several clips selected, the first one alone is described. An empty selection and an id
    // that is no longer in the session both give null, and so the hint.
    const session::Clip* clip = view.selected_clips.empty() ? nullptr : find_clip(*session, view.selected_clips.front());
    if (clip) {
      // Stops at the largest value instead of wrapping: with start 10 and a length of the maximum
      // less 5, the plain sum would wrap to 4 and the end would read as before the start.
      const std::uint64_t end = clip->length > std::numeric_limits<std::uint64_t>::max() - clip->start
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : clip->start + clip->length;
      bar = std::move(bar).child(ui::fit::FitLabel("status-clip", fmt::format("{}: {} - {}", clip->name,
                                                                              base::clock_time_text(clip->start, rate),
                                                                              base::clock_time_text(end, rate)))
                                     .into_any_element());
    } else {
      bar = std::move(bar).child(
          ui::fit::FitLabel("status-hint", std::string(t.clip_hint)).with_hide_below(80).into_any_element());
    }
    bar = std::move(bar).child(spacer());
    return;
  }
  // The length shown relies on `view.end` not lying before `view.start`.
  if (!view.selection_empty()) {
    bar = std::move(bar)
              .child(time_field("sel-start", t.selection_start, base::clock_time_text(view.start, rate), app))
              .child(time_field("sel-end", t.selection_end, base::clock_time_text(view.end, rate), app))
              .child(time_field("sel-length", t.selection_length, base::clock_time_text(view.end - view.start, rate), app))
              .child(spacer());
    return;
  }
  // With nothing selected, `view.start` is the cursor. The field keeps the id "sel-start" and
  // changes its label.
  bar = std::move(bar)
            .child(time_field("sel-start", t.cursor, base::clock_time_text(view.start, rate), app))
            .child(ui::div().flex_1().min_w(0).child(
                ui::fit::FitLabel("status-hint", std::string(t.waveform_hint)).with_hide_below(80).into_any_element()));
}

// Returns the open `Div`, not a finished element, so that each caller can add its own id, sizing
// and text after the icon.
ui::Div chip_row(ui::IconId icon, ui::App& app) {
  return ui::div()
      .flex()
      .items_center()
      .gap(6)
      .text_color(panel_colour(kControlText, app))
      .child(ui::svg(icon.path()).size(14));
}

// A progress in whole percent, a half going to the even neighbour, filled into `text` as {n}.
std::string percent_text(std::string_view text, float progress) {
  // Relies on the default rounding mode: 0.125 gives 12.5 and so 12, 0.375 gives 37.5 and so 38.
  const double percent = std::nearbyint(static_cast<double>(progress) * 100.0);  // rounds half to even
  return ui::fill_placeholders(text, {{"n", fmt::format("{:.0f}", percent)}});
}

}  // namespace

std::string listening_text(float progress) { return percent_text(texts().transcribe_progress, progress); }

std::string job_progress_text(float progress) { return percent_text(texts().job_progress, progress); }

ui::AnyElement render_status_bar(const Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx,
                                 EditorContext& self) {
  ui::App& app = cx.app();
  ui::Div bar = ui::div()
                    .id("status-bar")
                    .flex()
                    .items_center()
                    .h(kStatusBarHeight)
                    .flex_shrink_0()
                    .px(12)
                    .gap(16)
                    .bg(panel_colour(kPanelBackground, app))
                    .border_t(1)
                    .border_color(panel_colour(kSeparator, app))
                    .text_size(12)
                    .line_height(16)
                    .font_weight(400)
                    .text_color(panel_colour(kMutedText, app));
  // Has to come before the chips, as it adds the stretch that pushes them to the right.
  add_position(bar, tab, app);
  if (tab.job_label) {
    // The chip may shrink, and its label gives way first; the percentage added below keeps its
    // full width.
    ui::Div chip =
        chip_row("activity", app)
            .min_w(0)
            .child(ui::fit::FitLabel("status-busy", ui::fill_placeholders(texts().working_on, {{"step", *tab.job_label}}))
                       .into_any_element());
    // A job that reports no progress shows its label alone, not 0 %.
    if (tab.job_progress) {
      chip = std::move(chip).child(ui::div()
                                       .id("status-busy-progress")
                                       .flex_shrink_0()
                                       .whitespace_nowrap()
                                       .child(job_progress_text(*tab.job_progress)));
    }
    bar = std::move(bar).child(std::move(chip));
  }
  // The transcription belongs to the editor and not to a tab, so the ids are compared to show the
  // chip on the document it runs on and not on the others.
  if (editor.transcription_job && editor.transcription_job->tab_id == tab.id) {
    bar = std::move(bar).child(chip_row("audio-lines", app)
                                   .id("status-listening")
                                   .flex_shrink_0()
                                   .whitespace_nowrap()
                                   .child(listening_text(editor.transcription_job->progress)));
  }
  if (!tab.missing_media.empty()) {
    // The colour pair is opaque; the chip's background takes it at 14.1 % so that the warning text
    // stays legible on it.
    const ui::Hsla warning = panel_colour(kWarningBackground, app);
    bar = std::move(bar).child(
        ui::div()
            .id("missing-chip")
            .flex_shrink_0()
            .whitespace_nowrap()
            .px(8)
            .rounded(9999)
            .bg(warning.with_alpha(0.141f))
            .text_color(panel_colour(kWarningText, app))
            .cursor(ui::CursorStyle::PointingHand)
            .on_click(self.listener([](Editor& e, const ui::ClickEvent&, ui::EventContext&, EditorContext& cx) {
              // The search is left to the editor's operations; the chip goes once a later render
              // finds `missing_media` empty.
              e.operations->find_missing_files(e, cx);
            }))
            .child(ui::fill_placeholders(texts().files_missing_count, {{"n", std::to_string(tab.missing_media.size())}})));
  }
  return std::move(bar).into_any_element();
}

}  // namespace sound_app::editor
