#include "dsp/effects/filter_bank_processor.h"

#include <algorithm>
#include <variant>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

using session::EffectKind;

class SectionList {
 public:
  explicit SectionList(double rate) : rate_(rate) {}

  void add(BiquadCoefficients section) {
    if (list_.count < kMaxFilterSections) {
      list_.sections[list_.count++] = section;
    }
  }
  SectionAngle angle(double frequency_hz) const { return section_angle(frequency_hz, rate_); }
  double rate() const { return rate_; }
  FilterSections result() const { return list_; }

 private:
  double rate_;
  FilterSections list_;
};

void design(const session::RemoveDc& d, SectionList& out) {
  const auto angle = out.angle(clamp_low_high(static_cast<double>(d.cutoff_hz), 1.0, 40.0));
  out.add(high_pass_section(angle, alpha_from_divisor(angle, kButterworthAlphaDivisor)));
}

void design(const session::Equalizer& d, SectionList& out) {
  if (d.high_pass) {
    const auto angle = out.angle(d.high_pass_hz);
    out.add(high_pass_section(angle, alpha_from_divisor(angle, kButterworthAlphaDivisor)));
  }
  out.add(low_shelf_section(out.angle(d.low_shelf_hz), d.low_shelf_db));
  const struct {
    float hz, db, q;
  } bands[] = {{d.band1_hz, d.band1_db, d.band1_q},
               {d.band2_hz, d.band2_db, d.band2_q},
               {d.band3_hz, d.band3_db, d.band3_q}};
  for (const auto& band : bands) {
    const auto angle = out.angle(band.hz);
    out.add(peaking_section(angle, alpha_from_q(angle, band.q), band.db));
  }
  out.add(high_shelf_section(out.angle(d.high_shelf_hz), d.high_shelf_db));
  if (d.low_pass) {
    const auto angle = out.angle(d.low_pass_hz);
    out.add(low_pass_section(angle, alpha_from_divisor(angle, kButterworthAlphaDivisor)));
  }
}

void design(const session::GraphicEq& d, SectionList& out) {
  const float gains[] = {d.b31, d.b63, d.b125, d.b250, d.b500,
                         d.b1k, d.b2k, d.b4k,  d.b8k,  d.b16k};
  double centre = 31.25;
  for (const float gain : gains) {
    if (centre < 0.45 * out.rate()) {
      const auto angle = out.angle(centre);
      out.add(peaking_section(angle, alpha_from_divisor(angle, kGraphicBandAlphaDivisor), gain));
    }
    centre *= 2.0;
  }
}

void design(const session::Filter& d, SectionList& out) {
  const auto angle = out.angle(d.freq_hz);
  const double alpha = alpha_from_q(angle, d.q);
  BiquadCoefficients section;
  switch (d.kind) {
    case session::FilterKind::LowPass:
      section = low_pass_section(angle, alpha);
      break;
    case session::FilterKind::HighPass:
      section = high_pass_section(angle, alpha);
      break;
    case session::FilterKind::BandPass:
      section = band_pass_section(angle, alpha);
      break;
    case session::FilterKind::Notch:
      section = notch_section(angle, alpha);
      break;
  }
  out.add(section);
  if (d.steep) {
    out.add(section);
  }
}

void design(const session::HumRemoval& d, SectionList& out) {
  const double fundamental = d.mains_hz < 55.0F ? 50.0 : 60.0;
  const std::uint32_t harmonics =
      std::clamp<std::uint32_t>(d.harmonics, 1, static_cast<std::uint32_t>(kMaxFilterSections));
  const double q = clamp_low_high(static_cast<double>(d.q), 1.0, 200.0);
  for (std::uint32_t k = 1; k <= harmonics; ++k) {
    const double frequency = k * fundamental;
    if (frequency < 0.45 * out.rate()) {
      const auto angle = out.angle(frequency);
      out.add(notch_section(angle, alpha_from_q(angle, q)));
    }
  }
}

template <typename Record>
void design(const Record&, SectionList&) {}

}  // namespace

FilterSections design_filter_sections(const session::Effect& design_settings, double rate) {
  SectionList list(rate);
  std::visit([&](const auto& record) { design(record, list); }, design_settings.settings());
  return list.result();
}

std::size_t filter_bank_capacity(session::EffectKind kind) {
  switch (kind) {
    case EffectKind::RemoveDc:
      return 1;
    case EffectKind::Equalizer:
      return 7;
    case EffectKind::GraphicEq:
      return 10;
    case EffectKind::Filter:
      return 2;
    case EffectKind::HumRemoval:
      return 20;
    default:
      return 0;
  }
}

FilterBankProcessor::FilterBankProcessor(const session::Effect& design, float rate)
    : SettingsProcessor(design), rate_(rate), sections_(filter_bank_capacity(design.kind())) {
  settings_changed();
}

void FilterBankProcessor::settings_changed() {
  const FilterSections designed = design_filter_sections(effect(), static_cast<double>(rate_));
  active_ = std::min(designed.count, sections_.size());
  for (std::size_t s = 0; s < active_; ++s) {
    sections_[s].coefficients = designed.sections[s];
  }
}

void FilterBankProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const std::size_t count = std::min(channels.size(), kMaxEffectChannels);
  for (std::size_t c = 0; c < count; ++c) {
    float* samples = channels[c];
    for (std::size_t s = 0; s < active_; ++s) {
      const BiquadCoefficients k = sections_[s].coefficients;
      BiquadState state = sections_[s].states[c];
      for (std::size_t i = start; i < end; ++i) {
        samples[i] = static_cast<float>(state.step(k, static_cast<double>(samples[i])));
      }
      sections_[s].states[c] = state;
    }
  }
}

void FilterBankProcessor::reset() {
  for (auto& section : sections_) {
    section.states = {};
  }
}

}  // namespace sound_app::dsp
