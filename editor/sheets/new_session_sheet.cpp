/*
 * Draws the choices for a new session and passes them to create_new_session. The podcast switch,
 * the track slider and the rate control each write one field through a weak handle, and the next
 * render reads those fields again, which is how the switch shows or hides the slider. Slider
 * values pass through session_track_count before they are stored.
 */
#include "editor/sheets/new_session_sheet.h"

#include <algorithm>
#include <cmath>

#include "editor/sheets/sample_rates.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"
#include "widgets/appearance.h"
#include "widgets/slider.h"
#include "widgets/text_role.h"

namespace sound_app::editor::sheets {
namespace {

// These limits are doubles because both the slider and the clamp in session_track_count work on
// doubles; sharing them keeps the two ranges the same.
constexpr double kMinTracks = 1;
constexpr double kMaxTracks = 16;

ui::AnyElement template_row(bool podcast, ui::Context<NewSessionSheet>& self, ui::ViewContext& cx) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  // The words take the width the switch leaves over, and the zero minimum lets them shrink so that
  // they do not push it out of the row.
  ui::Div words = ui::div()
                      .flex_col()
                      .flex_1()
                      .min_w(0)
                      .child(ui::apply_text_role(ui::div(), ui::TextRole::STRONG)
                                 .child(std::string(texts.template_podcast_title))
                                 .into_any_element())
                      .child(sheet_description(texts.template_podcast_description, cx));
  auto toggle = change_field(self.weak_entity(), [](NewSessionSheet& sheet, bool on) { sheet.podcast = on; });
  return ui::div()
      .id("template-row")
      .flex_row()
      .items_center()
      .justify_between()
      .gap(12)
      .child(std::move(words).into_any_element())
      .child(ui::kit::switch_control("podcast-template", podcast, std::move(toggle), cx).into_any_element())
      .into_any_element();
}

ui::AnyElement tracks_slider(std::uint64_t tracks, ui::Context<NewSessionSheet>& self) {
  ui::components::slider::Slider slider("session-tracks", std::string(l10n::texts<l10n::EditorTexts>().tracks));
  slider.value = static_cast<double>(tracks);
  slider.min = kMinTracks;
  slider.max = kMaxTracks;
  slider.default_value = static_cast<double>(kDefaultSessionTracks);
  slider.step = 1;
  slider.on_change = change_field(self.weak_entity(), [](NewSessionSheet& sheet, double value) {
    sheet.tracks = session_track_count(value);
  });
  return std::move(slider).into_any_element();
}

}  // namespace

std::uint64_t session_track_count(double value) {
  // NaN has to be caught first: std::clamp would hand it back unchanged, and converting it to an
  // integer is undefined. It counts as one track.
  if (std::isnan(value)) return static_cast<std::uint64_t>(kMinTracks);
  // Clamping comes before the conversion, so a negative, huge or infinite value is in range by the
  // time it is cast. 4.5 becomes 5, 0.2 rounds to 0 and is raised to 1, and 40 is lowered to 16.
  return static_cast<std::uint64_t>(std::clamp(std::round(value), kMinTracks, kMaxTracks));
}

ui::AnyElement NewSessionSheet::render(ui::ViewContext& cx, ui::Context<NewSessionSheet>& self) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  auto choose_rate = change_field(self.weak_entity(), [](NewSessionSheet& sheet, std::size_t index) {
    sheet.sample_rate = sample_rate_of_segment(index);
  });
  auto rates = sample_rate_control("session-rate", sample_rate, std::move(choose_rate));
  auto create = confirm_current(self.weak_entity(), [](const NewSessionSheet& sheet, ui::ViewContext& click) {
    // The track count is handed over together with the podcast flag even when the slider was
    // hidden.
    close_and_finish(click.window(), click.app(), sheet.editor,
                     [tracks = sheet.tracks, rate = sheet.sample_rate, podcast = sheet.podcast](
                         SheetStarter& starter, ui::Window& w, ui::App& a) {
                       starter.create_new_session(tracks, rate, podcast, w, a);
                     });
  });
  ui::Div body = sheet_controls().child(template_row(podcast, self, cx));
  // The slider belongs between the template row and the rate, so it has to be added before the
  // rate's label below.
  if (!podcast) body = std::move(body).child(tracks_slider(tracks, self));
  return sheet_body(sheet_header(texts.new_session).child(sheet_description(texts.new_session_hint, cx)),
                    std::move(body)
                        .child(sheet_label(texts.sample_rate, cx))
                        .child(std::move(rates).into_any_element()),
                    sheet_footer(sheet_ok_button(texts.create, place, std::move(create))), cx);
}

}  // namespace sound_app::editor::sheets
