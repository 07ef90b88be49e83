/*
 * Edits the tracks, clips, media and master settings of a session, and builds new sessions from
 * defaults, a template or a sound file. Clip edits look a clip up by id and then change it through
 * the lists' edit calls. Where clips may come to overlap, adding one or setting its fades re-sorts
 * the track and derives crossfades from the overlaps. Media entries are shared by clips through
 * their id, so removing clips ends with a pass that drops entries no clip names. New ids come from
 * the session's counter, and running out makes the edit return nothing.
 */
#include "document/edits/session_edits.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/fill_placeholders.h"
#include "base/saturating.h"
#include "texts/lookup.h"

namespace sound_app::document {
namespace {

using session::Clip;
using session::Fade;
using session::FadeShape;
using session::Session;
using session::Track;
using session::TrackKind;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kMostDefaultTracks = 64;
constexpr float kMusicDuckingDb = 10.0f;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > kMax - a ? kMax : a + b; }

// The saturating sum keeps the end from wrapping to a position before the start.
std::uint64_t clip_end(const Clip& clip) { return saturating_add(clip.start, clip.length); }


void sort_and_crossfade(Track& track) {
  sort_clips(track);
  update_crossfades(track, track.crossfade);
}

}  // namespace

// The result is how many media frames pass per session frame. Media at 48000 in a 24000 session
// gives 2.0, and a stretch of 2 brings that to 1.0. Media that is missing or has rate 0 counts as
// being at the session's rate, and the floors keep both divisors above zero.
double source_rate_factor(const Session& session, const Clip& clip) {
  double rate = 1.0;
  for (const session::MediaRef& media : session.media) {
    if (media.id == clip.media) {
      if (media.sample_rate != 0) {
        rate = static_cast<double>(media.sample_rate) / std::max<std::uint32_t>(session.sample_rate, 1);
      }
      break;
    }
  }
  return rate / std::max(clip.stretch, 0.01);
}

std::optional<ClipPlace> find_clip(const session::SharedList<Track>& tracks, std::uint64_t id) {
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const auto& clips = tracks[t].clips;
    for (std::size_t c = 0; c < clips.size(); ++c) {
      if (clips[c].id == id) return ClipPlace{t, c};
    }
  }
  return std::nullopt;
}

void sort_clips(Track& track) {
  track.clips.stable_sort([](const Clip& a, const Clip& b) { return a.start < b.start; });
}

void update_crossfades(Track& track, FadeShape shape) {
  auto& clips = track.clips;
  if (clips.size() < 2) return;
  // Neighbours are found through a sorted list of indices, so the result does not depend on the
  // clips being stored in start order.
  std::vector<std::size_t> order(clips.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [&](std::size_t i) { return clips[i].start; });
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    const Clip& a = clips[order[k]];
    const Clip& b = clips[order[k + 1]];
    // The overlap ends where the first of the two clips ends. Clips [0, 100) and [80, 200) give a
    // fade of 20, and a clip [50, 80) inside [0, 200) gives 30.
    const std::uint64_t shared_end = std::min(clip_end(a), clip_end(b));
    // Clips that merely touch or lie apart keep the fades they have.
    if (shared_end <= b.start) continue;
    const Fade fade{shared_end - b.start, shape};
    // Comparing first avoids an edit, and the copy it may cause in a shared list, when the fade is
    // already right. The second clip is read again by index because the first edit may have
    // replaced the storage behind b.
    if (a.fade_out != fade) clips.edit(order[k]).fade_out = fade;
    if (clips[order[k + 1]].fade_in != fade) clips.edit(order[k + 1]).fade_in = fade;
  }
}

