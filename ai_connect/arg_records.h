/*
 * Pairs each argument struct with its field list and a function that fills it. parse_tool_args
 * takes the list from record(), has read_tool_args check the JSON against it and calls from() once
 * that has succeeded. The keys and getters in from() must agree with the list, since std::get
 * throws when a getter asks for another type than the slot holds. The meaning of the values is not
 * judged here: a text field takes whatever string came.
 */
#pragma once

// The argument record of each tool, read from a call's JSON arguments by
// parse_tool_args<Record>. The records own their texts; times are seconds.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "ai_connect/arg_reader.h"
#include "ai_connect/tool_args.h"
#include "ai_connect/tool_reply.h"
#include "base/json/value.h"

namespace sound_app::ai {

struct NoArgs {
  static const ArgRecord& record() { return kNoArgs; }
  static NoArgs from(const ArgValues&) { return {}; }
};

struct RangeArgs {
  std::optional<double> start;
  std::optional<double> end;

  static const ArgRecord& record() { return kRangeArgs; }
  static RangeArgs from(const ArgValues& values) { return {values.f64("start"), values.f64("end")}; }
};

struct PeaksArgs {
  std::optional<double> start;
  std::optional<double> end;
  std::optional<std::size_t> points;

  static const ArgRecord& record() { return kPeaksArgs; }
  // The braces fill the members by position, so the order here has to follow the declarations;
  // swapping start and end would still compile.
  static PeaksArgs from(const ArgValues& values) {
    return {values.f64("start"), values.f64("end"), values.u64("points")};
  }
};

// Both ends are required, but their order is not checked: 5 and 2 arrive as start 5 and end 2.
struct SelectArgs {
  double start = 0;
  double end = 0;

  static const ArgRecord& record() { return kSelectArgs; }
  static SelectArgs from(const ArgValues& values) { return {values.required_f64("start"), values.required_f64("end")}; }
};

struct EffectArgs {
  std::string effect;
  // Left out and zero stay apart: no amount gives an empty optional, an amount of 0 gives one that
  // holds 0.
  std::optional<float> amount;
  std::optional<std::string> preset;
  std::optional<double> start;
  std::optional<double> end;
  std::optional<std::uint64_t> track;

  static const ArgRecord& record() { return kEffectArgs; }
  static EffectArgs from(const ArgValues& values) {
    return {values.required_text("effect"), values.f32("amount"), values.text("preset"),
            values.f64("start"),             values.f64("end"),    values.u64("track")};
  }
};

struct LoudnessArgs {
  std::string target;

  static const ArgRecord& record() { return kLoudnessArgs; }
  static LoudnessArgs from(const ArgValues& values) { return {values.required_text("target")}; }
};

struct CutArgs {
  double start = 0;
  double end = 0;
  std::optional<std::string> mode;

  static const ArgRecord& record() { return kCutArgs; }
  static CutArgs from(const ArgValues& values) {
    return {values.required_f64("start"), values.required_f64("end"), values.text("mode")};
  }
};

struct MarkerArgs {
  std::string name;
  std::optional<double> at;
  std::optional<double> length;

  static const ArgRecord& record() { return kMarkerArgs; }
  static MarkerArgs from(const ArgValues& values) {
    return {values.required_text("name"), values.f64("at"), values.f64("length")};
  }
};

struct ExportArgs {
  std::optional<std::string> format;
  std::optional<std::string> loudness;

  static const ArgRecord& record() { return kExportArgs; }
  static ExportArgs from(const ArgValues& values) { return {values.text("format"), values.text("loudness")}; }
};

// Both functions must be callable without an object and return exactly these types; a struct that
// lacks one is refused where parse_tool_args is called, not inside its body.
template <class Record>
concept ArgumentRecord = requires(const ArgValues& values) {
  { Record::record() } -> std::same_as<const ArgRecord&>;
  { Record::from(values) } -> std::same_as<Record>;
};

// Every tool reads its record this way before anything else is done for the call.
template <ArgumentRecord Record>
[[nodiscard]] std::expected<Record, ai_connect::ToolError> parse_tool_args(const base::json::Value& args) {
  const auto values = read_tool_args(Record::record(), args);
  if (!values) {
    return std::unexpected(values.error());
  }
  // The required getters read their slots without a check, which holds because a successful read
  // means that the required fields are filled.
  return Record::from(*values);
}

}  // namespace sound_app::ai
