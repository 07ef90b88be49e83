/*
 * Draws a row of rate buttons and a mono or stereo control, and passes both choices on when the
 * sheet is confirmed. A click writes the sheet's sample_rate or channels, and render derives the
 * highlighted button and the selected layout from those fields. convert_channels gives the channel
 * count a sheet can start from, kept to the two layouts the control can show.
 */
#include "editor/sheets/convert_sheet.h"

#include "editor/sheets/sample_rates.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "widgets/button.h"

namespace sound_app::editor::sheets {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::button::ButtonVariant;

ui::AnyElement rate_buttons(std::uint32_t chosen, ui::Context<ConvertSheet>& self) {
  // One callback serves the whole row; each button's click handler copies it together with its own
  // rate.
  auto choose = change_field(self.weak_entity(), [](ConvertSheet& sheet, std::uint32_t hz) { sheet.sample_rate = hz; });
  ui::Div row = ui::div().id("convert-rates").flex_row().flex_wrap().gap(6);
  for (const std::uint32_t hz : kConvertRates) {
    // The builder is consumed by child, so the row is moved in and assigned back. The rate is also
    // the number in the button's id, which keeps the ids apart.
    row = std::move(row).child(Button(ui::ElementId("convert-rate", hz), sample_rate_label(hz))
                                   .with_size(ButtonSize::Small)
                                   .with_variant(hz == chosen ? ButtonVariant::Primary : ButtonVariant::Secondary)
                                   .with_on_click([choose, hz](ui::ViewContext& cx) { choose(hz, cx); })
                                   .into_any_element());
  }
  return std::move(row).into_any_element();
}

}  // namespace

// A six-channel file gives 2, and the result is never 0.
std::uint64_t convert_channels(std::uint64_t file_channels) { return file_channels >= 2 ? 2 : 1; }

ui::AnyElement ConvertSheet::render(ui::ViewContext& cx, ui::Context<ConvertSheet>& self) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  auto layout = channel_control("convert-channels", channels == 2,
                                change_field(self.weak_entity(), [](ConvertSheet& sheet, std::size_t index) {
                                  // The control counts from 0 and the field holds a channel count:
                                  // index 0 stores 1 for mono, index 1 stores 2 for stereo.
                                  sheet.channels = index + 1;
                                }));
  auto convert = confirm_current(self.weak_entity(), [](const ConvertSheet& sheet, ui::ViewContext& click) {
    close_and_finish(click.window(), click.app(), sheet.editor,
                     [channels = sheet.channels, rate = sheet.sample_rate](SheetStarter& starter, ui::Window& w,
                                                                          ui::App& a) {
                       starter.convert_document(channels, rate, w, a);
                     });
  });
  return sheet_body(sheet_header(texts.convert_ellipsis).child(sheet_description(texts.convert_hint, cx)),
                    sheet_controls()
                        .child(sheet_label(texts.sample_rate, cx))
                        .child(rate_buttons(sample_rate, self))
                        .child(sheet_label(texts.channels, cx))
                        .child(std::move(layout).into_any_element()),
                    sheet_footer(sheet_ok_button(texts.convert, place, std::move(convert))), cx);
}

}  // namespace sound_app::editor::sheets
