#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/kind_processor.h"
#include "session/effect.h"

namespace sound_app::dsp {

inline constexpr std::size_t kMaxFilterSections = 20;

// The sections a filter design asks for, in cascade order.
struct FilterSections {
  std::array<BiquadCoefficients, kMaxFilterSections> sections{};
  std::size_t count = 0;
};

// The cascade of a remove_dc, equalizer, graphic_eq, filter or hum_removal design
// at a sample rate (any other kind designs no section). Also draws the effect
// sheet's response curve. Allocates nothing.
FilterSections design_filter_sections(const session::Effect& design, double rate);

// How many sections a bank of the kind holds (remove_dc 1, equalizer 7,
// graphic_eq 10, filter 2, hum_removal 20; 0 for the other kinds).
std::size_t filter_bank_capacity(session::EffectKind kind);

// The five biquad-cascade kinds. Coefficients change at once on set_param and the
// filter memories carry on, so a change needs no reset.
class FilterBankProcessor final : public SettingsProcessor {
 public:
  // `design` is one of the five kinds with sanitised settings.
  FilterBankProcessor(const session::Effect& design, float rate);

  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

  std::size_t active_sections() const { return active_; }
  std::span<const BiquadSection> sections() const { return sections_; }

 private:
  // Designs the sections anew.
  void settings_changed() override;

  float rate_;
  std::vector<BiquadSection> sections_;
  std::size_t active_ = 0;
};

}  // namespace sound_app::dsp
