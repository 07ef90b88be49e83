#include "base/json/json.h"
#include "session/json_support.h"
#include "session/track.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json::into;
using json_support::append;
using json_support::fail;
using json_support::finish;
using json_support::into_enum;
using json_support::into_shared;

constexpr std::array<std::string_view, 2> kOutputNames{"Master", "Bus"};

}  // namespace

json::Result<Fade> Fade::deserialize(const Json& value) {
  Fade fade;
  return finish(json::RecordReader("Fade")
                    .required("length", into(fade.length))
                    .optional("shape", into_enum(fade.shape))
                    .read(value),
                fade);
}

Json Fade::serialize() const {
  Json object = Json::object();
  append(object, "length", Json(length));
  append(object, "shape", json_support::enum_value(shape));
  return object;
}

json::Result<Ducking> Ducking::deserialize(const Json& value) {
  Ducking ducking;
  return finish(
      json::RecordReader("Ducking").required("amount_db", into(ducking.amount_db)).read(value),
      ducking);
}

Json Ducking::serialize() const {
  Json object = Json::object();
  append(object, "amount_db", json::f32_value(amount_db));
  return object;
}

json::Result<Output> Output::deserialize(const Json& value) {
  auto variant = json::read_variant(value, kOutputNames);
  if (!variant) return fail<Output>(std::move(variant.error()));
  if (variant->index == 0) {
    if (auto unit = json::read_unit_payload(*variant); !unit)
      return fail<Output>(std::move(unit.error()));
    return Output::master();
  }
  auto payload = json::read_payload(*variant);
  if (!payload) return fail<Output>(std::move(payload.error()));
  auto id = json::read_integer<std::uint64_t>(payload->get());
  if (!id) return fail<Output>(std::move(id.error()));
  return Output::to_bus(*id);
}

Json Output::serialize() const {
  if (!is_bus()) return Json("Master");
  Json object = Json::object();
  append(object, "Bus", Json(bus));
  return object;
}

json::Result<Clip> Clip::deserialize(const Json& value) {
  Clip clip;
  return json_support::finish_with_extra(
      json::RecordReader("Clip")
          .required("id", into(clip.id))
          .required("name", into(clip.name))
          .required("media", into(clip.media))
          .required("start", into(clip.start))
          .required("offset", into(clip.offset))
          .required("length", into(clip.length))
          .optional("gain_db", into(clip.gain_db))
          .optional("fade_in", into(clip.fade_in, Fade::deserialize))
          .optional("fade_out", into(clip.fade_out, Fade::deserialize))
          .optional("stretch", into(clip.stretch))
          .optional("pitch_semitones", into(clip.pitch_semitones))
          .optional("muted", into(clip.muted))
          .keep_unknown(clip.extra)
          .read(value),
      clip);
}

Json Clip::serialize() const {
  Json object = Json::object();
  append(object, "id", Json(id));
  append(object, "name", Json(name));
  append(object, "media", Json(media));
  append(object, "start", Json(start));
  append(object, "offset", Json(offset));
  append(object, "length", Json(length));
  append(object, "gain_db", json::f32_value(gain_db));
  append(object, "fade_in", fade_in.serialize());
  append(object, "fade_out", fade_out.serialize());
  append(object, "stretch", json::f64_value(stretch));
  append(object, "pitch_semitones", json::f32_value(pitch_semitones));
  append(object, "muted", Json(muted));
  json_support::append_extra(object, extra);
  return object;
}

json::Result<Track> Track::deserialize(const Json& value) {
  Track track;
  return json_support::finish_with_extra(
      json::RecordReader("Track")
          .required("id", into(track.id))
          .required("name", into(track.name))
          .optional("kind", into_enum(track.kind))
          .required("channels", into(track.channels))
          .optional("clips", into_shared(track.clips, Clip::deserialize))
          .optional("strip", into(track.strip, Strip::deserialize))
          .optional("output", into(track.output, Output::deserialize))
          .optional("sends", into(track.sends, Send::deserialize_list))
          .optional("inserts", into(track.inserts, Insert::deserialize_list))
          .optional("ducking", json_support::into_optional(track.ducking, Ducking::deserialize))
          .optional("armed", into(track.armed))
          .optional("crossfade", into_enum(track.crossfade))
          .keep_unknown(track.extra)
          .read(value),
      track);
}

Json Track::serialize() const {
  Json object = Json::object();
  append(object, "id", Json(id));
  append(object, "name", Json(name));
  append(object, "kind", json_support::enum_value(kind));
  append(object, "channels", Json(channels));
  Json clip_array = Json::array();
  clip_array.get_ref<json::Array&>().reserve(clips.size());
  for (const Clip& clip : clips) clip_array.push_back(clip.serialize());
  append(object, "clips", std::move(clip_array));
  append(object, "strip", strip.serialize());
  append(object, "output", output.serialize());
  append(object, "sends", Send::serialize_list(sends));
  append(object, "inserts", Insert::serialize_list(inserts));
  append(object, "ducking", ducking ? ducking->serialize() : Json(nullptr));
  append(object, "armed", Json(armed));
  if (crossfade != FadeShape::EqualPower) {
    append(object, "crossfade", json_support::enum_value(crossfade));
  }
  json_support::append_extra(object, extra);
  return object;
}

}  // namespace sound_app::session
