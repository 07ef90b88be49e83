// The effect sheet's content: the kind's texts, its own block (the noise note, the loudness
// presets or the equaliser's curve), one row per parameter shown, and the footer of its mode.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/sheets/effect_sheet.h"
#include "editor/sheets/eq_response.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "ui/kit/layers.h"
#include "ui/kit/toggles.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/segmented.h"
#include "widgets/slider.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::sheets {
namespace {

using dsp::RackEffectId;
using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::button::ButtonVariant;
using Self = ui::Context<EffectSheet>;

constexpr float kGap = 10;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

ui::AnyElement caption(std::string text, ui::ViewContext& cx) {
  return ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
      .text_color(ui::theme_colors(cx).secondary_text)
      .child(std::move(text))
      .into_any_element();
}

ui::AnyElement body_text(std::string text) {
  return ui::apply_text_role(ui::div(), ui::TextRole::BODY).child(std::move(text)).into_any_element();
}

// A click that runs op(sheet, app) on the sheet and redraws it; nothing once it has closed.
template <typename Op>
ui::ActivateFn on_sheet(Self& self, Op op) {
  return [sheet = self.weak_entity(), op = std::move(op)](ui::ViewContext& cx) {
    (void)sheet.update(cx.app(), [&](EffectSheet& state, Self& c) {
      op(state, cx.app());
      c.notify();
    });
  };
}

// Without a learnt profile the note gives the steps for learning one; otherwise it gives the
// profile's length to one decimal, so 2.04 shows as 2.0.
ui::AnyElement noise_note(const std::optional<float>& seconds, ui::ViewContext& cx) {
  if (!seconds) return caption(std::string(texts().reduce_noise_steps), cx);
  return caption(ui::fill_placeholders(texts().noise_learned, {{"seconds", fmt::format("{:.1f}", *seconds)}}), cx);
}

ui::AnyElement loudness_presets(Self& self) {
  const auto& t = texts();
  // The labels are matched to kLoudnessPresets by position, so the first label belongs to the -14
  // and -1 pair. The array takes its size from the presets: a preset added there without a label
  // here would compile and show an empty button.
  const std::array<std::string_view, kLoudnessPresets.size()> labels = {
      t.target_streaming, t.target_podcast, t.target_broadcast, t.target_broadcast_us, t.target_audiobook};
  ui::Div row = ui::div().id("loudness-presets").flex_row().flex_wrap().gap(6);
  for (std::size_t i = 0; i < kLoudnessPresets.size(); ++i) {
    // A copy for the click handler, which runs long after this loop.
    const LoudnessPreset preset = kLoudnessPresets[i];
    row = std::move(row).child(Button(ui::ElementId("preset", static_cast<std::int64_t>(i)), std::string(labels[i]))
                                   .with_size(ButtonSize::Small)
                                   .with_variant(ButtonVariant::Ghost)
                                   .with_on_click(on_sheet(self, [preset](EffectSheet& s, ui::App& app) {
                                     s.apply_loudness_preset(preset.lufs, preset.peak_db, app);
                                   }))
                                   .into_any_element());
  }
  return std::move(row).into_any_element();
}

ui::AnyElement eq_curve(const EffectSheet& sheet, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // The canvas gets its own colours and an effect built from the sheet's present values, because
  // the drawing callback runs later and must not refer back to the sheet. A changed value shows in
  // the curve once the sheet has been rendered again.
  EqCanvas canvas{.background = palette.border,
                  .curve = palette.primary,
                  .settings = dsp::effect_from_rack_values(sheet.kind, sheet.values)};
  return ui::canvas(nullptr,
                    [canvas = std::move(canvas)](ui::Bounds bounds, ui::Painter& painter, ui::ViewContext&) {
                      draw_eq_response(canvas, bounds, painter);
                    })
      .id("eq-curve")
      .w_full()
      .h(kEqCanvasHeight)
      .into_any_element();
}

// The extra block above the parameter rows; kinds without one give an empty optional, which render
// passes on to child as it is.
std::optional<ui::AnyElement> kind_block(const EffectSheet& sheet, Self& self, ui::ViewContext& cx) {
  switch (sheet.kind) {
    case RackEffectId::NoiseReduction: return noise_note(sheet.noise_seconds, cx);
    case RackEffectId::MatchLoudness: return loudness_presets(self);
    case RackEffectId::Equalizer: return eq_curve(sheet, cx);
    default: return std::nullopt;
  }
}

// A number is stored in the parameter's own unit and shown multiplied by its scale. With a scale
// of 100 and a range of 0 to 1, a stored 0.25 shows as 25 on a slider from 0 to 100, and moving it
// to 40 hands 0.4 to set_param.
ui::AnyElement slider_row(std::size_t i, const dsp::RackParam& param, float value, Self& self) {
  const auto number = static_cast<std::int64_t>(i);
  ui::components::slider::Slider slider(ui::ElementId("param", number), std::string(param.label()));
  const double scale = param.scale;
  const std::string_view unit = dsp::unit_text(param.unit);
  if (!unit.empty()) slider.unit = std::string(unit);
  slider.value = value * scale;
  slider.min = param.min * scale;
  slider.max = param.max * scale;
  slider.default_value = param.default_value * scale;
  // A scale above 1 shows whole numbers, whatever decimals the table gives.
  slider.decimals = scale > 1 ? 0 : param.decimals;
  // One step is one unit of the last decimal shown: 0 decimals give 1, one gives 0.1, two give
  // 0.01.
  slider.step = std::pow(0.1, slider.decimals);
  // The index and scale are copied into the callback, and the division undoes the scaling above.
  // set_param then fits the result to the parameter's rule.
  slider.on_change = change_field(self.weak_entity(), [i, scale](EffectSheet& s, double shown, ui::App& app) {
    s.set_param(i, static_cast<float>(shown / scale), app);
  });
  return std::move(slider).into_any_element();
}

// Switches are stored as floats like the other parameters: on writes 1, off writes 0, and a stored
// value from 0.5 upwards reads as on.
ui::AnyElement switch_row(std::size_t i, const dsp::RackParam& param, float value, Self& self, ui::ViewContext& cx) {
  auto toggle = change_field(self.weak_entity(), [i](EffectSheet& s, bool on, ui::App& app) {
    s.set_param(i, on ? 1.0f : 0.0f, app);
  });
  return ui::div()
      .flex_row()
      .items_center()
      .justify_between()
      .gap(12)
      .child(body_text(std::string(param.label())))
      .child(ui::kit::switch_control(ui::ElementId("param-switch", static_cast<std::int64_t>(i)), value >= 0.5f,
                                     std::move(toggle), cx)
                 .into_any_element())
      .into_any_element();
}

ui::AnyElement choice_row(std::size_t i, const dsp::RackParam& param, float value, Self& self) {
  ui::components::segmented::SegmentedControl control(ui::ElementId("param-choice", static_cast<std::int64_t>(i)));
  for (const l10n::TextGetter choice : param.choices) control.segments.push_back(text_segment(choice()));
  // The stored float is the index of the choice: 1.6 selects 2. Negative values are raised to 0
  // before the cast, because converting a negative float to an unsigned type is undefined.
  control.selected = static_cast<std::size_t>(std::max(0.0f, std::round(value)));
  control.on_change = change_field(self.weak_entity(), [i](EffectSheet& s, std::size_t k, ui::App& app) {
    s.set_param(i, static_cast<float>(k), app);
  });
  control.full_width = true;
  return ui::div()
      .flex_col()
      .gap(4)
      .child(body_text(std::string(param.label())))
      .child(std::move(control).into_any_element())
      .into_any_element();
}

// The parameter rows shown and, after them, the line that shows the others.
ui::Div parameter_rows(ui::Div body, const EffectSheet& sheet, Self& self, ui::ViewContext& cx) {
  const std::span<const dsp::RackParam> params = dsp::rack_params(sheet.kind);
  std::size_t skipped = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const dsp::RackParam& param = params[i];
    // Hidden parameters are only counted here, for the number in the line below the rows. Their
    // values stay in the sheet and still take part in the effect.
    if (!param.always_shown && !sheet.show_all) {
      ++skipped;
      continue;
    }
    // A value list shorter than the table shows the default, the same value set_param would fill
    // in.
    const float value = i < sheet.values.size() ? sheet.values[i] : param.default_value;
    switch (param.kind) {
      case dsp::RackParamKind::Number: body = std::move(body).child(slider_row(i, param, value, self)); break;
      case dsp::RackParamKind::Switch: body = std::move(body).child(switch_row(i, param, value, self, cx)); break;
      case dsp::RackParamKind::Choice: body = std::move(body).child(choice_row(i, param, value, self)); break;
    }
  }
  // With nothing hidden there is no need for the line that shows more, so the rows are returned as
  // they are.
  if (skipped == 0) return body;
  const std::string more = ui::fill_placeholders(texts().more_settings, {{"n", fmt::format("{}", skipped)}});
  auto show = on_sheet(self, [](EffectSheet& s, ui::App&) { s.show_all_settings(); });
  return std::move(body).child(ui::apply_text_role(ui::div().id("more-settings"), ui::TextRole::CAPTION)
                                   .text_color(ui::theme_colors(cx).primary_text)
                                   .cursor(ui::CursorStyle::PointingHand)
                                   .on_click([show](const ui::ClickEvent&, ui::EventContext& e) {
                                     ui::ViewContext view(e.window(), e.app());
                                     show(view);
                                   })
                                   .child(more)
                                   .into_any_element());
}

