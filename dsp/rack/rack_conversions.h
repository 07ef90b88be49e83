#pragma once

// Rack items to processing steps and back: the effect dialog, the track rack, the
// presets, batch processing and Fix my recording all go through these.

#include <optional>
#include <span>
#include <vector>

#include "dsp/rack/rack_item.h"

namespace sound_app::dsp {

// The Effect of a real-time identifier: its starting record with each given value
// (through the value rule) written into the field of the same key. None for the
// offline identifiers. Values past the parameter count are ignored.
std::optional<session::Effect> effect_from_rack_values(RackEffectId id,
                                                       std::span<const float> values);

// The rack item that describes an Effect: its identifier and one value per descriptor,
// switched on.
RackItem effect_param_values(const session::Effect& effect);

// The steps of the items that are on, in rack order.
std::vector<RackStep> effects_from_rack(std::span<const RackItem> items);

// The normalised, switched-on rack items of a list of steps; steps without a rack form
// (shortening silences) are skipped.
std::vector<RackItem> build_preset_rack(std::span<const RackStep> steps);

}  // namespace sound_app::dsp
