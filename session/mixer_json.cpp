/*
 * Reads and writes automation points, lanes, strips, sends and inserts as JSON. Plain records go
 * through constexpr field tables, while inserts are read and written by hand, because their lanes
 * form an object keyed by parameter number. Reading nests from the outside in: a list of inserts
 * reads each insert, which reads its lanes, which read their points.
 */
#include <charconv>

#include "base/json/json.h"
#include "session/json_fields.h"
#include "session/mixer.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json_support::append;
using json_support::fail;

constexpr auto kAutoPoint = json_fields::Record<AutoPoint>("AutoPoint")
                                .required("at", &AutoPoint::at)
                                .required("value", &AutoPoint::value)
                                .optional("curve", &AutoPoint::curve);

// A lane is stored as an object around its points, not as a bare array.
constexpr auto kAutomation =
    json_fields::Record<Automation>("Automation").required("points", &Automation::points);

constexpr auto kStrip = json_fields::Record<Strip>("Strip")
                            .optional("volume_db", &Strip::volume_db)
                            .optional("pan", &Strip::pan)
                            .optional("pan_law", &Strip::pan_law)
                            .optional("mute", &Strip::mute)
                            .optional("solo", &Strip::solo)
                            .optional("volume_automation", &Strip::volume_automation)
                            .optional("pan_automation", &Strip::pan_automation);

// The bus is only an id at this level; whether a bus with that id exists cannot be told from the
// send alone.
constexpr auto kSend = json_fields::Record<Send>("Send")
                           .required("bus", &Send::bus)
                           .required("level_db", &Send::level_db)
                           .optional("pre_fader", &Send::pre_fader)
                           .optional("automation", &Send::automation);

// Gathers the fields in locals and builds the Insert in one go at the end, so that no Insert
// exists before its effect has been read. `enabled` and the lanes start with the same defaults as
// in the struct.
json::Result<Insert> read_insert(const Json& value) {
  std::optional<Effect> effect;
  bool enabled = true;
  std::map<std::uint64_t, Automation> lanes;
  auto read = json::RecordReader("Insert")
                  .required("effect", json::into(effect, Effect::deserialize))
                  .optional("enabled", json::into(enabled))
                  .optional("automation", json::into(lanes, Insert::deserialize_lanes))
                  .read(value);
  if (!read) return fail<Insert>(std::move(read.error()));
  // Dereferencing `effect` relies on the check above: its key is required, so a read that
  // succeeded has filled it.
  return Insert{*effect, enabled, std::move(lanes)};
}

// Digits only, without a leading zero (other than "0" itself), within u64.
std::optional<std::uint64_t> parameter_number(std::string_view key) {
  // The empty test comes first because `front()` needs a character. Refusing leading zeros leaves
  // each number one spelling: "7" passes and "07" does not, so two different keys cannot name the
  // same parameter.
  if (key.empty() || (key.size() > 1 && key.front() == '0')) return std::nullopt;
  std::uint64_t number = 0;
  // Both results matter: 18446744073709551616, one above the largest u64, sets the error, while
  // "1.5" sets none and merely stops after the 1.
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  // from_chars takes no sign and no space; a fraction or exponent leaves text over.
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return number;
}

}  // namespace

json::Result<std::vector<AutoPoint>> AutoPoint::deserialize_list(const Json& value) {
  return kAutoPoint.read_list(value);
}

Json AutoPoint::serialize() const { return kAutoPoint.write(*this); }

Json AutoPoint::serialize_list(const std::vector<AutoPoint>& points) {
  return kAutoPoint.write_list(points);
}

json::Result<Automation> Automation::deserialize(const Json& value) {
  return kAutomation.read(value);
}

Json Automation::serialize() const { return kAutomation.write(*this); }

json::Result<Strip> Strip::deserialize(const Json& value) { return kStrip.read(value); }

Json Strip::serialize() const { return kStrip.write(*this); }

json::Result<std::vector<Send>> Send::deserialize_list(const Json& value) {
  return kSend.read_list(value);
}

Json Send::serialize_list(const std::vector<Send>& sends) { return kSend.write_list(sends); }

json::Result<std::vector<Insert>> Insert::deserialize_list(const Json& value) {
  return json::read_sequence(value, read_insert);
}

json::Result<std::map<std::uint64_t, Automation>> Insert::deserialize_lanes(const Json& value) {
  using Lanes = std::map<std::uint64_t, Automation>;
  // A null is refused as well; a set without lanes is an empty object.
  if (!value.is_object()) return fail<Lanes>(json::invalid_type(value, "a map"));
  Lanes lanes;
  for (const auto& [key, lane_value] : json::members_of(value)) {
    const auto number = parameter_number(key);
    if (!number) {
      return fail<Lanes>(
          json::invalid_value(Json(key), "a parameter number in plain decimal digits"));
    }
    auto lane = Automation::deserialize(lane_value);
    if (!lane) return fail<Lanes>(std::move(lane.error()));
    // The map orders lanes by number, so the order of the keys in the object is not kept.
    // `emplace` does not replace a lane already stored under the same number.
    lanes.emplace(*number, std::move(*lane));
  }
  return lanes;
}

// The keys here must match those in `read_insert`; no shared table ties the two together.
Json Insert::serialize_list(const std::vector<Insert>& inserts) {
  Json array = Json::array();
  for (const Insert& insert : inserts) {
    Json lanes = Json::object();
    // Lanes come out in numeric order, 2 before 10, where sorting the keys as text would put "10"
    // first. `to_string` writes no leading zero, as `parameter_number` demands on the way back.
    for (const auto& [number, lane] : insert.automation) {
      append(lanes, std::to_string(number), lane.serialize());
    }
    Json object = Json::object();
    append(object, "effect", insert.effect.serialize());
    append(object, "enabled", Json(insert.enabled));
    // Written even without lanes, as an empty object, which reads back as an empty map.
    append(object, "automation", std::move(lanes));
    array.push_back(std::move(object));
  }
  return array;
}

}  // namespace sound_app::session