Button footer_button(std::string_view id, std::string_view label, ButtonVariant variant, ui::ActivateFn click) {
  return Button(ui::ElementId(id), std::string(label))
      .with_size(ButtonSize::Small)
      .with_variant(variant)
      .with_on_click(std::move(click));
}

ui::components::tooltip::Tip tip(std::string_view title, std::string_view detail) {
  return {.title = std::string(title), .detail = std::string(detail), .shortcut = std::nullopt, .also_called = std::nullopt};
}

// Builds preview, rack and apply for a single file. The three handlers carry copies of the item as
// it was at this draw, so they act on the values shown only if a change to the sheet is followed
// by a new draw.
std::vector<ui::AnyElement> file_buttons(const EffectSheet& sheet, const FileTarget& file, ui::ViewContext& cx,
                                         Self& self) {
  const auto& t = texts();
  // Taken through item(), so the handlers get normalised values rather than the sheet's raw list.
  const dsp::RackItem item = sheet.item();
  const std::shared_ptr<SheetStarter> starter = sheet.editor.lock();
  // Only while the editor still plays the preview does the button offer to stop it.
  const bool stop = sheet.previewing && starter && starter->file_previewing(cx.app());
  auto preview = [sheet = self.weak_entity(), editor = sheet.editor, item, stop](ui::ViewContext& click) {
    // Locked again at the click, because the editor may have gone since the buttons were drawn;
    // the preview then does nothing.
    const std::shared_ptr<SheetStarter> live = editor.lock();
    if (!live) return;
    // The same flag chooses the label, the editor's action and the new state: a button drawn as
    // Preview has stop false, starts playing and sets previewing to true.
    live->toggle_effect_preview(item, stop, click.app());
    (void)sheet.update(click.app(), [stop](EffectSheet& s, Self& c) {
      s.set_previewing(!stop);
      c.notify();
    });
  };
  // The origin goes along so that the editor can decide between replacing and appending. The sheet
  // closes even when the editor can no longer be reached.
  auto put = [editor = sheet.editor, item, origin = file.origin](ui::ViewContext& click) {
    if (const std::shared_ptr<SheetStarter> live = editor.lock()) live->put_rack_item(item, origin, click.app());
    ui::kit::close_top_sheet(click.window());
  };
  auto apply = [editor = sheet.editor, item](ui::ViewContext& click) {
    close_and_finish(click.window(), click.app(), editor, [item](SheetStarter& s, ui::Window& w, ui::App& a) {
      s.apply_effect_item(item, w, a);
    });
  };
  std::vector<ui::AnyElement> buttons;
  buttons.push_back(footer_button("effect-preview", stop ? t.stop_preview : t.preview, ButtonVariant::Secondary,
                                  std::move(preview))
                        .with_tip(tip(t.preview, t.preview_hint))
                        .into_any_element());
  // The label depends on whether the sheet came from a rack item, while the tip is the same in
  // both cases.
  buttons.push_back(footer_button("effect-rack", file.origin ? t.update_rack : t.add_to_rack,
                                  ButtonVariant::Secondary, std::move(put))
                        .with_tip(tip(t.add_to_rack, t.add_to_rack_hint))
                        .into_any_element());
  buttons.push_back(footer_button("effect-apply", t.apply, ButtonVariant::Primary, std::move(apply)).into_any_element());
  return buttons;
}

