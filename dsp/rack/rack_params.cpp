/*
 * Describes the parameters of the rack effects in constant tables and turns a list of values into
 * a short summary. kTables finds an effect's descriptors by its identifier, and a value belongs to
 * the descriptor at the same position, so the order of entries in a table is part of its meaning.
 * A summary runs from effect_param_rows through changed_param_labels, which leaves out parameters
 * that need no mention, to value_text, which words one value. The summary functions do not call
 * apply_value_rule, so a caller that wants values in range applies it first.
 */
#include "dsp/rack/rack_params.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

namespace sound_app::dsp {
namespace {

using l10n::EditorTexts;
using l10n::fixed_label;
using l10n::getter;
using l10n::TextGetter;
using K = RackParamKind;
using U = RackUnit;

constexpr RackParam number(TextGetter label, std::string_view key, float min, float max,
                           float default_value, std::uint8_t decimals, RackUnit unit,
                           bool always_shown) {
  // The initialisers are positional and follow the field order of RackParam. Minimum, maximum and
  // default are neighbouring floats, so swapped arguments would still compile.
  return {K::Number, {}, label, key, decimals, min, max, default_value, 1.0f, always_shown, unit};
}

// A fraction shown in per cent without decimals.
constexpr RackParam percent(TextGetter label, std::string_view key, float min, float max,
                            float default_value, bool always_shown) {
  // The limits and the default are fractions too: 0.25 is shown as 25 %, since value_text
  // multiplies by the scale of 100.
  return {K::Number, {}, label, key, 0, min, max, default_value, 100.0f, always_shown,
          U::Percent};
}

// A switch starts off and is not always shown, so a summary mentions it only once its value has
// moved away from 0.
constexpr RackParam on_off(TextGetter label, std::string_view key) {
  return {K::Switch, {}, label, key, 0, 0.0f, 1.0f, 0.0f, 1.0f, false, U::None};
}

// The value is an index into choices, so five choices give the range 0 to 4. The list must not be
// empty, because the unsigned subtraction would wrap, and the array behind it must outlive the
// descriptor, which keeps only a span.
constexpr RackParam choice(TextGetter label, std::string_view key,
                           std::span<const TextGetter> choices, float default_value) {
  return {K::Choice, choices, label, key, 0, 0.0f, static_cast<float>(choices.size() - 1),
          default_value, 1.0f, true, U::None};
}

// A band of the ten-band equaliser: the same label in every language.
constexpr RackParam band(TextGetter label, std::string_view key) {
  // All bands are always shown, so a summary names the three lowest ones even when nothing has
  // changed.
  return number(label, key, -18.0f, 18.0f, 0.0f, 1, U::Db, true);
}

// These are getters, not texts: a label is fetched when a summary is built, so the tables can be
// constant and hold no translated words.
constexpr auto kReduction = getter<&EditorTexts::param_reduction>;
constexpr auto kSensitivity = getter<&EditorTexts::param_sensitivity>;
constexpr auto kSmoothing = getter<&EditorTexts::param_smoothing>;
constexpr auto kWidth = getter<&EditorTexts::param_width>;
constexpr auto kThreshold = getter<&EditorTexts::param_threshold>;
constexpr auto kAttack = getter<&EditorTexts::param_attack>;
constexpr auto kRelease = getter<&EditorTexts::param_release>;
constexpr auto kLoudness = getter<&EditorTexts::param_loudness>;
constexpr auto kFrequency = getter<&EditorTexts::param_frequency>;
constexpr auto kMix = getter<&EditorTexts::param_mix>;
constexpr auto kFeedback = getter<&EditorTexts::param_feedback>;
constexpr auto kSpeed = getter<&EditorTexts::param_speed>;
constexpr auto kDepth = getter<&EditorTexts::param_depth>;
constexpr auto kStereoWidth = getter<&EditorTexts::param_stereo_width>;

// A choice parameter stores an index into one of these lists. Reordering a list, or inserting
// before its end, changes what existing values and the defaults in the tables select.
constexpr std::array<TextGetter, 2> kMainsChoices{fixed_label<"50 Hz">, fixed_label<"60 Hz">};
constexpr std::array<TextGetter, 2> kAimChoices{getter<&EditorTexts::choice_loudest_point>,
                                                getter<&EditorTexts::choice_loudness>};
constexpr std::array<TextGetter, 5> kCurveChoices{
    getter<&EditorTexts::choice_straight>, getter<&EditorTexts::choice_smooth>,
    getter<&EditorTexts::choice_quick>, getter<&EditorTexts::choice_slow>,
    getter<&EditorTexts::choice_gentle_s>};
constexpr std::array<TextGetter, 4> kFilterChoices{
    getter<&EditorTexts::choice_cut_highs>, getter<&EditorTexts::choice_cut_lows>,
    getter<&EditorTexts::choice_keep_band>, getter<&EditorTexts::choice_remove_tone>};
constexpr std::array<TextGetter, 5> kMixerChoices{
    getter<&EditorTexts::choice_mix_to_mono>, getter<&EditorTexts::choice_swap_sides>,
    getter<&EditorTexts::choice_left_only>, getter<&EditorTexts::choice_right_only>,
    getter<&EditorTexts::choice_width>};

// After the key come minimum, maximum, default and decimals: the reduction runs from 0 to 40 dB,
// starts at 15 and shows no decimals.
constexpr std::array kNoiseReduction{
    number(kReduction, "reduction_db", 0, 40, 15, 0, U::Db, true),
    number(kSensitivity, "sensitivity", 0.5f, 4, 1.5f, 1, U::None, false),
    number(kSmoothing, "smoothing", 0, 1, 0.5f, 2, U::None, false),
};
constexpr std::array kAdaptiveNoise{
    number(kReduction, "reduction_db", 0, 40, 12, 0, U::Db, true),
    number(kSensitivity, "sensitivity", 0.5f, 4, 1.5f, 1, U::None, false),
    number(kSmoothing, "smoothing", 0, 1, 0.6f, 2, U::None, false),
};
// The mains value is the index 0 or 1 and not a frequency, despite its key: 0 selects the 50 Hz
// label, 1 the 60 Hz label.
constexpr std::array kHum{
    choice(getter<&EditorTexts::param_mains>, "mains_hz", kMainsChoices, 0),
    number(getter<&EditorTexts::param_overtones>, "harmonics", 1, 10, 6, 0, U::None, false),
    number(kWidth, "q", 5, 100, 30, 0, U::None, false),
};
constexpr std::array kHiss{
    number(kReduction, "", 0, 40, 12, 0, U::Db, true),
    number(getter<&EditorTexts::param_from_frequency>, "", 1000, 12000, 4000, 0, U::Hz, false),
    number(kSensitivity, "", 0.5f, 4, 2, 1, U::None, false),
};
constexpr std::array kClicks{
    number(kSensitivity, "", 1, 10, 5, 0, U::None, true),
};
// The detection level is stored as 80 to 100 with a scale of 1, not as a fraction like the entries
// made with percent, so 97 is shown as 97 %.
constexpr std::array kClipping{
    number(getter<&EditorTexts::param_detect_above>, "", 80, 100, 97, 0, U::Percent, true),
    number(getter<&EditorTexts::param_lower_afterwards>, "", -12, 0, -3, 0, U::Db, false),
};
// The reduction shares its label with the noise tables but not its sign: here it runs from -80 to
// 0 dB, there from 0 to 40.
constexpr std::array kGate{
    number(kThreshold, "threshold_db", -80, 0, -45, 0, U::Db, true),
    number(kAttack, "attack_ms", 0.1f, 100, 2, 1, U::Ms, false),
    number(kRelease, "release_ms", 10, 2000, 200, 0, U::Ms, false),
    number(kReduction, "reduction_db", -80, 0, -40, 0, U::Db, true),
};
constexpr std::array kLeveler{
    number(getter<&EditorTexts::param_target>, "target_db", -40, -6, -20, 0, U::Db, true),
    number(getter<&EditorTexts::param_most_lift>, "max_gain_db", 0, 24, 12, 0, U::Db, false),
    number(getter<&EditorTexts::param_response>, "response_ms", 100, 3000, 800, 0, U::Ms, false),
};
// At the defaults a summary has two parts, the threshold as -18 dB and the strength as 3.0: 1. The
// other four parameters join only when changed.
constexpr std::array kCompressor{
    number(kThreshold, "threshold_db", -60, 0, -18, 0, U::Db, true),
    number(getter<&EditorTexts::param_strength>, "ratio", 1, 20, 3, 1, U::Ratio, true),
    number(kAttack, "attack_ms", 0.1f, 200, 10, 1, U::Ms, false),
    number(kRelease, "release_ms", 10, 2000, 150, 0, U::Ms, false),
    number(getter<&EditorTexts::param_softness>, "knee_db", 0, 24, 6, 0, U::Db, false),
    number(getter<&EditorTexts::param_lift_afterwards>, "makeup_db", 0, 24, 0, 0, U::Db, false),
};
constexpr std::array kLimiter{
    number(getter<&EditorTexts::param_ceiling>, "ceiling_db", -20, 0, -1, 1, U::Db, true),
    number(getter<&EditorTexts::param_push_in>, "input_db", 0, 24, 0, 1, U::Db, false),
    number(kRelease, "release_ms", 10, 1000, 100, 0, U::Ms, false),
};
constexpr std::array kMatchLoudness{
    number(kLoudness, "", -40, -5, -16, 1, U::Lufs, true),
    number(getter<&EditorTexts::param_peaks_at_most>, "", -9, 0, -1, 1, U::Db, false),
};
// All three parameters are always shown, so both targets appear in a summary whichever aim is
// chosen.
constexpr std::array kNormalize{
    choice(getter<&EditorTexts::param_aim_for>, "", kAimChoices, 0),
    number(getter<&EditorTexts::param_loudest_point>, "", -30, 0, -1, 1, U::Db, true),
    number(kLoudness, "", -40, -5, -16, 1, U::Lufs, true),
};
constexpr std::array kAmplify{
    number(getter<&EditorTexts::param_change>, "db", -40, 24, 0, 1, U::Db, true),
};
// The default index 1 is the smooth curve. Two entries of kTables use this table, so a change here
// reaches both effects.
constexpr std::array kFade{
    choice(getter<&EditorTexts::param_curve>, "", kCurveChoices, 1),
};
// The width label occurs three times, so only position and key tell the bands' widths apart. Five
// gains are always shown but a summary stops at three texts: at the defaults it names bass, body
// and middle, and a low cut that is switched on comes first and pushes middle out.
constexpr std::array kEqualizer{
    on_off(getter<&EditorTexts::param_low_cut>, "high_pass"),
    number(getter<&EditorTexts::param_low_cut_at>, "high_pass_hz", 20, 500, 80, 0, U::Hz, false),
    number(getter<&EditorTexts::param_bass_at>, "low_shelf_hz", 30, 500, 100, 0, U::Hz, false),
    number(getter<&EditorTexts::param_bass>, "low_shelf_db", -18, 18, 0, 1, U::Db, true),
    number(getter<&EditorTexts::param_body_at>, "band1_hz", 60, 2000, 250, 0, U::Hz, false),
    number(getter<&EditorTexts::param_body>, "band1_db", -18, 18, 0, 1, U::Db, true),
    number(kWidth, "band1_q", 0.2f, 10, 1, 1, U::None, false),
    number(getter<&EditorTexts::param_middle_at>, "band2_hz", 200, 8000, 1500, 0, U::Hz, false),
    number(getter<&EditorTexts::param_middle>, "band2_db", -18, 18, 0, 1, U::Db, true),
    number(kWidth, "band2_q", 0.2f, 10, 1, 1, U::None, false),
    number(getter<&EditorTexts::param_presence_at>, "band3_hz", 1000, 16000, 5000, 0, U::Hz,
           false),
    number(getter<&EditorTexts::param_presence>, "band3_db", -18, 18, 0, 1, U::Db, true),
    number(kWidth, "band3_q", 0.2f, 10, 1, 1, U::None, false),
    number(getter<&EditorTexts::param_treble_at>, "high_shelf_hz", 2000, 18000, 8000, 0, U::Hz,
           false),
    number(getter<&EditorTexts::param_treble>, "high_shelf_db", -18, 18, 0, 1, U::Db, true),
    on_off(getter<&EditorTexts::param_high_cut>, "low_pass"),
    number(getter<&EditorTexts::param_high_cut_at>, "low_pass_hz", 1000, 20000, 16000, 0, U::Hz,
           false),
};
constexpr std::array kGraphicEq{
    band(fixed_label<"31 Hz">, "b31"),   band(fixed_label<"63 Hz">, "b63"),
    band(fixed_label<"125 Hz">, "b125"), band(fixed_label<"250 Hz">, "b250"),
    band(fixed_label<"500 Hz">, "b500"), band(fixed_label<"1 kHz">, "b1k"),
    band(fixed_label<"2 kHz">, "b2k"),   band(fixed_label<"4 kHz">, "b4k"),
    band(fixed_label<"8 kHz">, "b8k"),   band(fixed_label<"16 kHz">, "b16k"),
};
// The default index 1 selects cutting the lows. The width has two decimals because its default of
// 0.71 would read 0.7 with one.
constexpr std::array kFilter{
    choice(getter<&EditorTexts::param_what_to_cut>, "kind", kFilterChoices, 1),
    number(kFrequency, "freq_hz", 20, 20000, 100, 0, U::Hz, true),
    number(kWidth, "q", 0.3f, 20, 0.71f, 2, U::None, false),
    on_off(getter<&EditorTexts::param_steeper>, "steep"),
};
constexpr std::array kDeEsser{
    number(kFrequency, "freq_hz", 2000, 12000, 6000, 0, U::Hz, false),
    number(kThreshold, "threshold_db", -60, 0, -30, 0, U::Db, true),
    number(getter<&EditorTexts::param_most_reduction>, "max_reduction_db", 0, 24, 10, 0, U::Db,
           false),
};
constexpr std::array kDistortion{
    number(getter<&EditorTexts::param_drive>, "drive_db", 0, 40, 12, 0, U::Db, true),
    number(getter<&EditorTexts::param_tone>, "tone_hz", 500, 16000, 5000, 0, U::Hz, false),
    percent(kMix, "mix", 0, 1, 1, false),
};
// The room level and the original level are two independent values, unlike the single mix of the
// echo and chorus tables.
constexpr std::array kReverb{
    percent(getter<&EditorTexts::param_room_size>, "room", 0, 1, 0.6f, true),
    percent(getter<&EditorTexts::param_wall_softness>, "damping", 0, 1, 0.4f, false),
    number(getter<&EditorTexts::param_gap_before>, "predelay_ms", 0, 200, 20, 0, U::Ms, false),
    percent(kStereoWidth, "width", 0, 1, 1, false),
    percent(getter<&EditorTexts::param_room_level>, "wet", 0, 1, 0.25f, true),
    percent(getter<&EditorTexts::param_original_level>, "dry", 0, 1, 1, false),
};
// Feedback stops at 0.95 because a loop that returns the full signal would never die away.
constexpr std::array kEcho{
    number(getter<&EditorTexts::param_delay>, "delay_ms", 10, 2000, 350, 0, U::Ms, true),
    percent(kFeedback, "feedback", 0, 0.95f, 0.4f, false),
    percent(kMix, "mix", 0, 1, 0.35f, true),
    on_off(getter<&EditorTexts::param_ping_pong>, "ping_pong"),
};
constexpr std::array kChorus{
    number(kSpeed, "rate_hz", 0.05f, 5, 0.8f, 2, U::Hz, false),
    percent(kDepth, "depth", 0, 1, 0.5f, true),
    number(getter<&EditorTexts::param_voices>, "voices", 1, 6, 3, 0, U::None, false),
    percent(kMix, "mix", 0, 1, 0.45f, true),
};
// Feedback may be negative here, and the limits keep its magnitude below 1 on both sides; -0.5 is
// shown as -50 %.
constexpr std::array kFlanger{
    number(kSpeed, "rate_hz", 0.05f, 5, 0.3f, 2, U::Hz, false),
    percent(kDepth, "depth", 0, 1, 0.7f, true),
    percent(kFeedback, "feedback", -0.95f, 0.95f, 0.5f, false),
    percent(kMix, "mix", 0, 1, 0.5f, true),
};
constexpr std::array kPhaser{
    number(kSpeed, "rate_hz", 0.05f, 5, 0.5f, 2, U::Hz, false),
    number(getter<&EditorTexts::param_stages>, "stages", 2, 12, 6, 0, U::None, false),
    percent(kFeedback, "feedback", 0, 0.95f, 0.5f, false),
    percent(kMix, "mix", 0, 1, 0.5f, true),
};
constexpr std::array kPitch{
    number(getter<&EditorTexts::param_semitones>, "semitones", -12, 12, 0, 0, U::Semitones, true),
    number(getter<&EditorTexts::param_fine_tune>, "cents", -100, 100, 0, 0, U::Cents, false),
};
// Stored in per cent, not as a fraction: 25 to 400 spans a quarter of the length to four times the
// length.
constexpr std::array kStretch{
    number(getter<&EditorTexts::param_new_length>, "", 25, 400, 100, 0, U::Percent, true),
};
constexpr std::array kSpeedParams{
    number(kSpeed, "", 25, 400, 100, 0, U::Percent, true),
};
// The width goes up to 2, so 1.5 is shown as 150 %.
constexpr std::array kChannelMixer{
    choice(getter<&EditorTexts::param_what_to_do>, "mode", kMixerChoices, 0),
    percent(kStereoWidth, "width", 0, 2, 1, false),
};

// The position of an entry must equal index_of of its identifier. The array type fixes the size
// but does not demand that many initialisers: one missing in the middle shifts the effects after
// it and leaves an empty span at the end, without a compile error. The spans view the arrays
// above, which live as long as the program.
constexpr std::array<std::span<const RackParam>, kRackEffectCount> kTables{
    kNoiseReduction, kAdaptiveNoise, kHum,      kHiss,     kClicks,      kClipping,
    kGate,           kLeveler,       kCompressor, kLimiter, kMatchLoudness, kNormalize,
    kAmplify,        kFade,          kFade,     kEqualizer, kGraphicEq,  kFilter,
    kDeEsser,        kDistortion,    kReverb,   kEcho,     kChorus,      kFlanger,
    kPhaser,         kPitch,         kStretch,  kSpeedParams, {},        kChannelMixer,
    {},              {},
};


// Words one value without clamping it. A percent parameter at 0.25 gives 25 %, and a ratio of 3
// with one decimal gives 3.0: 1.
std::string value_text(const RackParam& param, float value) {
  switch (param.kind) {
    case K::Switch:
      return std::string(value >= 0.5f ? l10n::texts<EditorTexts>().switch_on
                                       : l10n::texts<EditorTexts>().switch_off);
    case K::Choice: {
      // Rounds to the nearest entry, so 0.6 selects index 1, and lifts anything below zero to
      // index 0.
      const float index = std::max(std::round(value), 0.0f);
      // The negated comparison also catches NaN, which std::max passes on when it is the first
      // argument. Neither NaN nor an index past the end reaches the cast; the text is then empty.
      if (!(index < static_cast<float>(param.choices.size()))) return {};
      return std::string(param.choices[static_cast<std::size_t>(index)]());
    }
    case K::Number: break;
  }
  // A scaled value is shown whole, whatever its decimals field says.
  const int decimals = param.scale > 1.0f ? 0 : param.decimals;
  std::string text = fmt::format("{:.{}f}", value * param.scale, decimals);
  // The ratio suffix begins with a colon and joins the number directly; the other units are set
  // off by a blank.
  if (param.unit == U::Ratio) {
    text += unit_text(param.unit);
  } else if (param.unit != U::None) {
    text += ' ';
    text += unit_text(param.unit);
  }
  return text;
}

}  // namespace

std::string_view unit_text(RackUnit unit) {
  // There is no default label, so a compiler can warn when a new unit lacks its text; the return
  // at the end serves values outside the enumeration.
  switch (unit) {
    case U::None: return {};
    case U::Db: return "dB";
    case U::Lufs: return "LUFS";
    case U::Ms: return "ms";
    case U::Hz: return "Hz";
    case U::Percent: return "%";
    case U::Ratio: return ": 1";
    case U::Semitones: return l10n::texts<EditorTexts>().unit_semitones;
    case U::Cents: return l10n::texts<EditorTexts>().unit_cents;
  }
  return {};
}

// The index is not checked, so it must be below kRackEffectCount. The span stays valid for the
// whole run, as it views constant arrays.
std::span<const RackParam> rack_params(RackEffectId id) { return kTables[index_of(id)]; }

float apply_value_rule(const RackParam& param, float value) {
  // Has to come first, because std::clamp would hand NaN through.
  if (!std::isfinite(value)) return param.default_value;
  switch (param.kind) {
    case K::Number: return std::clamp(value, param.min, param.max);
    case K::Switch: return value >= 0.5f ? 1.0f : 0.0f;
    // Rounding comes before the clamp: with five choices 4.7 becomes 5 and then 4.
    case K::Choice: return std::clamp(std::round(value), param.min, param.max);
  }
  return param.default_value;
}

// The result has one value per descriptor, so passing it to changed_param_labels with the same
// table leaves only the parameters that are always shown.
std::vector<float> effect_param_specs(RackEffectId id) {
  std::vector<float> defaults;
  for (const RackParam& param : rack_params(id)) defaults.push_back(param.default_value);
  return defaults;
}

std::vector<std::string> changed_param_labels(std::span<const RackParam> params,
                                              std::span<const float> values) {
  std::vector<std::string> texts;
  const std::size_t pairs = std::min(params.size(), values.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    const RackParam& param = params[i];
    // The tolerance absorbs float rounding: with a default of 0.8, 0.80001 counts as unchanged.
    // The negated test also skips NaN, unless the parameter is always shown.
    if (!param.always_shown && !(std::fabs(values[i] - param.default_value) > 0.0001f)) continue;
    texts.push_back(fmt::format("{} {}", param.label(), value_text(param, values[i])));
  }
  return texts;
}

std::string effect_param_rows(RackEffectId id, std::span<const float> values) {
  std::string summary;
  std::size_t shown = 0;
  for (const std::string& text : changed_param_labels(rack_params(id), values)) {
    // The count is compared before it is raised, so three texts pass with 0, 1 and 2 and the
    // fourth ends the loop. Table order therefore decides which parameters are dropped.
    if (shown++ == 3) break;
    // An empty summary marks the first text, which works because each text holds at least the
    // blank between label and value.
    if (!summary.empty()) summary += ", ";
    summary += text;
  }
  return summary;
}

}  // namespace sound_app::dsp