std::optional<std::uint64_t> split_clip(Session& session, std::uint64_t id, std::uint64_t at) {
  const auto place = find_clip(session.tracks, id);
  if (!place) return std::nullopt;
  const Clip& clip = session.tracks[place->track].clips[place->clip];
  // The cut must lie strictly inside the clip, so neither half is empty. The id is taken after
  // this check, so a refused position uses none up.
  if (at <= clip.start || at >= clip_end(clip)) return std::nullopt;
  const auto new_id = session.take_next_id();
  if (!new_id) return std::nullopt;

  const std::uint64_t diff = at - clip.start;
  // The offset counts media frames while the cut is in session frames, hence the conversion.
  // Cutting a clip at 100 of length 50 at 120 leaves 20 frames on the left and 30 on the right; at
  // a factor of 2 the right half starts 40 media frames further in.
  const double media_frames = static_cast<double>(diff) * source_rate_factor(session, clip);
  Clip right = clip;
  right.id = *new_id;
  right.start = at;
  right.offset = saturating_add(clip.offset, base::saturating_round<std::uint64_t>(media_frames));
  right.length = clip.length - diff;
  // The fades at the cut are cleared on both sides so playback runs on without a dip. The left
  // half keeps the original fade in and the right half the original fade out.
  right.fade_in = Fade{0, FadeShape::EqualPower};

  Track& track = session.tracks.edit(place->track);
  Clip& left = track.clips.edit(place->clip);
  left.length = diff;
  left.fade_out = Fade{0, FadeShape::EqualPower};
  // The left half is finished before this append, which may move the clips and invalidate the
  // reference to it.
  track.clips.push_back(std::move(right));
  sort_clips(track);
  return *new_id;
}

std::optional<std::uint64_t> add_clip(Session& session, std::size_t track_index,
                                      std::uint64_t media, std::string name, std::uint64_t start,
                                      std::uint64_t length) {
  const auto id = session.take_next_id();
  if (!id || track_index >= session.tracks.size()) return std::nullopt;
  Clip clip;
  clip.id = *id;
  clip.name = std::move(name);
  clip.media = media;
  clip.start = start;
  clip.length = length;
  Track& track = session.tracks.edit(track_index);
  track.clips.push_back(std::move(clip));
  // A clip placed over a neighbour gets its crossfade at once, in the shape stored on the track.
  sort_and_crossfade(track);
  return *id;
}

void remove_clips(Session& session, std::span<const std::uint64_t> ids, bool ripple) {
  for (const std::uint64_t id : ids) {
    const auto place = find_clip(session.tracks, id);
    if (!place) continue;
    const Clip& removed = session.tracks[place->track].clips[place->clip];
    // Start and length are copied out because the erase below ends the life of the clip they are
    // read from.
    const std::uint64_t removed_start = removed.start;
    const std::uint64_t removed_length = removed.length;
    auto& clips = session.tracks.edit(place->track).clips;
    // Walking backwards means an erase shifts only clips that were already visited.
    for (std::size_t c = clips.size(); c-- > 0;) {
      if (clips[c].id == id) clips.erase(c);
    }
    if (!ripple) continue;
    for (std::size_t c = 0; c < clips.size(); ++c) {
      const std::uint64_t start = clips[c].start;
      // Ripple pulls later clips on the same track left by the removed length: after removing
      // [100, 150), a clip at 200 moves to 150. Starts stop at 0 instead of wrapping. Later ids in
      // the list are looked up in the already shifted track.
      if (start < removed_start || removed_length == 0) continue;
      clips.edit(c).start = start > removed_length ? start - removed_length : 0;
    }
  }
  // Pruning once after the loop is enough, as it looks at what the remaining clips use.
  prune_unused_media(session);
}

void prune_unused_media(Session& session) {
  // Use is gathered over every track first, so media shared with a clip elsewhere stays.
  std::unordered_set<std::uint64_t> used;
  for (const Track& track : session.tracks) {
    for (const Clip& clip : track.clips) used.insert(clip.media);
  }
  for (std::size_t m = session.media.size(); m-- > 0;) {
    if (!used.contains(session.media[m].id)) session.media.erase(m);
  }
}

