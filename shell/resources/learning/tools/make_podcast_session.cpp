// Writes the podcast sample's session file: three tracks at 44.1 kHz, Host and Guest with three
// clips each cut from the dialogue, Music with one clip of the piano piece, lowered and faded in
// and out. The media are named by their file names alone, so the session opens only beside them;
// every time stamp is fixed, so the same inputs always give the same bytes. The build runs it.
//
//   orv_make_podcast_session <Dialogue.flac> <Piano.mp3> <thumbnail.png> <out.zsound>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "audio/decode.h"
#include "document/document.h"
#include "document/document_value.h"
#include "document/edits/session_edits.h"
#include "document/session_file/write_session_file.h"
#include "session/session.h"

namespace {

using namespace sound_app;

constexpr std::uint32_t kSessionRate = 44100;
// Where the dialogue's six turns are cut, in seconds; the host speaks the even ones.
constexpr std::array<double, 7> kTurns{0.0, 6.0, 12.0, 18.0, 24.0, 31.0, 37.45};
constexpr float kMusicGainDb = -14.0F;

// 2026-01-01 00:00 UTC for every stamp the file carries.
class FixedClock final : public base::Clock {
 public:
  std::chrono::steady_clock::time_point monotonic_now() const override { return {}; }
  std::chrono::system_clock::time_point wall_now() const override {
    return std::chrono::system_clock::time_point{std::chrono::seconds{1767225600}};
  }
};

int fail(const std::string& message) {
  std::fprintf(stderr, "orv_make_podcast_session: %s\n", message.c_str());
  return 1;
}

struct Medium {
  std::uint64_t id = 0;
  std::uint32_t rate = 0;
  std::uint64_t frames = 0;
};

// Adds the file as a medium named `name` alone (the companion's name beside the session), with a
// fixed modification time.
std::expected<Medium, std::string> add_medium(session::Session& session, const std::filesystem::path& path,
                                              const std::filesystem::path& name) {
  auto decoded = audio::decode_audio_file(path, session::AudioLimits{});
  if (!decoded) return std::unexpected(path.string() + ": " + decoded.error().message());
  const std::uint64_t id = session.next_id++;
  auto media = session::MediaRef::for_file(id, path, std::nullopt);
  if (!media) return std::unexpected(path.string() + ": " + media.error().message());
  media->path = name;
  media->relative = name;
  media->fingerprint.modified_ns = 0;
  media->sample_rate = decoded->samples.sample_rate;
  media->channels = decoded->samples.channels.size();
  media->frames = decoded->samples.frames();
  const Medium medium{document::add_media(session, *media), media->sample_rate, media->frames};
  return medium;
}

std::uint64_t timeline_frames(double seconds) { return static_cast<std::uint64_t>(seconds * kSessionRate); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: orv_make_podcast_session <Dialogue.flac> <Piano.mp3> <thumbnail.png> <out.zsound>");
  session::Session session = session::Session::create(kSessionRate);
  const auto host = document::add_track(session, "Host", session::TrackKind::Dialogue, false, 0);
  const auto guest = document::add_track(session, "Guest", session::TrackKind::Dialogue, false, 0);
  const auto music = document::add_track(session, "Music", session::TrackKind::Music, false, 0);
  if (!host || !guest || !music) return fail("the tracks did not fit");
  session.tracks.edit(2).channels = 2;

  const auto dialogue = add_medium(session, argv[1], "Dialogue.flac");
  if (!dialogue) return fail(dialogue.error());
  const auto piano = add_medium(session, argv[2], "Piano.mp3");
  if (!piano) return fail(piano.error());

  for (std::size_t turn = 0; turn + 1 < kTurns.size(); ++turn) {
    const std::uint64_t start = timeline_frames(kTurns[turn]);
    const std::uint64_t length = timeline_frames(kTurns[turn + 1]) - start;
    const auto clip = document::add_clip(session, turn % 2, dialogue->id, "Dialogue", start, length);
    if (!clip) return fail("a dialogue clip did not fit");
    session::Track& track = session.tracks.edit(turn % 2);
    session::Clip& placed = track.clips.edit(track.clips.size() - 1);
    placed.offset = static_cast<std::uint64_t>(kTurns[turn] * dialogue->rate);
  }

  const std::uint64_t music_length =
      std::min(timeline_frames(kTurns.back()), piano->frames * kSessionRate / std::max<std::uint32_t>(piano->rate, 1));
  const auto bed = document::add_clip(session, 2, piano->id, "Piano", 0, music_length);
  if (!bed) return fail("the music clip did not fit");
  session.tracks.edit(2).clips.edit(0).gain_db = kMusicGainDb;
  document::set_clip_fades(session, *bed, true, timeline_frames(2.0), true, timeline_frames(4.0));

  std::ifstream thumbnail_in(argv[3], std::ios::binary);
  const document::Bytes thumbnail{std::istreambuf_iterator<char>(thumbnail_in), {}};
  if (!thumbnail_in || thumbnail.empty()) return fail(std::string("cannot read ") + argv[3]);

  const document::Document document{.metadata = session::Json::object(), .picture = std::nullopt,
                                    .body = std::move(session)};
  document::CarriedContainer carried;
  carried.created = 1767225600;
  auto value = document::document_to_value(document, carried);
  if (!value) return fail(value.error().text());
  value->thumbnail = thumbnail;
  if (auto written = document::write_session_file(argv[4], *value, false, FixedClock{}); !written) {
    return fail(written.error().display());
  }
  return 0;
}
