/*
 * Turns tracks, clips, markers, rack effects and loudness reports into the JSON that queries
 * answer with. Tracks, effects and the loudness report become value trees whose objects are put
 * together through Members, while clips and markers go through a TextWriter straight into text.
 * Times on both the clip and the marker path pass through result_seconds, with the sample rate
 * handed down by the caller because the frame counts carry none. No state is kept between calls,
 * so the order of calls does not matter.
 */
#include "ai_connect/query_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_effect_id.h"
#include "dsp/rack/rack_params.h"
#include "texts/lookup.h"

namespace sound_app::ai {

namespace json = base::json;

namespace {

// Indexed by the numeric value of a track's kind, so the order has to follow the enumerators and a
// new kind needs its name at the same position.
constexpr std::array<std::string_view, 5> kTrackKindNames = {"dialogue", "music", "effects", "ambience", "other"};

// An object from members whose keys are known to differ, without a key index.
class Members {
 public:
  // The count only reserves room: setting more members than announced still works, at the cost of
  // another allocation.
  explicit Members(std::size_t count) : object_(json::Value::object()) { json::members_of(object_).reserve(count); }
  Members& set(std::string_view key, json::Value value) {
    // Appends without looking for the key, so setting one key twice would leave two members of
    // that name.
    json::members_of(object_).emplace_back(std::string(key), std::move(value));
    return *this;
  }
  // Moves the object out, so this has to be the last call on a Members.
  json::Value take() { return std::move(object_); }

