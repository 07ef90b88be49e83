#pragma once

// What every effect processor shares: the settings of its effect, which
// set_param changes only through the session model's parameter table (so it
// clamps, rounds and ignores NaN exactly as that table says), and no latency
// unless the kind adds one.

#include <cstddef>
#include <cstdint>

#include "dsp/effects/effect_processor.h"
#include "session/effect.h"

namespace sound_app::dsp {

// The base of a processor that serves several kinds and reads its settings as
// an effect.
class SettingsProcessor : public EffectProcessor {
 public:
  explicit SettingsProcessor(const session::Effect& settings) : effect_(settings) {}

  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) final {
    if (!effect_.set_param(index, value)) {
      return false;
    }
    settings_changed();
    return true;
  }

 protected:
  const session::Effect& effect() const { return effect_; }
  // Runs on the caller's thread after set_param stored a value, so it never
  // allocates, locks or logs either: kinds that derive state from their
  // settings bring it up to date here.
  virtual void settings_changed() {}

 private:
  session::Effect effect_;
};

// The base of a processor of one kind, which reads its settings as the kind's
// record.
template <session::EffectRecord Record>
class KindProcessor : public SettingsProcessor {
 public:
  explicit KindProcessor(const Record& settings) : SettingsProcessor(settings) {}

 protected:
  const Record& settings() const { return *effect().template get_if<Record>(); }
};

}  // namespace sound_app::dsp