void set_clip_fades(Session& session, std::uint64_t id, bool set_in, std::uint64_t fade_in,
                    bool set_out, std::uint64_t fade_out) {
  const auto place = find_clip(session.tracks, id);
  if (!place) return;
  Track& track = session.tracks.edit(place->track);
  Clip& clip = track.clips.edit(place->clip);
  // The fade in is served first and the fade out gets what is left, so together they fit the clip.
  // With length 100, a fade in of 70 and a fade out of 50 become 70 and 30. A side that is not set
  // keeps its length but is held to the same limit.
  const std::uint64_t in = std::min(set_in ? fade_in : clip.fade_in.length, clip.length);
  const std::uint64_t out =
      std::min(set_out ? fade_out : clip.fade_out.length, clip.length - in);
  clip.fade_in.length = in;
  clip.fade_out.length = out;
  // std::clamp hands a NaN back unchanged; the reopen check refuses it.
  clip.gain_db = std::clamp(clip.gain_db, -60.0f, 24.0f);
  // Crossfades are applied last, so where the clip overlaps a neighbour the overlap decides the
  // fade instead of the requested length.
  sort_and_crossfade(track);
}

std::uint64_t add_media(Session& session, session::MediaRef media) {
  // A fingerprint of size 0 is not compared, so such media is appended as a new entry. On a match
  // the existing id is returned and the given entry dropped, so clips must name the returned id.
  if (media.fingerprint.size != 0) {
    for (const session::MediaRef& existing : session.media) {
      if (existing.fingerprint.same_contents(media.fingerprint)) return existing.id;
    }
  }
  const std::uint64_t id = media.id;
  session.media.push_back(std::move(media));
  return id;
}

std::optional<std::uint64_t> add_track(Session& session, std::string name, TrackKind kind,
                                       bool after, std::size_t index) {
  const auto id = session.take_next_id();
  if (!id) return std::nullopt;
  Track track;
  track.id = *id;
  track.name = std::move(name);
  track.kind = kind;
  track.channels = kind == TrackKind::Dialogue ? 1 : 2;
  if (kind == TrackKind::Music) track.ducking = session::Ducking{kMusicDuckingDb};
  const std::size_t count = session.tracks.size();
  // With four tracks, adding after index 1 gives position 2. Without `after`, or with an index
  // past the end, the track goes last.
  const std::size_t position = after && index < count ? index + 1 : count;
  insert_track_at(session.tracks, position, std::move(track));
  return *id;
}

void insert_track_at(session::SharedList<Track>& tracks, std::size_t index, Track track) {
  tracks.insert(std::min(index, tracks.size()), std::move(track));
}

Session with_default_tracks(std::uint32_t sample_rate, std::size_t count) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  // A count of 0 still gives one track.
  const std::size_t tracks = std::clamp<std::size_t>(count, 1, kMostDefaultTracks);
  Session session = Session::create(sample_rate);
  for (std::size_t n = 1; n <= tracks; ++n) {
    switch (n) {
      case 1:
        add_track(session, std::string(texts.track_kind_voice), TrackKind::Dialogue, false, 0);
        break;
      case 2:
        // The name builds on the first track, which exists by now because the loop starts at 1 and
        // each call appends.
        add_track(session, fmt::format("{} 2", session.tracks[0].name), TrackKind::Dialogue, false,
                  0);
        break;
      case 3:
        add_track(session, std::string(texts.track_kind_music), TrackKind::Music, false, 0);
        break;
      case 4:
        add_track(session, std::string(texts.track_kind_effects), TrackKind::Effects, false, 0);
        break;
      default:
        add_track(session,
                  ui::fill_placeholders(texts.track_name_numbered, {{"n", std::to_string(n)}}),
                  TrackKind::Other, false, 0);
    }
  }
  return session;
}

