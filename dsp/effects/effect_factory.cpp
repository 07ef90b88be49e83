/*
 * Turns a stored effect description into a running processor. build_effect_processor first makes a
 * copy with its parameters forced into range, then bundles that copy with a bounded rate and
 * channel count, and visits the settings variant so that the record's type selects a make
 * overload. Records without an overload of their own fall to the template at the end, which hands
 * over the whole effect instead of the record.
 */
#include "dsp/effects/effect_factory.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "dsp/effects/basic_processors.h"
#include "dsp/effects/biquad.h"
#include "dsp/effects/delay_processors.h"
#include "dsp/effects/dynamics_processors.h"
#include "dsp/effects/filter_bank_processor.h"
#include "dsp/effects/pitch_shift_processor.h"

namespace sound_app::dsp {
namespace {

using session::ParamType;

// `effect` refers to the sanitised copy local to build_effect_processor, so a context is valid
// only during that call and a processor must not keep the reference.
struct BuildContext {
  const session::Effect& effect;
  float rate;
  std::size_t channels;
};

std::unique_ptr<EffectProcessor> make(const session::Gain& s, const BuildContext&) {
  return std::make_unique<GainProcessor>(s);
}
std::unique_ptr<EffectProcessor> make(const session::Invert& s, const BuildContext&) {
  return std::make_unique<InvertProcessor>(s);
}
std::unique_ptr<EffectProcessor> make(const session::Compressor& s, const BuildContext& b) {
  return std::make_unique<CompressorProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Limiter& s, const BuildContext& b) {
  return std::make_unique<LimiterProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Gate& s, const BuildContext& b) {
  return std::make_unique<GateProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::DeEsser& s, const BuildContext& b) {
  return std::make_unique<DeEsserProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Leveler& s, const BuildContext& b) {
  return std::make_unique<LevelerProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Reverb& s, const BuildContext& b) {
  return std::make_unique<ReverbProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Echo& s, const BuildContext& b) {
  return std::make_unique<EchoProcessor>(s, b.rate, b.channels);
}
std::unique_ptr<EffectProcessor> make(const session::Chorus& s, const BuildContext& b) {
  return std::make_unique<ModulatedDelayProcessor>(s, b.rate, b.channels);
}
// Chorus and flanger build the same class; only the record type passed to the constructor tells
// them apart here.
std::unique_ptr<EffectProcessor> make(const session::Flanger& s, const BuildContext& b) {
  return std::make_unique<ModulatedDelayProcessor>(s, b.rate, b.channels);
}
std::unique_ptr<EffectProcessor> make(const session::Phaser& s, const BuildContext& b) {
  return std::make_unique<PhaserProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::Distortion& s, const BuildContext& b) {
  return std::make_unique<DistortionProcessor>(s, b.rate);
}
std::unique_ptr<EffectProcessor> make(const session::ChannelMixer& s, const BuildContext&) {
  return std::make_unique<ChannelMixerProcessor>(s);
}
std::unique_ptr<EffectProcessor> make(const session::PitchShift& s, const BuildContext& b) {
  return std::make_unique<PitchShiftProcessor>(s, b.rate, b.channels);
}
// remove_dc, equalizer, graphic_eq, filter and hum_removal share the filter bank.
template <typename Record>
std::unique_ptr<EffectProcessor> make(const Record&, const BuildContext& b) {
  // A plain overload beats this template, so it takes just the records not named above. A new kind
  // without its own make would still compile and land here, where filter_bank_capacity gives 0 and
  // the bank passes audio through unchanged.
  return std::make_unique<FilterBankProcessor>(b.effect, b.rate);
}

}  // namespace

// Reads from the original and writes into a full copy, so whatever the loop skips is carried over
// as stored. The dereferences rely on param() yielding a value for every index in the kind's own
// table.
session::Effect sanitized_effect(const session::Effect& effect) {
  session::Effect result = effect;
  const auto params = session::Effect::params(effect.kind());
  const session::Effect defaults = session::Effect::with_defaults(effect.kind());
  for (std::size_t index = 0; index < params.size(); ++index) {
    const session::ParamInfo& info = params[index];
    if (info.type == ParamType::Switch) {
      continue;
    }
    const float value = *effect.param(index);
    // Choices are stored valid; setting them again only guards the processors'
    // dispatch against a value outside the enumeration.
    const bool use_default = info.type == ParamType::Float && !std::isfinite(value);
    // An infinity takes the default too, not the nearer end of the range.
    result.set_param(index, use_default ? *defaults.param(index) : value);
  }
  return result;
}

std::unique_ptr<EffectProcessor> build_effect_processor(const session::Effect& effect,
                                                        std::uint32_t sample_rate,
                                                        std::size_t channels) {
  const session::Effect sanitized = sanitized_effect(effect);
  // The rate is kept above zero because code such as smoothing_coefficient divides by it.
  const BuildContext context{
      .effect = sanitized,
      .rate = static_cast<float>(std::max<std::uint32_t>(sample_rate, 1)),
      .channels = std::clamp<std::size_t>(channels, 1, kMaxEffectChannels),
  };
  // The record and context.effect both point into `sanitized`, which outlives the visit.
  return std::visit([&](const auto& record) { return make(record, context); },
                    sanitized.settings());
}

}  // namespace sound_app::dsp
