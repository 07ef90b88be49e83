/*
 * Turns sessions and their markers, spans, loudness targets and buses into JSON and back through
 * one constexpr field table per type. `Session::deserialize` only reads, while `from_value` is the
 * full way in from a stored value: it reads, validates against the standard limits, then scans the
 * ids in use and moves the id counter past them. A failure at any of these steps ends it with a
 * DocumentError, so the caller never gets a half-checked session.
 */
#include "base/json/json.h"
#include "session/json_fields.h"
#include "session/session.h"

namespace sound_app::session {
namespace {

namespace json = base::json;

constexpr auto kMarker = json_fields::Record<Marker>("Marker")
                             .required("name", &Marker::name)
                             .required("start", &Marker::start)
                             .optional("length", &Marker::length)
                             .optional("note", &Marker::note);

// The table does not compare the two ends, so a plain `deserialize` says nothing about their
// order.
constexpr auto kSpan =
    json_fields::Record<Span>("Span").required("start", &Span::start).required("end", &Span::end);

constexpr auto kLoudnessTarget = json_fields::Record<LoudnessTarget>("LoudnessTarget")
                                     .required("lufs", &LoudnessTarget::lufs)
                                     .required("true_peak_db", &LoudnessTarget::true_peak_db);

constexpr auto kBus = json_fields::Record<Bus>("Bus")
                          .required("id", &Bus::id)
                          .required("name", &Bus::name)
                          .optional("strip", &Bus::strip)
                          .optional("output", &Bus::output)
                          .optional("sends", &Bus::sends)
                          .optional("inserts", &Bus::inserts);

// Only the sample rate is required, so {"sample_rate": 48000} already has every key a session must
// have.
constexpr auto kSession = json_fields::Record<Session>("Session")
                              .required("sample_rate", &Session::sample_rate)
                              .optional("tracks", &Session::tracks)
                              .optional("buses", &Session::buses)
                              .optional("master", &Session::master)
                              .optional("master_inserts", &Session::master_inserts)
                              .optional("media", &Session::media)
                              .optional("markers", &Session::markers)
                              .optional("loop_span", &Session::loop_span)
                              .optional("punch", &Session::punch)
                              .optional("loudness_target", &Session::loudness_target)
                              .optional("next_id", &Session::next_id);

}  // namespace

json::Result<Marker> Marker::deserialize(const Json& value) { return kMarker.read(value); }

Json Marker::serialize() const { return kMarker.write(*this); }

json::Result<Span> Span::deserialize(const Json& value) { return kSpan.read(value); }

Json Span::serialize() const { return kSpan.write(*this); }

json::Result<LoudnessTarget> LoudnessTarget::deserialize(const Json& value) {
  return kLoudnessTarget.read(value);
}

Json LoudnessTarget::serialize() const { return kLoudnessTarget.write(*this); }

json::Result<Bus> Bus::deserialize(const Json& value) { return kBus.read(value); }

Json Bus::serialize() const { return kBus.write(*this); }

json::Result<Session> Session::deserialize(const Json& value) { return kSession.read(value); }

// Returns a Result, unlike the other writers here, because the media list holds paths and one that
// is not UTF-8 cannot be written.
json::Result<Json> Session::serialize() const { return kSession.write(*this); }

std::expected<Session, DocumentError> Session::from_value(const Json& value) {
  auto session = deserialize(value);
  if (!session) {
    // Passing the reader's text through `AudioError::damaged` words it the same way as the damage
    // that validation reports below.
    return std::unexpected(
        DocumentError::damaged(base::AudioError::damaged(session.error().text()).message()));
  }
  if (auto valid = session->validate(SessionLimits{}); !valid) {
    const base::AudioError& error = valid.error();
    // Kept apart from damage so that a caller can tell a session beyond the limits from a broken
    // one.
    if (error.kind() == base::AudioError::Kind::OverLimit) {
      return std::unexpected(DocumentError::limit(std::string(*error.text())));
    }
    return std::unexpected(DocumentError::damaged(error.message()));
  }
  // One maximum covers tracks, clips, buses and media, since the counter must end up above them
  // all. A send's `bus` only refers to an id, so it is not scanned. With nothing to scan this
  // stays 0.
  std::uint64_t largest = 0;
  for (const Track& track : session->tracks) {
    largest = std::max(largest, track.id);
    for (const Clip& clip : track.clips) largest = std::max(largest, clip.id);
  }
  for (const Bus& bus : session->buses) largest = std::max(largest, bus.id);
  for (const MediaRef& ref : session->media) largest = std::max(largest, ref.id);
  // A counter past the ceiling would hand out ids that wrap or never read back.
  if (largest >= kIdCeiling || session->next_id > kIdCeiling) {
    // The bounds differ by one: an id must lie below the ceiling, but the counter may equal it.
    // `take_next_id` leaves it there after handing out kIdCeiling − 1, and such a session still
    // loads, though it gets no further ids.
    return std::unexpected(DocumentError::damaged("ids near the end of the range"));
  }
  // Only raises the counter: with a largest id of 41, a stored 7 becomes 42 and a stored 50 stays.
  // The check above keeps the + 1 from overflowing, and a stored 0 ends up as at least 1.
  session->next_id = std::max(session->next_id, largest + 1);
  // Moves the value into an expected with another error type. The shared lists have no move
  // operations, so they are shared here rather than moved.
  return std::move(*session);
}

}  // namespace sound_app::session