 private:
  json::Value object_;
};

json::Value track_item(const session::Track& track) {
  json::Value effects = json::Value::array();
  for (const session::Insert& insert : track.inserts) {
    // The same text that effect_item gives as "id", so an effect on a track can be looked up in
    // the effect catalogue.
    effects.push_back(dsp::rack_effect_text(dsp::rack_effect_of(insert.effect.kind())));
  }
  Members item(10);
  // The ducking amount is read only when ducks() holds; otherwise the key stays with null, so the
  // items of all tracks have the same keys.
  item.set("id", track.id)
      .set("name", track.name)
      .set("kind", kTrackKindNames[static_cast<std::size_t>(track.kind)])
      .set("volume_db", json::f32_value(track.strip.volume_db))
      .set("pan", json::f32_value(track.strip.pan))
      .set("mute", track.strip.mute)
      .set("solo", track.strip.solo)
      .set("clips", static_cast<std::uint64_t>(track.clips.size()))
      .set("effects", std::move(effects))
      .set("lowered_under_speech_db",
           track.ducks() ? json::f32_value(track.ducking->amount_db) : json::Value(nullptr));
  return item.take();
}

void write_seconds(json::TextWriter& out, std::uint64_t frames, std::uint32_t rate) {
  out.f64(result_seconds(frames, rate));
}

void write_clip_item(json::TextWriter& out, const session::Clip& clip, std::uint64_t track, std::uint32_t rate,
                     bool file_missing) {
  out.begin_object().key("id").u64(clip.id).key("track").u64(track).key("name").string(clip.name);
  write_seconds(out.key("start"), clip.start, rate);
  write_seconds(out.key("length"), clip.length, rate);
  out.key("gain_db").f32(clip.gain_db);
  write_seconds(out.key("fade_in"), clip.fade_in.length, rate);
  write_seconds(out.key("fade_out"), clip.fade_out.length, rate);
  out.key("file_missing").boolean(file_missing).end_object();
}

json::Value setting_item(const dsp::RackParam& param) {
  Members item(4);
  // A parameter may come without a label function; its name is then an empty text.
  item.set("name", param.label ? param.label() : std::string_view())
      .set("min", json::f32_value(param.min))
      .set("max", json::f32_value(param.max))
      .set("default", json::f32_value(param.default_value));
  return item.take();
}

json::Value effect_item(dsp::RackEffectId id) {
  json::Value settings = json::Value::array();
  for (const dsp::RackParam& param : dsp::rack_params(id)) {
    settings.push_back(setting_item(param));
  }
  // The texts are fetched on each call instead of being kept, which lets the description follow a
  // change of language.
  const auto& row = l10n::texts<l10n::EditorTexts>().effects[dsp::index_of(id)];
  Members item(6);
  item.set("id", dsp::rack_effect_text(id))
      .set("name", dsp::effect_label(id))
      .set("what_it_does", row[l10n::effect_description])
      .set("live_on_tracks", dsp::is_realtime(id))
      .set("changes_length", id == dsp::RackEffectId::Stretch || id == dsp::RackEffectId::Speed)
      .set("settings", std::move(settings));
  return item.take();
}

// Keeps the key in the answer when a measurement has no value: the reader sees null, not a made-up
// number.
json::Value optional_f64(const std::optional<double>& value) {
  return value ? json::f64_value(*value) : json::Value(nullptr);
}

}  // namespace

double result_seconds(std::uint64_t frames, std::uint32_t rate) {
  // For 12345 frames at 48000 the quotient 0.2571875 becomes 257.1875, rounds to 257 and comes
  // back as 0.257. Less than half a millisecond, such as 20 frames at that rate, comes back as 0.
  const double seconds = static_cast<double>(frames) / static_cast<double>(std::max<std::uint32_t>(rate, 1));
  return std::round(seconds * 1000.0) / 1000.0;
}

json::Value track_json_items(const session::Session& session, std::size_t limit) {
  json::Value items = json::Value::array();
  for (const session::Track& track : session.tracks) {
    // Tested before the push, so a limit of 0 gives an empty array.
    if (items.size() == limit) {
      break;
    }
    items.push_back(track_item(track));
  }
  return items;
}

std::size_t write_clip_items(json::TextWriter& out, const session::Session& session,
                             std::span<const std::uint64_t> missing_media, std::size_t limit) {
  // Sorted once, so a session with many missing files is not searched whole per clip; the list
  // is usually in media order already.
  std::vector<std::uint64_t> sorted;
  // Views either the caller's list or the sorted copy; the copy is declared outside the branch so
  // that it outlives the loop that searches it.
  std::span<const std::uint64_t> missing_ids = missing_media;
  if (!std::ranges::is_sorted(missing_ids)) {
    sorted.assign(missing_media.begin(), missing_media.end());
    std::ranges::sort(sorted);
    missing_ids = sorted;
  }
  // Room for the names and the rest of each item, made once: a long text that
  // grows by steps takes fresh memory at every step.
  constexpr std::size_t kRestOfItem = 256;
  std::size_t room = 0;
  std::size_t counted = 0;
  for (const session::Track& track : session.tracks) {
    // Stops at the same limit as the writing loop below, so a huge session does not reserve room
    // for clips that are left out.
    for (auto clip = track.clips.begin(); clip != track.clips.end() && counted < limit; ++clip, ++counted) {
      room += (*clip).name.size() + kRestOfItem;
    }
  }
  // Two clips with names of 5 and 7 bytes reserve 5 + 7 + 2 * 256 = 524 bytes.
  out.reserve(room);
  out.begin_array();
  std::size_t count = 0;
  for (const session::Track& track : session.tracks) {
    for (const session::Clip& clip : track.clips) {
      // Leaves both loops at once, so the array has to be closed here as well as at the end.
      if (count == limit) {
        out.end_array();
        return count;
      }
      // Looked up by media id, so several clips cut from one missing file are all marked. The
      // search needs the ascending order made above.
      const bool missing = std::ranges::binary_search(missing_ids, clip.media);
      write_clip_item(out, clip, track.id, session.sample_rate, missing);
      ++count;
    }
  }
  out.end_array();
  return count;
}

void write_marker_item(json::TextWriter& out, const session::Marker& marker, std::uint32_t rate) {
  out.begin_object().key("name").string(marker.name);
  write_seconds(out.key("start"), marker.start, rate);
  write_seconds(out.key("length"), marker.length, rate);
  out.end_object();
}

json::Value effect_json_items() {
  json::Value items = json::Value::array();
  // The cast relies on the effect identifiers running from 0 to kRackEffectCount - 1 without gaps.
  for (std::size_t i = 0; i < dsp::kRackEffectCount; ++i) {
    items.push_back(effect_item(static_cast<dsp::RackEffectId>(i)));
  }
  return items;
}

json::Value loudness_json(const dsp::LoudnessReport& report) {
  json::Value dc_offset = json::Value::array();
  for (const float offset : report.dc_offset) {
    dc_offset.push_back(json::f32_value(offset));
  }
  Members object(8);
  // The streaming flag compares strictly: a true peak of exactly -1.0 gives false, -0.9 gives
  // true.
  object.set("integrated_lufs", optional_f64(report.integrated_lufs))
      .set("loudness_range_lu", optional_f64(report.loudness_range_lu))
      .set("true_peak_dbtp", json::f32_value(report.true_peak_dbtp))
      .set("peak_db", json::f32_value(report.peak_db))
      .set("rms_db", json::f32_value(report.rms_db))
      .set("dc_offset", std::move(dc_offset))
      .set("clipped_percent", json::f32_value(report.clipped_percent))
      .set("true_peak_too_high_for_streaming", report.true_peak_dbtp > -1.0f);
  return object.take();
}

}  // namespace sound_app::ai