// Changes to an insert are already in the session when these buttons are used, so Done has nothing
// to hand over and just closes the sheet. Remove passes the kind along, which lets the editor
// check that the insert is still the same sort of effect.
std::vector<ui::AnyElement> insert_buttons(const EffectSheet& sheet, const InsertTarget& insert) {
  const auto& t = texts();
  auto remove = [editor = sheet.editor, insert, kind = sheet.kind](ui::ViewContext& click) {
    close_and_finish(click.window(), click.app(), editor, [insert, kind](SheetStarter& s, ui::Window& w, ui::App& a) {
      s.remove_track_insert(insert.track_id, insert.insert_index, kind, w, a);
    });
  };
  auto done = [](ui::ViewContext& click) { ui::kit::close_top_sheet(click.window()); };
  std::vector<ui::AnyElement> buttons;
  buttons.push_back(footer_button("effect-remove", t.remove, ButtonVariant::Danger, std::move(remove)).into_any_element());
  buttons.push_back(footer_button("effect-done", t.done, ButtonVariant::Primary, std::move(done)).into_any_element());
  return buttons;
}

// Reset stands at the start of the row for both modes, and the buttons of the sheet's own mode
// follow it.
ui::Div footer(const EffectSheet& sheet, ui::ViewContext& cx, Self& self) {
  std::vector<ui::AnyElement> buttons;
  buttons.push_back(footer_button("effect-reset", texts().reset, ButtonVariant::Ghost,
                                  on_sheet(self, [](EffectSheet& s, ui::App& app) { s.reset(app); }))
                        .into_any_element());
  // An empty element that takes the free width and so pushes the following buttons to the far end.
  buttons.push_back(ui::div().flex_1().into_any_element());
  // The visitor picks the buttons by the type of target. The test is made at compile time because
  // the two functions take different target types, and an ordinary if would have to compile both
  // calls for both types.
  std::vector<ui::AnyElement> own = std::visit(
      [&](const auto& target) {
        if constexpr (std::is_same_v<std::decay_t<decltype(target)>, FileTarget>) {
          return file_buttons(sheet, target, cx, self);
        } else {
          return insert_buttons(sheet, target);
        }
      },
      sheet.target);
  for (ui::AnyElement& button : own) buttons.push_back(std::move(button));
  // Long labels (German, say) take the buttons onto a second line rather than past the sheet.
  return sheet_layout(std::move(buttons)).flex_wrap();
}

}  // namespace

