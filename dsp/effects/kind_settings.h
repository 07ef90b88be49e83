#pragma once

#include <cstdint>

#include "session/effect.h"

namespace sound_app::dsp {

// The settings record of one effect kind as a processor holds it. Changes go
// through the session model's parameter table, so set_param clamps, rounds and
// ignores NaN exactly as that table says.
template <session::EffectRecord Record>
class KindSettings {
 public:
  explicit KindSettings(const Record& record) : effect_(record) {}

  const Record& get() const { return *effect_.get_if<Record>(); }
  const Record* operator->() const { return &get(); }

  bool set(std::uint32_t index, float value) { return effect_.set_param(index, value); }

 private:
  session::Effect effect_;
};

}  // namespace sound_app::dsp
