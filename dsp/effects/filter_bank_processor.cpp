/*
 * Designs cascades of second-order filters and runs audio through them. A settings record selects
 * a design overload, which appends its sections to a SectionList; settings_changed then copies the
 * resulting coefficients into the bank's own sections and leaves their memories alone. process
 * sends channels through run_cascade two at a time, with an odd last one on its own. The bank is
 * sized once, in the constructor, so later redesigns reuse the same storage.
 */
#include "dsp/effects/filter_bank_processor.h"

#include <algorithm>
#include <array>
#include <variant>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {
namespace {

using session::EffectKind;

// Collects sections in the order they will run, all designed for one sample rate. Sections past
// kMaxFilterSections are dropped silently.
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

// The order is high-pass, low shelf, three peaks, high shelf, low-pass. A band at 0 dB still takes
// its slot, so the count depends on the two switches alone: 5 with both off, 7 with both on.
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
  // Doubling from 31.25 Hz reaches 16000 Hz at the tenth band.
  double centre = 31.25;
  for (const float gain : gains) {
    // Skips centres too close to half the sample rate. At 22050 Hz the limit is 9922.5 Hz, so 8
    // kHz stays and 16 kHz goes, leaving 9 sections. As the centres rise, only top bands can drop
    // out and the others keep their slots.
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
  // The same section twice multiplies the response by itself, so the attenuation in dB doubles at
  // every frequency: 3 dB becomes 6 dB.
  if (d.steep) {
    out.add(section);
  }
}

void design(const session::HumRemoval& d, SectionList& out) {
  // Snaps to one of the two mains frequencies: 54 gives 50 Hz, 55 gives 60 Hz.
  const double fundamental = d.mains_hz < 55.0F ? 50.0 : 60.0;
  const std::uint32_t harmonics =
      std::clamp<std::uint32_t>(d.harmonics, 1, static_cast<std::uint32_t>(kMaxFilterSections));
  const double q = clamp_low_high(static_cast<double>(d.q), 1.0, 200.0);
  // One notch per multiple of the fundamental, all with the same q, so the higher ones are wider
  // in hertz: with q 25, about 2 Hz at 50 Hz and 20 Hz at 500 Hz.
  for (std::uint32_t k = 1; k <= harmonics; ++k) {
    const double frequency = k * fundamental;
    if (frequency < 0.45 * out.rate()) {
      const auto angle = out.angle(frequency);
      out.add(notch_section(angle, alpha_from_q(angle, q)));
    }
  }
}

// Lets the visit compile for the kinds that are not filter banks; their list stays empty.
template <typename Record>
void design(const Record&, SectionList&) {}

// The samples of one channel, one at a time.
struct OneChannel {
  using Value = double;

  float* samples;
  std::size_t channel;

  Value load(std::size_t i) const { return samples[i]; }
  void store(std::size_t i, Value value) const { samples[i] = static_cast<float>(value); }
  // Narrows to float and widens again, so that a section receives what it would have read back
  // from a float buffer.
  static Value to_sample_precision(Value value) { return static_cast<float>(value); }
  static Value splat(double value) { return value; }
  std::array<Value, 2> memories(const BiquadSection& section) const {
    return {section.states[channel].z1, section.states[channel].z2};
  }
  void keep(BiquadSection& section, Value z1, Value z2) const { section.states[channel] = {z1, z2}; }
};

// The samples of two channels side by side in one vector register: each lane
// goes through exactly the operations of OneChannel.
struct ChannelPair {
  using Value = double __attribute__((vector_size(16)));
  using Samples = float __attribute__((vector_size(8)));

  float* left;
  float* right;
  std::size_t channel;  // the left one's

