/*
 * Changes the effect sheet's values and packs them for the rack. Reset and the loudness preset
 * both go through set_param, so a value is fitted by its parameter's rule whichever way it
 * arrives. For an insert every such call also sends the complete effect to the editor; for a file
 * the values stay here until item() is asked for.
 */
#include "editor/sheets/effect_sheet.h"

#include <cmath>
#include <span>
#include <utility>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"

namespace sound_app::editor::sheets {

void EffectSheet::set_param(std::size_t index, float value, ui::App& app) {
  const std::span<const dsp::RackParam> params = dsp::rack_params(kind);
  if (index >= params.size()) return;
  // A value list shorter than the parameter table is filled up with defaults first, so the write
  // below is in range. With 3 values and 5 parameters, entries 3 and 4 are added.
  if (values.size() < params.size()) {
    for (std::size_t i = values.size(); i < params.size(); ++i) values.push_back(params[i].default_value);
  }
  values[index] = dsp::apply_value_rule(params[index], value);
  const auto* insert = std::get_if<InsertTarget>(&target);
  if (!insert) return;
  std::optional<session::Effect> effect = dsp::effect_from_rack_values(kind, values);
  const std::shared_ptr<SheetStarter> starter = editor.lock();
  // Without an effect or a living editor the new value still stays in the sheet.
  if (!effect || !starter) return;
  starter->update_track_insert({.track_id = insert->track_id,
                                .insert_index = insert->insert_index,
                                .effect = std::move(*effect),
                                .values = values,
                                .kind = kind},
                               app);
}

void EffectSheet::reset(ui::App& app) {
  const std::vector<float> defaults = dsp::effect_param_specs(kind);
  for (std::size_t i = 0; i < defaults.size(); ++i) set_param(i, defaults[i], app);
}

void EffectSheet::apply_loudness_preset(float lufs, float peak_db, ui::App& app) {
  if (kind != dsp::RackEffectId::MatchLoudness) return;
  // On an insert these two calls send two updates, loudness first.
  set_param(0, lufs, app);
  set_param(1, peak_db, app);
}

dsp::RackItem EffectSheet::item() const {
  dsp::RackItem made{.fx = kind, .values = values, .on = true};
  made.normalize();
  return made;
}

}  // namespace sound_app::editor::sheets
