// The generate sheet's view: the kind's rows between the description and the footer.

#include <string>
#include <vector>

#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "widgets/segmented.h"
#include "widgets/slider.h"

namespace sound_app::editor::sheets {
namespace {

using ui::components::segmented::SegmentedControl;
using ui::components::slider::Slider;

// The numbers follow the order of the texts given to "generate-kind" in render, because the
// segment's index is stored as the kind. A change of order has to be made in both places.
enum GenerateKind : std::uint64_t { kTone = 0, kNoise = 1, kSilence = 2, kPhoneTones = 3 };

using IndexSetter = void (*)(GenerateSheet&, std::uint64_t);
using ValueSetter = void (*)(GenerateSheet&, double);

// Builds a control with one segment per text, in the given order. The index reported on a change
// is the value the setter stores: picking the third noise colour stores 2.
SegmentedControl choices(ui::ElementId id, std::vector<std::string_view> texts, std::uint64_t selected,
                         const ui::WeakEntity<GenerateSheet>& sheet, IndexSetter set) {
  SegmentedControl control(std::move(id));
  for (const std::string_view text : texts) control.segments.push_back(text_segment(text));
  control.selected = static_cast<std::size_t>(selected);
  // The handler holds copies of the weak handle and the function pointer, so it can outlive this
  // call without keeping the sheet alive.
  control.on_change = [sheet, set](std::size_t index, ui::ViewContext& cx) {
    change_generate_sheet(sheet, set, static_cast<std::uint64_t>(index), cx.app());
  };
  return control;
}

// The fixed part of a value slider; the current value is passed separately. The texts are views,
// so what they point to must last until slider has used the row.
struct SliderRow {
  std::string_view id;
  std::string_view label;
  double min;
  double max;
  double default_value;
  double step;
  std::uint16_t decimals;
  std::string_view unit;
  ValueSetter set;
};

ui::AnyElement slider(const SliderRow& row, float value, const ui::WeakEntity<GenerateSheet>& sheet) {
  Slider control(ui::ElementId(row.id), std::string(row.label));
  control.value = value;
  control.min = row.min;
  control.max = row.max;
  control.default_value = row.default_value;
  control.step = row.step;
  control.decimals = row.decimals;
  control.unit = std::string(row.unit);
  // Takes the setter out of the row by value, because the rows are locals of render and are gone
  // when the slider moves.
  control.on_change = [sheet, set = row.set](double next, ui::ViewContext& cx) {
    change_generate_sheet(sheet, set, next, cx.app());
  };
  return std::move(control).into_any_element();
}

}  // namespace

ui::AnyElement GenerateSheet::render(ui::ViewContext& cx, ui::Context<GenerateSheet>& self) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  const ui::WeakEntity<GenerateSheet> sheet = self.weak_entity();
  // These rows are filled by position: minimum, maximum, default, step, decimals. Swapping two of
  // the numbers would still compile, so keep to the order of the fields in SliderRow.
  const SliderRow frequency_row{"generate-freq", texts.param_frequency, 20, 20000, kDefaultFrequency, 1, 0, "Hz",
                                set_frequency};
  const SliderRow level_row{"generate-level", texts.level, -60, 0, kDefaultLevel, 1, 0, "dB", set_level};
  // One decimal matches the step of 0.1; without it the shortest duration would read as 0.
  const SliderRow seconds_row{"generate-seconds", texts.duration, 0.1, 60, kDefaultSeconds, 0.1, 1, "s", set_seconds};

  // The kind chooser goes in before the switch, so it stays on the sheet whatever the kind and the
  // user can change back.
  ui::Div body = sheet_controls()
                     .child(choices("generate-kind",
                                    {texts.generate_tone, texts.generate_noise, texts.generate_silence,
                                     texts.generate_phone_tones},
                                    kind, sheet, set_kind)
                                .into_any_element());
  switch (kind) {
    case kTone:
      body = std::move(body)
                 .child(choices("generate-wave",
                                {texts.wave_smooth, texts.wave_square, texts.wave_sawtooth, texts.wave_triangle},
                                wave, sheet, set_wave)
                            .into_any_element())
                 .child(slider(frequency_row, frequency, sheet))
                 .child(slider(level_row, level, sheet))
                 .child(slider(seconds_row, seconds, sheet));
      break;
    case kNoise:
      body = std::move(body)
                 .child(choices("generate-colour", {texts.noise_white, texts.noise_pink, texts.noise_brown}, colour,
                                sheet, set_colour)
                            .into_any_element())
                 .child(slider(level_row, level, sheet))
                 .child(slider(seconds_row, seconds, sheet));
      break;
    // Silence has a length but no level, so the duration is its single row.
    case kSilence:
      body = std::move(body).child(slider(seconds_row, seconds, sheet));
      break;
    // Phone tones show no duration slider; the seconds set under another kind stay in the state.
    case kPhoneTones:
      body = std::move(body)
                 .child(sheet_label(texts.digits, cx))
                 .child(ui::kit::text_input("generate-digits", digits, cx).into_any_element())
                 .child(slider(level_row, level, sheet));
      break;
    // A kind outside the four adds no rows, leaving the chooser and the footer.
    default:
      break;
  }

  // Here the name sheet means the state handed over at the click, not the weak handle above.
  auto insert = confirm_current(self.weak_entity(), [](const GenerateSheet& sheet, ui::ViewContext& click) {
    // Gathers the values at the click, with the digits read from their own text entity. Fields the
    // current kind does not show go along too: silence still carries its frequency and level, so
    // the receiver has to go by kind.
    const GenerateRequest typed{.digits = sheet.digits.read(click.app()).text(), .kind = sheet.kind,
                                .wave = sheet.wave, .colour = sheet.colour, .frequency = sheet.frequency,
                                .level = sheet.level, .seconds = sheet.seconds};
    // The request is captured by value, so the final step works on its own copy and does not need
    // the sheet, which is being closed.
    close_and_finish(click.window(), click.app(), sheet.editor,
                     [typed](SheetStarter& starter, ui::Window& w, ui::App& a) { starter.insert_generated(typed, w, a); });
  });
  return sheet_body(sheet_header(texts.generate_ellipsis).child(sheet_description(texts.generate_hint, cx)),
                    std::move(body), sheet_footer(sheet_ok_button(texts.insert, place, std::move(insert))), cx);
}

}  // namespace sound_app::editor::sheets
