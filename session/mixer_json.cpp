#include <charconv>

#include "base/json/json.h"
#include "session/json_support.h"
#include "session/mixer.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json::into;
using json_support::append;
using json_support::fail;
using json_support::finish;
using json_support::into_enum;

json::Result<AutoPoint> read_point(const Json& value) {
  AutoPoint point;
  return finish(json::RecordReader("AutoPoint")
                    .required("at", into(point.at))
                    .required("value", into(point.value))
                    .optional("curve", into_enum(point.curve))
                    .read(value),
                point);
}

json::Result<Send> read_send(const Json& value) {
  Send send;
  return finish(json::RecordReader("Send")
                    .required("bus", into(send.bus))
                    .required("level_db", into(send.level_db))
                    .optional("pre_fader", into(send.pre_fader))
                    .optional("automation", into(send.automation, Automation::deserialize))
                    .read(value),
                send);
}

json::Result<Insert> read_insert(const Json& value) {
  std::optional<Effect> effect;
  bool enabled = true;
  std::map<std::uint64_t, Automation> lanes;
  auto read = json::RecordReader("Insert")
                  .required("effect", into(effect, Effect::deserialize))
                  .optional("enabled", into(enabled))
                  .optional("automation", into(lanes, Insert::deserialize_lanes))
                  .read(value);
  if (!read) return fail<Insert>(std::move(read.error()));
  return Insert{*effect, enabled, std::move(lanes)};
}

// Digits only, without a leading zero (other than "0" itself), within u64.
std::optional<std::uint64_t> parameter_number(std::string_view key) {
  if (key.empty() || (key.size() > 1 && key.front() == '0')) return std::nullopt;
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  // from_chars takes no sign and no space; a fraction or exponent leaves text over.
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return number;
}

Json points_value(const std::vector<AutoPoint>& points) {
  Json array = Json::array();
  array.get_ref<json::Array&>().reserve(points.size());
  for (const AutoPoint& point : points) array.push_back(point.serialize());
  return array;
}

}  // namespace

json::Result<std::vector<AutoPoint>> AutoPoint::deserialize_list(const Json& value) {
  return json::read_sequence(value, read_point);
}

Json AutoPoint::serialize() const {
  Json object = Json::object();
  append(object, "at", Json(at));
  append(object, "value", json::f32_value(value));
  append(object, "curve", json_support::enum_value(curve));
  return object;
}

json::Result<Automation> Automation::deserialize(const Json& value) {
  Automation lane;
  return finish(json::RecordReader("Automation")
                    .required("points", into(lane.points, AutoPoint::deserialize_list))
                    .read(value),
                lane);
}

Json Automation::serialize() const {
  Json object = Json::object();
  append(object, "points", points_value(points));
  return object;
}

json::Result<Strip> Strip::deserialize(const Json& value) {
  Strip strip;
  return finish(
      json::RecordReader("Strip")
          .optional("volume_db", into(strip.volume_db))
          .optional("pan", into(strip.pan))
          .optional("pan_law", into_enum(strip.pan_law))
          .optional("mute", into(strip.mute))
          .optional("solo", into(strip.solo))
          .optional("volume_automation", into(strip.volume_automation, Automation::deserialize))
          .optional("pan_automation", into(strip.pan_automation, Automation::deserialize))
          .read(value),
      strip);
}

Json Strip::serialize() const {
  Json object = Json::object();
  append(object, "volume_db", json::f32_value(volume_db));
  append(object, "pan", json::f32_value(pan));
  append(object, "pan_law", json_support::enum_value(pan_law));
  append(object, "mute", Json(mute));
  append(object, "solo", Json(solo));
  append(object, "volume_automation", volume_automation.serialize());
  append(object, "pan_automation", pan_automation.serialize());
  return object;
}

json::Result<std::vector<Send>> Send::deserialize_list(const Json& value) {
  return json::read_sequence(value, read_send);
}

Json Send::serialize_list(const std::vector<Send>& sends) {
  Json array = Json::array();
  for (const Send& send : sends) {
    Json object = Json::object();
    append(object, "bus", Json(send.bus));
    append(object, "level_db", json::f32_value(send.level_db));
    append(object, "pre_fader", Json(send.pre_fader));
    append(object, "automation", send.automation.serialize());
    array.push_back(std::move(object));
  }
  return array;
}

json::Result<std::vector<Insert>> Insert::deserialize_list(const Json& value) {
  return json::read_sequence(value, read_insert);
}

json::Result<std::map<std::uint64_t, Automation>> Insert::deserialize_lanes(const Json& value) {
  using Lanes = std::map<std::uint64_t, Automation>;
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
    lanes.emplace(*number, std::move(*lane));
  }
  return lanes;
}

Json Insert::serialize_list(const std::vector<Insert>& inserts) {
  Json array = Json::array();
  for (const Insert& insert : inserts) {
    Json lanes = Json::object();
    for (const auto& [number, lane] : insert.automation) {
      append(lanes, std::to_string(number), lane.serialize());
    }
    Json object = Json::object();
    append(object, "effect", insert.effect.serialize());
    append(object, "enabled", Json(insert.enabled));
    append(object, "automation", std::move(lanes));
    array.push_back(std::move(object));
  }
  return array;
}

}  // namespace sound_app::session
