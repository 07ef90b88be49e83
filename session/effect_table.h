/*
 * Describes at compile time the parameters of each effect record, so that generic code can handle
 * a record without naming its members. The helpers number, gain24, count, flag and choice each
 * build a Slot, which pairs a key, a type and a range with a pointer to member, and a Kind
 * specialisation gathers a record's slots under its tag. A kind number leads through RecordOf to
 * the record type, and from there through Kind to the slots, whose member pointers are then
 * applied to a record object. Nothing here checks or clamps a value; the ranges are only data.
 */
#pragma once

// The one descriptor table of the effect kinds: for each record its tag and, per
// parameter in number order, the key, the member that holds it and its range.
// The writer, the reader, parameter access and the range check all walk it.

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "session/effect.h"

namespace sound_app::session::effect_table {

// A pointer-to-member type is valid even for a record that has no member of that type, so one list
// of alternatives serves every record. A parameter of another enumeration needs its alternative
// added here, or choice cannot build its slot.
template <class R>
using Member =
    std::variant<float R::*, bool R::*, std::uint32_t R::*, FilterKind R::*, MixerMode R::*>;

// The slots of one record share this type whatever their members hold, which lets std::array
// deduce its element type and its length from the list in a Kind.
template <class R>
struct Slot {
  ParamInfo info;
  Member<R> member;
};

// R is deduced from the member pointer and only a float member matches, so passing a bool or
// integer field here does not compile.
template <class R>
constexpr Slot<R> number(std::string_view key, float R::*member, float min, float max) {
  return {{key, ParamType::Float, {min, max}}, member};
}

// A band gain or shelf gain of at most 24 dB either way.
template <class R>
constexpr Slot<R> gain24(std::string_view key, float R::*member) {
  return number(key, member, -24.0f, 24.0f);
}

// The bounds are floats although the member is an unsigned integer, because ParamInfo has one form
// of range for all types; small whole numbers such as 1 and 20 are exact in a float.
template <class R>
constexpr Slot<R> count(std::string_view key, std::uint32_t R::*member, float min, float max) {
  return {{key, ParamType::Count, {min, max}}, member};
}

template <class R>
constexpr Slot<R> flag(std::string_view key, bool R::*member) {
  return {{key, ParamType::Switch, {0.0f, 1.0f}}, member};
}

// The upper bound follows the name table: with four names enum_count gives 4 and the range is 0 to
// 3, which fits values numbered from 0 without gaps. Adding a name widens the range by itself. The
// table must have at least one name, since 0 - 1 would wrap round in std::size_t.
template <class R, class E>
constexpr Slot<R> choice(std::string_view key, E R::*member) {
  return {{key, ParamType::Choice, {0.0f, static_cast<float>(enum_count<E>() - 1)}}, member};
}

// Declared but not defined, so using a record that has no specialisation stops the build. The
// order of the specialisations below does not matter to RecordOf, which counts the alternatives of
// EffectSettings.
template <class R>
struct Kind;

template <>
struct Kind<Gain> {
  static constexpr std::string_view tag = "gain";
  // The range is lopsided, 96 dB down but only 24 dB up, so gain24 does not fit here.
  static constexpr std::array slots{number("db", &Gain::db, -96.0f, 24.0f)};
};

template <>
struct Kind<Invert> {
  static constexpr std::string_view tag = "invert";
  static constexpr std::array slots{flag("on", &Invert::on)};
};

template <>
struct Kind<RemoveDc> {
  static constexpr std::string_view tag = "remove_dc";
  static constexpr std::array slots{number("cutoff_hz", &RemoveDc::cutoff_hz, 1.0f, 40.0f)};
};

template <>
struct Kind<Equalizer> {
  using E = Equalizer;
  static constexpr std::string_view tag = "equalizer";
  // A slot's index is its place in this list: high_pass is 0, band1_hz is 4 and low_pass_hz is 16.
  // Inserting a line in the middle shifts the index of each later parameter, while its key stays
  // the same.
  static constexpr std::array slots{
      flag("high_pass", &E::high_pass),
      number("high_pass_hz", &E::high_pass_hz, 10.0f, 2000.0f),
      number("low_shelf_hz", &E::low_shelf_hz, 20.0f, 2000.0f),
      gain24("low_shelf_db", &E::low_shelf_db),
      number("band1_hz", &E::band1_hz, 20.0f, 20000.0f),
      gain24("band1_db", &E::band1_db),
      number("band1_q", &E::band1_q, 0.1f, 30.0f),
      number("band2_hz", &E::band2_hz, 20.0f, 20000.0f),
      gain24("band2_db", &E::band2_db),
      number("band2_q", &E::band2_q, 0.1f, 30.0f),
      number("band3_hz", &E::band3_hz, 20.0f, 20000.0f),
      gain24("band3_db", &E::band3_db),
      number("band3_q", &E::band3_q, 0.1f, 30.0f),
      number("high_shelf_hz", &E::high_shelf_hz, 500.0f, 20000.0f),
      gain24("high_shelf_db", &E::high_shelf_db),
      flag("low_pass", &E::low_pass),
      number("low_pass_hz", &E::low_pass_hz, 200.0f, 24000.0f),
  };
};

template <>
struct Kind<GraphicEq> {
  using G = GraphicEq;
  static constexpr std::string_view tag = "graphic_eq";
  // The bands have no frequency slots; ten gains with the same range are all this record exposes.
  static constexpr std::array slots{
      gain24("b31", &G::b31),   gain24("b63", &G::b63),   gain24("b125", &G::b125),
      gain24("b250", &G::b250), gain24("b500", &G::b500), gain24("b1k", &G::b1k),
      gain24("b2k", &G::b2k),   gain24("b4k", &G::b4k),   gain24("b8k", &G::b8k),
      gain24("b16k", &G::b16k),
  };
};

template <>
struct Kind<Filter> {
  static constexpr std::string_view tag = "filter";
  // The frequency range is fixed and takes no account of a sample rate: 24000 Hz is half of 48000
  // but more than half of 44100.
  static constexpr std::array slots{
      choice("kind", &Filter::kind),
      number("freq_hz", &Filter::freq_hz, 10.0f, 24000.0f),
      number("q", &Filter::q, 0.1f, 30.0f),
      flag("steep", &Filter::steep),
  };
};

template <>
struct Kind<Compressor> {
  using C = Compressor;
  static constexpr std::string_view tag = "compressor";
  static constexpr std::array slots{
      number("threshold_db", &C::threshold_db, -80.0f, 0.0f),
      number("ratio", &C::ratio, 1.0f, 50.0f),
      number("attack_ms", &C::attack_ms, 0.1f, 500.0f),
      number("release_ms", &C::release_ms, 1.0f, 5000.0f),
      number("knee_db", &C::knee_db, 0.0f, 24.0f),
      gain24("makeup_db", &C::makeup_db),
  };
};

template <>
struct Kind<Limiter> {
  static constexpr std::string_view tag = "limiter";
  static constexpr std::array slots{
      number("ceiling_db", &Limiter::ceiling_db, -24.0f, 0.0f),
      gain24("input_db", &Limiter::input_db),
      number("release_ms", &Limiter::release_ms, 1.0f, 2000.0f),
  };
};

template <>
struct Kind<Gate> {
  static constexpr std::string_view tag = "gate";
  // The reduction is written as a negative gain here, -96 to 0, whereas the de-esser's
  // max_reduction_db is a positive amount, 0 to 24. Mixing up the two signs puts a value out of
  // range.
  static constexpr std::array slots{
      number("threshold_db", &Gate::threshold_db, -96.0f, 0.0f),
      number("attack_ms", &Gate::attack_ms, 0.1f, 500.0f),
      number("release_ms", &Gate::release_ms, 1.0f, 5000.0f),
      number("reduction_db", &Gate::reduction_db, -96.0f, 0.0f),
  };
};

template <>
struct Kind<DeEsser> {
  static constexpr std::string_view tag = "de_esser";
  static constexpr std::array slots{
      number("freq_hz", &DeEsser::freq_hz, 2000.0f, 16000.0f),
      number("threshold_db", &DeEsser::threshold_db, -60.0f, 0.0f),
      number("max_reduction_db", &DeEsser::max_reduction_db, 0.0f, 24.0f),
  };
};

template <>
struct Kind<Leveler> {
  static constexpr std::string_view tag = "leveler";
  static constexpr std::array slots{
      number("target_db", &Leveler::target_db, -40.0f, 0.0f),
      number("max_gain_db", &Leveler::max_gain_db, 0.0f, 24.0f),
      number("response_ms", &Leveler::response_ms, 50.0f, 5000.0f),
  };
};

template <>
struct Kind<HumRemoval> {
  static constexpr std::string_view tag = "hum_removal";
  // The mains frequency is a continuous number, not a choice of two, so 55 is within its range as
  // well as 50 and 60.
  static constexpr std::array slots{
      number("mains_hz", &HumRemoval::mains_hz, 50.0f, 60.0f),
      count("harmonics", &HumRemoval::harmonics, 1.0f, 20.0f),
      number("q", &HumRemoval::q, 1.0f, 200.0f),
  };
};

template <>
struct Kind<Reverb> {
  static constexpr std::string_view tag = "reverb";
  static constexpr std::array slots{
      number("room", &Reverb::room, 0.0f, 1.0f),
      number("damping", &Reverb::damping, 0.0f, 1.0f),
      number("predelay_ms", &Reverb::predelay_ms, 0.0f, 200.0f),
      number("width", &Reverb::width, 0.0f, 1.0f),
      number("wet", &Reverb::wet, 0.0f, 1.0f),
      number("dry", &Reverb::dry, 0.0f, 1.0f),
  };
};

template <>
struct Kind<Echo> {
  static constexpr std::string_view tag = "echo";
  // The feedback stops at 0.95, short of the 1.0 at which a feedback loop no longer dies away.
  static constexpr std::array slots{
      number("delay_ms", &Echo::delay_ms, 1.0f, 2000.0f),
      number("feedback", &Echo::feedback, 0.0f, 0.95f),
      number("mix", &Echo::mix, 0.0f, 1.0f),
      flag("ping_pong", &Echo::ping_pong),
  };
};

template <>
struct Kind<Chorus> {
  static constexpr std::string_view tag = "chorus";
  static constexpr std::array slots{
      number("rate_hz", &Chorus::rate_hz, 0.01f, 10.0f),
      number("depth", &Chorus::depth, 0.0f, 1.0f),
      count("voices", &Chorus::voices, 1.0f, 6.0f),
      number("mix", &Chorus::mix, 0.0f, 1.0f),
  };
};

template <>
struct Kind<Flanger> {
  static constexpr std::string_view tag = "flanger";
  // The feedback may be negative here, with the same limit of 0.95 on both sides, unlike the echo
  // and the phaser, which start at 0.
  static constexpr std::array slots{
      number("rate_hz", &Flanger::rate_hz, 0.01f, 10.0f),
      number("depth", &Flanger::depth, 0.0f, 1.0f),
      number("feedback", &Flanger::feedback, -0.95f, 0.95f),
      number("mix", &Flanger::mix, 0.0f, 1.0f),
  };
};

template <>
struct Kind<Phaser> {
  static constexpr std::string_view tag = "phaser";
  static constexpr std::array slots{
      number("rate_hz", &Phaser::rate_hz, 0.01f, 10.0f),
      count("stages", &Phaser::stages, 2.0f, 12.0f),
      number("feedback", &Phaser::feedback, 0.0f, 0.95f),
      number("mix", &Phaser::mix, 0.0f, 1.0f),
  };
};

template <>
struct Kind<Distortion> {
  static constexpr std::string_view tag = "distortion";
  static constexpr std::array slots{
      number("drive_db", &Distortion::drive_db, 0.0f, 40.0f),
      number("tone_hz", &Distortion::tone_hz, 200.0f, 20000.0f),
      number("mix", &Distortion::mix, 0.0f, 1.0f),
  };
};

template <>
struct Kind<ChannelMixer> {
  static constexpr std::string_view tag = "channel_mixer";
  static constexpr std::array slots{
      choice("mode", &ChannelMixer::mode),
      number("width", &ChannelMixer::width, 0.0f, 2.0f),
  };
};

template <>
struct Kind<PitchShift> {
  static constexpr std::string_view tag = "pitch_shift";
  // Only the range of gain24 is borrowed for the semitones: 24 either way is two octaves, not
  // decibels.
  static constexpr std::array slots{
      gain24("semitones", &PitchShift::semitones),
      number("cents", &PitchShift::cents, -100.0f, 100.0f),
  };
};

// The record type of a kind number.
template <std::size_t K>
using RecordOf = std::variant_alternative_t<K, EffectSettings>;

}  // namespace sound_app::session::effect_table