// Builds the sheet from top to bottom: the other name of the effect, for a file what it will apply
// to, the kind's own block, then the parameter rows. The rows are added to the body started here,
// so their place below the block depends on parameter_rows being called last.
ui::AnyElement EffectSheet::render(ui::ViewContext& cx, Self& self) {
  const auto& t = texts();
  // The effect's texts are found by the kind's index, so the text table has to keep the same order
  // as the kinds.
  const auto& kind_texts = t.effects[dsp::index_of(kind)];
  ui::Div body = sheet_controls()
                     .gap(kGap)
                     .child(caption(ui::fill_placeholders(t.also_called,
                                                          {{"term", std::string(kind_texts[l10n::effect_technical_name])}}),
                                    cx));
  // An insert works on its track and has no selection to mention, so the line appears for a file
  // alone.
  if (file_mode()) {
    body = std::move(body).child(caption(std::string(has_selection ? t.applies_to_selection : t.applies_to_whole_file), cx));
  }
  body = std::move(body).child(kind_block(*this, self, cx));
  return sheet_body(sheet_header(kind_texts[l10n::effect_label])
                        .child(body_text(std::string(kind_texts[l10n::effect_description]))),
                    parameter_rows(std::move(body), *this, self, cx), footer(*this, cx, self), cx);
}

}  // namespace sound_app::editor::sheets