  Value load(std::size_t i) const { return Value{left[i], right[i]}; }
  void store(std::size_t i, Value value) const {
    left[i] = static_cast<float>(value[0]);
    right[i] = static_cast<float>(value[1]);
  }
  static Value to_sample_precision(Value value) {
    return __builtin_convertvector(__builtin_convertvector(value, Samples), Value);
  }
  static Value splat(double value) { return Value{value, value}; }
  // Touches the states of `channel` and `channel + 1`, so both must lie below kMaxEffectChannels;
  // the loop condition in process sees to that.
  void keep(BiquadSection& section, Value z1, Value z2) const {
    section.states[channel] = {z1[0], z2[0]};
    section.states[channel + 1] = {z1[1], z2[1]};
  }
  std::array<Value, 2> memories(const BiquadSection& section) const {
    const BiquadState& l = section.states[channel];
    const BiquadState& r = section.states[channel + 1];
    return {Value{l.z1, r.z1}, Value{l.z2, r.z2}};
  }
};

// Runs samples [start, end) through the cascade, each section's output
// rounded to a sample before the next section takes it, as BiquadState::step
// one section after the other would. Taking every section per sample, rather
// than every sample per section, leaves the sections' recurrences
// independent of one another within a sample's work, so they overlap.
template <typename Lanes>
void run_cascade(const Lanes& lanes, std::span<BiquadSection> sections, std::size_t start, std::size_t end) {
  using Value = typename Lanes::Value;
  struct Section {
    Value b0, b1, b2, a1, a2, z1, z2;
  };
  // Left uninitialised: only the first sections.size() entries are filled and read. That size must
  // not exceed kMaxFilterSections, which holds because active_ is bounded by the design's count.
  std::array<Section, kMaxFilterSections> cascade;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const BiquadCoefficients& k = sections[s].coefficients;
    const auto [z1, z2] = lanes.memories(sections[s]);
    cascade[s] = {Lanes::splat(k.b0), Lanes::splat(k.b1), Lanes::splat(k.b2), Lanes::splat(k.a1),
                  Lanes::splat(k.a2), z1, z2};
  }
  const std::size_t count = sections.size();
  for (std::size_t i = start; i < end; ++i) {
    Value x = lanes.load(i);
    for (std::size_t s = 0; s < count; ++s) {
      Section& section = cascade[s];
      const Value y = section.b0 * x + section.z1;
      // z1 must be updated before z2, since it needs the z2 left by the previous sample. With b0 =
      // b1 = 0.5 and the rest 0, inputs 1, 0 give y = 0.5 and z1 = 0.5, then y = 0.5 and z1 = 0.
      // The feedback uses the unrounded y; only the value handed on is rounded.
      section.z1 = section.b1 * x - section.a1 * y + section.z2;
      section.z2 = section.b2 * x - section.a2 * y;
      x = Lanes::to_sample_precision(y);
    }
    // With no sections, x is still the loaded sample and goes back unchanged.
    lanes.store(i, x);
  }
  // Hands the memories back to the bank, so the next call continues where this one stopped and
  // splitting a range does not alter the output.
  for (std::size_t s = 0; s < count; ++s) {
    lanes.keep(sections[s], cascade[s].z1, cascade[s].z2);
  }
}

}  // namespace

FilterSections design_filter_sections(const session::Effect& design_settings, double rate) {
  SectionList list(rate);
  std::visit([&](const auto& record) { design(record, list); }, design_settings.settings());
  return list.result();
}

// Each figure has to cover the largest design of its kind, because the bank never grows and
// settings_changed cuts off what does not fit. The equalizer's 7 is 1 + 1 + 3 + 1 + 1.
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
  // Must follow the sizing of sections_, whose size limits active_.
  settings_changed();
}

void FilterBankProcessor::settings_changed() {
  const FilterSections designed = design_filter_sections(effect(), static_cast<double>(rate_));
  // Slots from active_ onwards stay in the vector but are not run, as when an equalizer goes from
  // 7 sections to 5.
  active_ = std::min(designed.count, sections_.size());
  for (std::size_t s = 0; s < active_; ++s) {
    sections_[s].coefficients = designed.sections[s];
  }
}

void FilterBankProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const std::size_t count = std::min(channels.size(), kMaxEffectChannels);
  const std::span<BiquadSection> active = std::span(sections_).first(active_);
  std::size_t c = 0;
  // Five channels run as pairs 0-1 and 2-3, then channel 4 alone below.
  for (; c + 2 <= count; c += 2) {
    run_cascade(ChannelPair{channels[c], channels[c + 1], c}, active, start, end);
  }
  if (c < count) {
    run_cascade(OneChannel{channels[c], c}, active, start, end);
  }
}

void FilterBankProcessor::reset() {
  // Covers idle slots as well as active ones, so a slot brought into use later starts from zero.
  // Coefficients stay.
  for (auto& section : sections_) {
    section.states = {};
  }
}

}  // namespace sound_app::dsp
