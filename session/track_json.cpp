/*
 * Converts tracks, clips, fades, ducking and outputs to JSON and back. All but Output are
 * described by constant tables that pair a key with a member, and one table serves both reading
 * and writing, so the two directions share their key names. Output is a choice between two
 * variants and is handled by hand. Ranges and references to other objects are left to
 * Session::validate.
 */
#include "base/json/json.h"
#include "session/json_fields.h"
#include "session/track.h"

namespace sound_app::session {
namespace {

namespace json = base::json;

// The position in this array is the index that read_variant reports: deserialize takes 0 as Master
// and the other as Bus, so the order matters.
constexpr std::array<std::string_view, 2> kOutputNames{"Master", "Bus"};

constexpr auto kFade = json_fields::Record<Fade>("Fade")
                           .required("length", &Fade::length)
                           .optional("shape", &Fade::shape);

// The on flag has no key here, so ducking that is read back takes its default, on.
constexpr auto kDucking =
    json_fields::Record<Ducking>("Ducking").required("amount_db", &Ducking::amount_db);

// Ducking that is switched off is written as none.
struct DuckingWhileOn : json_fields::OptionalOf<json_fields::Codec<Ducking>> {
  // Ducking that is present but off is written as null, like absent ducking, so its amount is lost
  // on saving.
  Json write(const std::optional<Ducking>& ducking) const {
    return ducking && ducking->on ? ducking->serialize() : Json(nullptr);
  }
};

// These strings are the keys in saved files; renaming one makes older files lack a required key or
// lose an optional value.
constexpr auto kClip = json_fields::Record<Clip>("Clip")
                           .required("id", &Clip::id)
                           .required("name", &Clip::name)
                           .required("media", &Clip::media)
                           .required("start", &Clip::start)
                           .required("offset", &Clip::offset)
                           .required("length", &Clip::length)
                           .optional("gain_db", &Clip::gain_db)
                           .optional("fade_in", &Clip::fade_in)
                           .optional("fade_out", &Clip::fade_out)
                           .optional("stretch", &Clip::stretch)
                           .optional("pitch_semitones", &Clip::pitch_semitones)
                           .optional("muted", &Clip::muted);

// The table sets no bounds: a track with 3 channels is refused by validate(), not by an entry
// here.
constexpr auto kTrack = json_fields::Record<Track>("Track")
                            .required("id", &Track::id)
                            .required("name", &Track::name)
                            .optional("kind", &Track::kind)
                            .required("channels", &Track::channels)
                            .optional("clips", &Track::clips)
                            .optional("strip", &Track::strip)
                            .optional("output", &Track::output)
                            .optional("sends", &Track::sends)
                            .optional("inserts", &Track::inserts)
                            .optional("ducking", &Track::ducking, DuckingWhileOn{})
                            .optional("armed", &Track::armed)
                            .optional("crossfade", &Track::crossfade,
                                      json_fields::LeftOutAt<FadeShape>{FadeShape::EqualPower});

}  // namespace

json::Result<Fade> Fade::deserialize(const Json& value) { return kFade.read(value); }

Json Fade::serialize() const { return kFade.write(*this); }

json::Result<Ducking> Ducking::deserialize(const Json& value) { return kDucking.read(value); }

Json Ducking::serialize() const { return kDucking.write(*this); }

json::Result<Output> Output::deserialize(const Json& value) {
  using json_support::fail;
  auto variant = json::read_variant(value, kOutputNames);
  if (!variant) return fail<Output>(std::move(variant.error()));
  if (variant->index == 0) {
    // Master carries no data, so its payload has to pass as a unit before the variant is accepted.
    if (auto unit = json::read_unit_payload(*variant); !unit)
      return fail<Output>(std::move(unit.error()));
    return Output::master();
  }
  auto payload = json::read_payload(*variant);
  if (!payload) return fail<Output>(std::move(payload.error()));
  // Any unsigned 64-bit id is taken here; whether such a bus exists can be told only with the
  // whole session at hand.
  auto id = json::read_integer<std::uint64_t>(payload->get());
  if (!id) return fail<Output>(std::move(id.error()));
  return Output::to_bus(*id);
}

Json Output::serialize() const {
  // Master becomes the plain string "Master", while a bus becomes an object with one key, for
  // example {"Bus": 10}.
  if (!is_bus()) return Json("Master");
  Json object = Json::object();
  json_support::append(object, "Bus", Json(bus));
  return object;
}

json::Result<Clip> Clip::deserialize(const Json& value) { return kClip.read(value); }

Json Clip::serialize() const { return kClip.write(*this); }

json::Result<Track> Track::deserialize(const Json& value) { return kTrack.read(value); }

Json Track::serialize() const { return kTrack.write(*this); }

}  // namespace sound_app::session
