/*
 * Decides whether a session may be used, and finds an order in which its buses can be processed.
 * Session::validate stops at the first fault: it tests sizes, builds sets of media and bus ids,
 * then goes through tracks with their clips, buses and the master. Automation points are summed
 * along the way and compared once at the end, just before bus_order looks for loops. IdSet is the
 * hash set behind the lookups, and its size also reveals repeated ids.
 */
#include "session/validation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "session/chars.h"
#include "session/session.h"

namespace sound_app::session {
namespace {

using base::AudioError;
using Check = std::expected<void, AudioError>;

std::unexpected<AudioError> too_many(std::string_view what) {
  return std::unexpected(AudioError::over_limit(fmt::format("too many {}", what)));
}

std::unexpected<AudioError> damaged(std::string_view text) {
  return std::unexpected(AudioError::damaged(std::string(text)));
}

// Inclusive ranges; NaN fails every one.
template <class T>
bool within(T value, T low, T high) {
  return value >= low && value <= high;
}

template <class T>
bool within_abs(T value, T bound) {
  // A NaN compares false with the bound, so it is refused without a test of its own.
  return std::fabs(value) <= bound;
}

// One range for clip gain, strip volume, send level and the lanes that automate volume and sends.
bool level_ok(float db) { return within(db, -144.0f, 24.0f); }

// An empty lane passes. The test is a plain function pointer, so level_ok, pan_ok and finite can
// be handed in by name.
bool lane_all(const Automation& lane, bool (*ok)(float)) {
  for (const AutoPoint& point : lane.points) {
    if (!ok(point.value)) return false;
  }
  return true;
}

bool finite(float value) { return std::isfinite(value); }
bool pan_ok(float pan) { return within_abs(pan, 1.0f); }

std::uint64_t strip_points(const Strip& strip) {
  return strip.volume_automation.points.size() + strip.pan_automation.points.size();
}

template <class List, class Id>
IdSet ids_of(const List& list, Id id_of) {
  std::vector<std::uint64_t> ids;
  ids.reserve(list.size());
  for (const auto& item : list) ids.push_back(id_of(item));
  return IdSet(ids);
}

Check check_clip(const Clip& clip, const IdSet& media_ids, const SessionLimits& limits) {
  if (!media_ids.contains(clip.media)) return damaged("a clip uses a missing media entry");
  if (!within(clip.stretch, 0.1, 10.0) || !within_abs(clip.pitch_semitones, 36.0f)) {
    return damaged("clip stretch or pitch out of range");
  }
  if (!level_ok(clip.gain_db)) return damaged("clip gain out of range");
  // Compares by subtraction because start + length could wrap and look small. With start = max −
  // 10 the room is 10, so length 11 fails.
  if (clip.length > std::numeric_limits<std::uint64_t>::max() - clip.start ||
      has_more_chars_than(clip.name, limits.max_name_chars)) {
    return damaged("clip out of range");
  }
  return {};
}

}  // namespace

// Open addressing with linear probing. The capacity stays a power of two, which the masks here and
// in slot_of need: 8 ids give 16 slots, 9 ids give 32.
IdSet::IdSet(const std::vector<std::uint64_t>& ids) {
  std::size_t capacity = 16;
  while (capacity < 2 * ids.size()) capacity *= 2;  // at most half full
  slots_.assign(capacity, kEmpty);
  for (std::uint64_t id : ids) {
    // The value that marks a free slot can also be a real id, so it is kept in a flag outside the
    // table and counted once.
    if (id == kEmpty) {
      size_ += holds_empty_value_ ? 0 : 1;
      holds_empty_value_ = true;
      continue;
    }
    std::size_t slot = slot_of(id);
    while (slots_[slot] != kEmpty && slots_[slot] != id) slot = (slot + 1) & (capacity - 1);
    // The probe also stops at an equal id, which leaves size_ unchanged. A size below the number
    // of ids given thus means duplicates.
    if (slots_[slot] == kEmpty) {
      slots_[slot] = id;
      ++size_;
    }
  }
}

std::size_t IdSet::slot_of(std::uint64_t id) const {
  // Fibonacci hashing spreads dense and strided ids alike.
  return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
}

bool IdSet::contains(std::uint64_t id) const {
  if (id == kEmpty) return holds_empty_value_;
  // Ends because at least half the slots are free; a full table would make the search for an
  // absent id run forever.
  for (std::size_t slot = slot_of(id);; slot = (slot + 1) & (slots_.size() - 1)) {
    if (slots_[slot] == id) return true;
    if (slots_[slot] == kEmpty) return false;
  }
}

std::expected<void, AudioError> check_audio_format(const AudioLimits& limits,
                                                   std::uint32_t sample_rate,
                                                   std::uint64_t channels) {
  if (channels == 0) return damaged("no channels");
  if (channels > limits.max_channels) {
    return std::unexpected(AudioError::over_limit(fmt::format("{} channels", channels)));
  }
  if (sample_rate < limits.min_sample_rate || sample_rate > limits.max_sample_rate) {
    return std::unexpected(AudioError::over_limit(fmt::format("sample rate {} Hz", sample_rate)));
  }
  return {};
}

// Shared by tracks, buses and the master. It adds the points of sends and inserts to the caller's
// running total but leaves the comparison to the caller.
Check check_rack(const SessionLimits& limits, const BusIdSet& bus_ids,
                 std::span<const Insert> inserts, std::span<const Send> sends,
                 std::uint64_t& automation_total) {
  // Counts come first, so an oversized list is refused before its entries are walked.
  if (inserts.size() > limits.max_effects_per_rack) return too_many("effects in one rack");
  if (sends.size() > limits.max_sends_per_strip) return too_many("sends");
  for (const Send& send : sends) {
    if (!bus_ids.contains(send.bus)) return damaged("a send goes to a missing bus");
    if (!level_ok(send.level_db) || !lane_all(send.automation, level_ok)) {
      return damaged("send level out of range");
    }
    automation_total += send.automation.points.size();
  }
  for (const Insert& insert : inserts) {
    // Looks at the settings whether or not the insert is enabled.
    if (!insert.effect.settings_in_range()) return damaged("effect setting out of range");
    for (const auto& [number, lane] : insert.automation) {
      if (!lane_all(lane, finite)) return damaged("effect setting out of range");
    }
    for (const auto& [number, lane] : insert.automation) automation_total += lane.points.size();
  }
  return {};
}

Check check_strip(const Strip& strip) {
  if (!level_ok(strip.volume_db) || !pan_ok(strip.pan) ||
      !lane_all(strip.volume_automation, level_ok) || !lane_all(strip.pan_automation, pan_ok)) {
    return damaged("volume or pan out of range");
  }
  return {};
}

Check Session::validate(const SessionLimits& limits) const {
  // A session has no channel count of its own; the 1 is a valid value that leaves just the sample
  // rate to fail.
  if (auto format = check_audio_format(AudioLimits{}, sample_rate, 1); !format) return format;

  if (tracks.size() > limits.max_tracks) return too_many("tracks");
  if (buses.size() > limits.max_buses) return too_many("buses");
  if (media.size() > limits.max_media_files) return too_many("media files");
  if (markers.size() > limits.max_markers) return too_many("markers");

  const IdSet media_ids = ids_of(media, [](const MediaRef& ref) { return ref.id; });
  const BusIdSet bus_ids = ids_of(buses, [](const Bus& bus) { return bus.id; });
  // Equal ids collapse in the set: buses 10, 10 and 11 give size 2 against 3.
  if (bus_ids.size() < buses.size()) return damaged("two buses share an id");

  std::uint64_t clip_total = 0;
  std::uint64_t automation_total = 0;
  std::unordered_set<std::uint64_t> track_ids;
  track_ids.reserve(tracks.size());
  for (const Track& track : tracks) {
    if (!track_ids.insert(track.id).second) return damaged("two tracks share an id");
    if (track.channels != 1 && track.channels != 2) return damaged("tracks are mono or stereo");
    if (has_more_chars_than(track.name, limits.max_name_chars)) {
      return std::unexpected(AudioError::over_limit("track name too long"));
    }
    if (track.output.is_bus() && !bus_ids.contains(track.output.bus)) {
      return damaged("a track goes to a missing bus");
    }
    if (auto rack = check_rack(limits, bus_ids, track.inserts, track.sends, automation_total);
        !rack) {
      return rack;
    }
    if (auto strip = check_strip(track.strip); !strip) return strip;
    if (track.ducking && !within(track.ducking->amount_db, 0.0f, 60.0f)) {
      return damaged("ducking out of range");
    }
    automation_total += strip_points(track.strip);
    clip_total += track.clips.size();
    // Tested before this track's clips are examined, so the work on clips stays bounded by the
    // limit.
    if (clip_total > limits.max_clips) return too_many("clips");
    for (const Clip& clip : track.clips) {
      if (auto checked = check_clip(clip, media_ids, limits); !checked) return checked;
    }
  }

  for (const Bus& bus : buses) {
    if (auto rack = check_rack(limits, bus_ids, bus.inserts, bus.sends, automation_total); !rack) {
      return rack;
    }
    if (auto strip = check_strip(bus.strip); !strip) return strip;
    automation_total += strip_points(bus.strip);
    // bus_ids was filled from all buses beforehand, so a bus may name one that comes later in the
    // list.
    if (bus.output.is_bus() && !bus_ids.contains(bus.output.bus)) {
      return damaged("a bus goes to a missing bus");
    }
  }

  // The master has no sends, hence the empty list.
  if (auto rack = check_rack(limits, bus_ids, master_inserts, {}, automation_total); !rack) {
    return rack;
  }
  if (auto strip = check_strip(master); !strip) return strip;
  automation_total += strip_points(master);

  if (loudness_target && (!within(loudness_target->lufs, -60.0, 0.0) ||
                          !within(loudness_target->true_peak_db, -12.0, 0.0))) {
    return damaged("loudness target out of range");
  }
  if (automation_total > limits.max_automation_points) return too_many("automation points");
  // Used here just to detect a loop; the order itself is dropped.
  if (auto order = bus_order(buses); !order) return std::unexpected(std::move(order.error()));
  return {};
}

// A topological sort: a bus comes after all buses that feed it by send or output. The result holds
// positions in the list, not ids.
std::expected<std::vector<std::size_t>, AudioError> Session::bus_order(
    const SharedList<Bus>& buses) {
  const std::size_t n = buses.size();
  std::unordered_map<std::uint64_t, std::size_t> position_of;
  position_of.reserve(n);
  for (std::size_t i = 0; i < n; ++i) position_of[buses[i].id] = i;  // the later one wins

  std::vector<std::vector<std::size_t>> successors(n);
  std::vector<std::size_t> incoming(n, 0);
  auto add_edge = [&](std::size_t from, std::uint64_t target) {
    const auto found = position_of.find(target);
    // Unknown targets make no edge. validate() has refused them already, but direct callers may
    // pass them.
    if (found == position_of.end()) return;
    // A target named twice gets two edges and two arrivals, so the countdown below still reaches
    // zero exactly once.
    successors[from].push_back(found->second);
    ++incoming[found->second];
  };
  for (std::size_t j = 0; j < n; ++j) {
    for (const Send& send : buses[j].sends) add_edge(j, send.bus);
    if (buses[j].output.is_bus()) add_edge(j, buses[j].output.bus);
  }

  std::vector<std::size_t> ready;
  for (std::size_t i = 0; i < n; ++i) {
    if (incoming[i] == 0) ready.push_back(i);
  }
  std::vector<std::size_t> order;
  order.reserve(n);
  while (!ready.empty()) {
    // Takes the newest ready bus, so the result is the same on each run for the same list.
    const std::size_t bus = ready.back();
    ready.pop_back();
    order.push_back(bus);
    for (std::size_t next : successors[bus]) {
      if (--incoming[next] == 0) ready.push_back(next);
    }
  }
  // Buses in a loop, or fed by one, never reach zero arrivals and so are missing from the order.
  if (order.size() < n) return damaged("buses feed each other in a loop");
  return order;
}

}  // namespace sound_app::session
