/*
 * Draws two sliders over one clip's stretch and pitch and passes the pair on when the sheet is
 * confirmed. A slider change runs one of the two static setters, which write the sheet's own
 * fields, and render reads those fields back for the slider positions. Until the confirm button is
 * clicked the new values live in the sheet alone, so the code here leaves the session untouched.
 */
#include "editor/sheets/clip_time_sheet.h"

#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "widgets/slider.h"

namespace sound_app::editor::sheets {
namespace {

constexpr double kPercent = 100;

}  // namespace

void ClipTimeSheet::set_length_percent(ClipTimeSheet& sheet, double percent) { sheet.stretch = percent / kPercent; }
void ClipTimeSheet::set_pitch(ClipTimeSheet& sheet, double semitones) { sheet.pitch = semitones; }

ui::AnyElement ClipTimeSheet::render(ui::ViewContext& cx, ui::Context<ClipTimeSheet>& self) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  ui::components::slider::Slider length("clip-length", std::string(texts.clip_time_length));
  // The slider works in percent and the field in a factor: a stretch of 1.5 shows as 150, and a
  // slider at 50 stores 0.5.
  length.value = stretch * kPercent;
  length.min = 25;
  length.max = 400;
  length.default_value = kPercent;
  length.step = 1;
  length.unit = "%";
  length.on_change = change_field(self.weak_entity(), set_length_percent);

  ui::components::slider::Slider shift("clip-pitch", std::string(texts.clip_time_pitch));
  shift.value = pitch;
  shift.min = -24;
  shift.max = 24;
  shift.default_value = 0;
  shift.step = 0.5;
  shift.decimals = 1;
  shift.unit = std::string(texts.unit_semitones);
  shift.on_change = change_field(self.weak_entity(), set_pitch);

  auto done = confirm_current(self.weak_entity(), [](const ClipTimeSheet& sheet, ui::ViewContext& click) {
    // The id and both values are copied into the inner closure, so it holds no reference to the
    // sheet being closed.
    close_and_finish(click.window(), click.app(), sheet.editor,
                     [clip = sheet.clip_id, stretch = sheet.stretch, pitch = sheet.pitch](SheetStarter& starter,
                                                                                         ui::Window& w, ui::App& a) {
                       starter.apply_clip_time(clip, stretch, pitch, w, a);
                     });
  });
  return sheet_body(sheet_header(texts.clip_time_title),
                    sheet_controls()
                        .child(std::move(length).into_any_element())
                        .child(std::move(shift).into_any_element()),
                    sheet_footer(sheet_ok_button(texts.done, place, std::move(done))), cx);
}

}  // namespace sound_app::editor::sheets