Session podcast_template(std::uint32_t sample_rate) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  Session session = Session::create(sample_rate);
  add_track(session, std::string(texts.track_name_host), TrackKind::Dialogue, false, 0);
  add_track(session, std::string(texts.track_name_guest), TrackKind::Dialogue, false, 0);
  add_track(session, std::string(texts.track_kind_music), TrackKind::Music, false, 0);
  add_track(session, std::string(texts.track_kind_effects), TrackKind::Effects, false, 0);
  session::Marker intro;
  intro.name = texts.marker_name_intro;
  session::Marker interview;
  interview.name = texts.marker_name_interview;
  // The marker sits 30 seconds in, for example at frame 1440000 at 48000 Hz. Widening before the
  // multiplication keeps it from overflowing 32 bits.
  interview.start = std::uint64_t{30} * sample_rate;
  session.markers = session::SharedList<session::Marker>({std::move(intro), std::move(interview)});
  session.loudness_target = session::LoudnessTarget{-16.0, -1.0};
  return session;
}

std::pair<Session, std::shared_ptr<audio::MediaCache>> from_sound_file(
    std::shared_ptr<const dsp::AudioBuffer> audio) {
  const std::uint64_t channels = audio->channels.size();
  const std::uint64_t frames = audio->frames();
  Session session = Session::create(std::max<std::uint32_t>(audio->sample_rate, 1));
  // Ids 1 to 3 are given out by hand below, so the counter has to start above them to keep later
  // ids unique.
  session.next_id = 10;

  session::MediaRef media;
  media.id = 1;
  // The media keeps the buffer's own rate, even if it is 0, while the session's rate is held to at
  // least 1.
  media.sample_rate = audio->sample_rate;
  media.channels = channels;
  media.frames = frames;
  session.media.push_back(std::move(media));

  Clip clip;
  clip.id = 3;
  clip.media = 1;
  clip.length = frames;
  Track track;
  track.id = 2;
  track.name = "file";
  track.kind = TrackKind::Other;
  track.channels = std::clamp<std::uint64_t>(channels, 1, 2);
  track.clips.push_back(std::move(clip));
  session.tracks.push_back(std::move(track));

  auto cache = std::make_shared<audio::MediaCache>();
  // The cache key must equal the media id the clip names, as that links the clip to its samples.
  // The buffer is moved here, so its sizes were read beforehand.
  cache->insert(1, std::move(audio));
  return {std::move(session), std::move(cache)};
}

bool add_track_insert(Session& session, std::uint64_t track_id, session::Effect effect) {
  const auto track = std::ranges::find(session.tracks, track_id, &Track::id);
  if (track == session.tracks.end()) return false;
  // The search only reads; the change goes through edit, which needs a position and not an
  // iterator.
  const auto index = static_cast<std::size_t>(track - session.tracks.begin());
  session.tracks.edit(index).inserts.push_back(session::Insert{std::move(effect), true, {}});
  return true;
}

void add_compressor_insert(Session& session, std::uint64_t track_id) {
  const session::Compressor compressor{.threshold_db = -20.0f,
                                       .ratio = 3.0f,
                                       .attack_ms = 10.0f,
                                       .release_ms = 150.0f,
                                       .knee_db = 6.0f,
                                       .makeup_db = 0.0f};
  (void)add_track_insert(session, track_id, compressor);
}

float match_master_loudness(Session& session, const session::LoudnessTarget& target, float gain_db) {
  constexpr float kLowestMaster = -40.0f;
  constexpr float kHighestMaster = 24.0f;
  constexpr float kCeilingBelowTarget = 0.3f;
  // The sum is held to the master's limits, so the returned volume can differ from what was asked:
  // 0 dB plus 30 dB gives 24.
  session.master.volume_db = std::clamp(session.master.volume_db + gain_db, kLowestMaster, kHighestMaster);
  // Existing limiters are removed first, so repeated calls do not stack them and the new one ends
  // up last among the master inserts.
  std::erase_if(session.master_inserts, [](const session::Insert& insert) {
    return insert.effect.get_if<session::Limiter>() != nullptr;
  });
  // The limiter is set a little below the target peak: a target of -1.0 gives -1.3.
  const session::Limiter limiter{static_cast<float>(target.true_peak_db) - kCeilingBelowTarget, 0.0f, 100.0f};
  session.master_inserts.push_back(session::Insert{limiter, true, {}});
  session.loudness_target = target;
  return session.master.volume_db;
}

}  // namespace sound_app::document
