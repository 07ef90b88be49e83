#pragma once

// The JSON of the query tools' answers: tracks, clips, markers, the effect
// catalogue and a loudness report. Keys keep the order they are built in; times
// are seconds rounded to whole milliseconds; single-precision levels are written
// as their double, and a value that is not finite as null.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/json/value.h"
#include "dsp/analysis/loudness_report.h"
#include "session/marker.h"
#include "session/session.h"

namespace sound_app::ai {

// The longest list a query answers with.
inline constexpr std::size_t kMaxListItems = 5000;

// frames ÷ rate (a rate of 0 counts as 1), rounded to whole milliseconds with
// halves away from zero.
double result_seconds(std::uint64_t frames, std::uint32_t rate);

// The first `limit` tracks of the session.
base::json::Value track_json_items(const session::Session& session, std::size_t limit);

// The first `limit` clips, track by track; `missing_media` holds the ids of the
// media whose files could not be loaded.
base::json::Value clip_json_items(const session::Session& session, std::span<const std::uint64_t> missing_media,
                                  std::size_t limit);

base::json::Value marker_json_item(const session::Marker& marker, std::uint32_t rate);

// The first `limit` of `markers`, a range of session::Marker.
template <class Markers>
base::json::Value marker_json_items(const Markers& markers, std::uint32_t rate, std::size_t limit) {
  base::json::Value items = base::json::Value::array();
  for (const session::Marker& marker : markers) {
    if (items.size() == limit) {
      break;
    }
    items.push_back(marker_json_item(marker, rate));
  }
  return items;
}

// One item per rack effect, in identifier order, in the current language.
base::json::Value effect_json_items();

base::json::Value loudness_json(const dsp::LoudnessReport& report);

}  // namespace sound_app::ai
