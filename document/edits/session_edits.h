#pragma once

// The edits of a multitrack session. Each changes the session that the caller
// owns (a copy of the current step's, whose shared lists are copied on write)
// and records no history; the caller commits the result.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "audio/media_cache.h"
#include "session/session.h"

namespace sound_app::document {

// Where a clip lies: the index of its track and its index in the track's clips.
struct ClipPlace {
  std::size_t track = 0;
  std::size_t clip = 0;
};

// The first clip with this id, tracks in order, clips in list order.
std::optional<ClipPlace> find_clip(const session::SharedList<session::Track>& tracks,
                                   std::uint64_t id);

// Media frames per timeline frame of the clip: the media's rate over the session's, divided by
// the clip's stretch (at least 0.01).
double source_rate_factor(const session::Session& session, const session::Clip& clip);

// Orders the track's clips by start, keeping the order of equal starts.
void sort_clips(session::Track& track);

// Fades overlapping neighbours into each other over their overlap in `shape`.
void update_crossfades(session::Track& track, session::FadeShape shape);

// Splits the clip strictly inside it at `at`; the right part gets a new id,
// which is the result. Nothing changes when `at` is not inside the clip.
std::optional<std::uint64_t> split_clip(session::Session& session, std::uint64_t id,
                                        std::uint64_t at);

// Places a new clip on the track at `track_index`. The id is taken even when
// there is no such track (the result is then none).
std::optional<std::uint64_t> add_clip(session::Session& session, std::size_t track_index,
                                      std::uint64_t media, std::string name, std::uint64_t start,
                                      std::uint64_t length);

// Removes the clips with these ids. With `ripple` the later clips of the same
// track close the gap, never moving before the removed clip's start. Media that
// no clip uses any more go too.
void remove_clips(session::Session& session, std::span<const std::uint64_t> ids, bool ripple);

// Drops the media entries that no clip uses; the list stays shared when every
// entry is used.
void prune_unused_media(session::Session& session);

// Sets the fade lengths asked for (the others stay) and fits them into the
// clip, the fade-in first, with the gain held to -60 … +24 dB.
void set_clip_fades(session::Session& session, std::uint64_t id, bool set_in,
                    std::uint64_t fade_in, bool set_out, std::uint64_t fade_out);

// The id clips must use for `media`: that of an entry with the same contents,
// or `media.id` after appending it.
std::uint64_t add_media(session::Session& session, session::MediaRef media);

// A new empty track, after the track at `index` or at the end. Result: its id
// (none only when the session's ids have run out).
std::optional<std::uint64_t> add_track(session::Session& session, std::string name,
                                       session::TrackKind kind, bool after, std::size_t index);

void insert_track_at(session::SharedList<session::Track>& tracks, std::size_t index,
                     session::Track track);

// A session with 1 to 64 ready-named tracks (0 counts as 1, more as 64).
session::Session with_default_tracks(std::uint32_t sample_rate, std::size_t count);

// Host, guest, music and sound effects, two markers and a podcast loudness target.
session::Session podcast_template(std::uint32_t sample_rate);

// A session playing the single file's samples as one clip on one track, with
// the media cache that holds them.
std::pair<session::Session, std::shared_ptr<audio::MediaCache>> from_sound_file(
    std::shared_ptr<const dsp::AudioBuffer> audio);

// Appends an enabled insert of `effect`, without automation, to the rack of the
// first track with this id; false when no track has it.
bool add_track_insert(session::Session& session, std::uint64_t track_id, session::Effect effect);

// Appends an enabled compressor with its standard settings to the track's rack.
void add_compressor_insert(session::Session& session, std::uint64_t track_id);

// Brings the mix to `target`: the master moves by `gain_db`, held within -40 … +24 dB; its
// limiters give way to one limiter 0.3 dB under the target's true peak, last in the chain;
// the target becomes the session's. Result: the master's new volume.
float match_master_loudness(session::Session& session, const session::LoudnessTarget& target, float gain_db);

}  // namespace sound_app::document
