#pragma once

// The JSON of the query tools' answers: tracks, clips, markers, the effect
// catalogue and a loudness report. The long lists (clips, markers) are written
// straight as text, the others built as trees. Keys keep the order they are built in; times
// are seconds rounded to whole milliseconds; single-precision levels are written
// as their double, and a value that is not finite as null.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/json/text_writer.h"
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

// Writes the first `limit` clips, track by track, as an array; `missing_media`
// holds the ids of the media whose files could not be loaded. Returns how many
// it wrote.
std::size_t write_clip_items(base::json::TextWriter& out, const session::Session& session,
                             std::span<const std::uint64_t> missing_media, std::size_t limit);

void write_marker_item(base::json::TextWriter& out, const session::Marker& marker, std::uint32_t rate);

// Writes the first `limit` of `markers`, a range of session::Marker, as an
// array. Returns how many it wrote.
template <class Markers>
std::size_t write_marker_items(base::json::TextWriter& out, const Markers& markers, std::uint32_t rate,
                               std::size_t limit) {
  // Room for the names and the rest of each item, made once: a long text that
  // grows by steps takes fresh memory at every step.
  constexpr std::size_t kRestOfItem = 80;
  std::size_t room = 0;
  std::size_t counted = 0;
  for (auto marker = markers.begin(); marker != markers.end() && counted < limit; ++marker, ++counted) {
    room += (*marker).name.size() + kRestOfItem;
  }
  out.reserve(room);
  out.begin_array();
  std::size_t count = 0;
  for (const session::Marker& marker : markers) {
    if (count == limit) {
      break;
    }
    write_marker_item(out, marker, rate);
    ++count;
  }
  out.end_array();
  return count;
}

// One item per rack effect, in identifier order, in the current language.
base::json::Value effect_json_items();

base::json::Value loudness_json(const dsp::LoudnessReport& report);

}  // namespace sound_app::ai
