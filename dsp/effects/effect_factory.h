#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dsp/effects/effect_processor.h"
#include "session/effect.h"

namespace sound_app::dsp {

// The effect with every parameter brought into its kind's range by the session
// model's parameter table: a non-finite float takes the kind's default, any other
// float and every count is clamped (counts rounded half away from zero), switches
// and choices stay as stored.
session::Effect sanitized_effect(const session::Effect& effect);

// A processor for the effect's kind, built from its sanitised settings. A rate of 0
// counts as 1 and the channel count is clamped to 1..8; kinds with per-channel
// lines or a stretcher size them for that count. Never fails.
std::unique_ptr<EffectProcessor> build_effect_processor(const session::Effect& effect,
                                                        std::uint32_t sample_rate,
                                                        std::size_t channels);

}  // namespace sound_app::dsp
