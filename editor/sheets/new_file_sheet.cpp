/*
 * Draws the rate and channel controls and starts a new file from what they hold. Each control
 * shows a field of the sheet and writes it back through a handler on a weak handle; the create
 * button takes both fields to create_new_file.
 */
#include "editor/sheets/new_file_sheet.h"

#include "editor/sheets/sample_rates.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"

namespace sound_app::editor::sheets {

ui::AnyElement NewFileSheet::render(ui::ViewContext& cx, ui::Context<NewFileSheet>& self) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  auto choose_rate = change_field(self.weak_entity(), [](NewFileSheet& sheet, std::size_t index) {
    // The field changes only on a choice, so a remembered rate outside the offered ones lasts
    // until a segment is picked.
    sheet.sample_rate = sample_rate_of_segment(index);
  });
  auto rates = sample_rate_control("new-rate", sample_rate, std::move(choose_rate));
  auto choose_layout = change_field(self.weak_entity(), [](NewFileSheet& sheet, std::size_t index) {
    // Segment 1 is stereo and any other index is mono.
    sheet.stereo = index == 1;
  });
  auto channels = channel_control("new-channels", stereo, std::move(choose_layout));
  auto create = confirm_current(self.weak_entity(), [](const NewFileSheet& sheet, ui::ViewContext& click) {
    close_and_finish(click.window(), click.app(), sheet.editor,
                     [rate = sheet.sample_rate, stereo = sheet.stereo](SheetStarter& starter, ui::Window& w, ui::App& a) {
                       starter.create_new_file(rate, stereo, w, a);
                     });
  });
  return sheet_body(sheet_header(texts.new_audio_file).child(sheet_description(texts.new_audio_file_hint, cx)),
                    sheet_controls()
                        .child(sheet_label(texts.sample_rate, cx))
                        .child(std::move(rates).into_any_element())
                        .child(sheet_label(texts.channels, cx))
                        .child(std::move(channels).into_any_element()),
                    sheet_footer(sheet_ok_button(texts.create, place, std::move(create))), cx);
}

}  // namespace sound_app::editor::sheets
