#include "base/json/json.h"
#include "session/json_support.h"
#include "session/session.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json::into;
using json_support::append;
using json_support::fail;
using json_support::finish;
using json_support::into_shared;

template <class T>
Json array_of(const SharedList<T>& list) {
  Json array = Json::array();
  array.get_ref<json::Array&>().reserve(list.size());
  for (const T& item : list) array.push_back(item.serialize());
  return array;
}

template <class T>
Json optional_value(const std::optional<T>& value) {
  return value ? value->serialize() : Json(nullptr);
}

}  // namespace

json::Result<Marker> Marker::deserialize(const Json& value) {
  Marker marker;
  return finish(json::RecordReader("Marker")
                    .required("name", into(marker.name))
                    .required("start", into(marker.start))
                    .optional("length", into(marker.length))
                    .optional("note", into(marker.note))
                    .read(value),
                marker);
}

Json Marker::serialize() const {
  Json object = Json::object();
  append(object, "name", Json(name));
  append(object, "start", Json(start));
  append(object, "length", Json(length));
  append(object, "note", Json(note));
  return object;
}

json::Result<Span> Span::deserialize(const Json& value) {
  Span span;
  return finish(json::RecordReader("Span")
                    .required("start", into(span.start))
                    .required("end", into(span.end))
                    .read(value),
                span);
}

Json Span::serialize() const {
  Json object = Json::object();
  append(object, "start", Json(start));
  append(object, "end", Json(end));
  return object;
}

json::Result<LoudnessTarget> LoudnessTarget::deserialize(const Json& value) {
  LoudnessTarget target;
  return finish(json::RecordReader("LoudnessTarget")
                    .required("lufs", into(target.lufs))
                    .required("true_peak_db", into(target.true_peak_db))
                    .read(value),
                target);
}

Json LoudnessTarget::serialize() const {
  Json object = Json::object();
  append(object, "lufs", json::f64_value(lufs));
  append(object, "true_peak_db", json::f64_value(true_peak_db));
  return object;
}

json::Result<Bus> Bus::deserialize(const Json& value) {
  Bus bus;
  return json_support::finish_with_extra(
      json::RecordReader("Bus")
          .required("id", into(bus.id))
          .required("name", into(bus.name))
          .optional("strip", into(bus.strip, Strip::deserialize))
          .optional("output", into(bus.output, Output::deserialize))
          .optional("sends", into(bus.sends, Send::deserialize_list))
          .optional("inserts", into(bus.inserts, Insert::deserialize_list))
          .keep_unknown(bus.extra)
          .read(value),
      bus);
}

Json Bus::serialize() const {
  Json object = Json::object();
  append(object, "id", Json(id));
  append(object, "name", Json(name));
  append(object, "strip", strip.serialize());
  append(object, "output", output.serialize());
  append(object, "sends", Send::serialize_list(sends));
  append(object, "inserts", Insert::serialize_list(inserts));
  json_support::append_extra(object, extra);
  return object;
}

json::Result<Session> Session::deserialize(const Json& value) {
  Session session;
  return json_support::finish_with_extra(
      json::RecordReader("Session")
          .required("sample_rate", into(session.sample_rate))
          .optional("tracks", into_shared(session.tracks, Track::deserialize))
          .optional("buses", into_shared(session.buses, Bus::deserialize))
          .optional("master", into(session.master, Strip::deserialize))
          .optional("master_inserts", into(session.master_inserts, Insert::deserialize_list))
          .optional("media", into_shared(session.media, MediaRef::deserialize))
          .optional("markers", into_shared(session.markers, Marker::deserialize))
          .optional("loop_span", json_support::into_optional(session.loop_span, Span::deserialize))
          .optional("punch", json_support::into_optional(session.punch, Span::deserialize))
          .optional("loudness_target", json_support::into_optional(session.loudness_target,
                                                                   LoudnessTarget::deserialize))
          .optional("next_id", into(session.next_id))
          .keep_unknown(session.extra)
          .read(value),
      session);
}

json::Result<Json> Session::serialize() const {
  Json media_array = Json::array();
  media_array.get_ref<json::Array&>().reserve(media.size());
  for (const MediaRef& ref : media) {
    auto value = ref.serialize();
    if (!value) return value;
    media_array.push_back(std::move(*value));
  }
  Json object = Json::object();
  append(object, "sample_rate", Json(static_cast<std::uint64_t>(sample_rate)));
  append(object, "tracks", array_of(tracks));
  append(object, "buses", array_of(buses));
  append(object, "master", master.serialize());
  append(object, "master_inserts", Insert::serialize_list(master_inserts));
  append(object, "media", std::move(media_array));
  append(object, "markers", array_of(markers));
  append(object, "loop_span", optional_value(loop_span));
  append(object, "punch", optional_value(punch));
  append(object, "loudness_target", optional_value(loudness_target));
  append(object, "next_id", Json(next_id));
  json_support::append_extra(object, extra);
  return object;
}

std::expected<Session, DocumentError> Session::from_value(const Json& value) {
  auto session = deserialize(value);
  if (!session) {
    return std::unexpected(
        DocumentError::damaged(base::AudioError::damaged(session.error().text()).message()));
  }
  if (auto valid = session->validate(SessionLimits{}); !valid) {
    const base::AudioError& error = valid.error();
    if (error.kind() == base::AudioError::Kind::OverLimit) {
      return std::unexpected(DocumentError::limit(std::string(*error.text())));
    }
    return std::unexpected(DocumentError::damaged(error.message()));
  }
  std::uint64_t largest = 0;
  for (const Track& track : session->tracks) {
    largest = std::max(largest, track.id);
    for (const Clip& clip : track.clips) largest = std::max(largest, clip.id);
  }
  for (const Bus& bus : session->buses) largest = std::max(largest, bus.id);
  for (const MediaRef& ref : session->media) largest = std::max(largest, ref.id);
  // A counter past the ceiling would hand out ids that wrap or never read back.
  if (largest >= kIdCeiling || session->next_id > kIdCeiling) {
    return std::unexpected(DocumentError::damaged("ids near the end of the range"));
  }
  session->next_id = std::max(session->next_id, largest + 1);
  return std::move(*session);
}

}  // namespace sound_app::session
