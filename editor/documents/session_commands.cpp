// The commands that change the active session in one gesture each: a track's volume, pan, mute
// and solo; moving, trimming, fading and the gain of a clip; an automation point; and placing a
// finished recording take.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/saturating.h"
#include "document/edits/session_edits.h"
#include "editor/actions/edit_frame.h"
#include "editor/actions/live_mix.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "engine/engine_command.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using session::Session;

constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
// Used by trim_end as the length of media that is absent from the list or records 0 frames, so
// that the end of such a clip has a far but finite limit.
constexpr std::uint64_t kUnknownMediaFrames = (std::uint64_t{1} << 62) - 1;
constexpr float kLowestGainDb = -60.0f;
constexpr float kHighestGainDb = 24.0f;

// Compares b with the room left above a, because a + b itself would wrap: with a = kLast - 5 and b
// = 10 the result is kLast, not 4.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > kLast - a ? kLast : a + b; }
// Stops at 0 where unsigned subtraction would wrap: 5 less 3 is 2, 3 less 5 is 0.
std::uint64_t floor_sub(std::uint64_t a, std::uint64_t b) { return b > a ? 0 : a - b; }

// One kind for moves, trims, fades and gain, so commit_merging is told the same kind whichever of
// these a gesture uses.
const document::EditKind kClipDrag = document::edit_kind(document::Adjustment::ClipDrag);

// Searches by id on every call. The index is a position in the given session's track list, so it
// must not outlive a change of that list.
std::optional<std::size_t> track_index(const Session& session, std::uint64_t id) {
  const auto it = std::ranges::find(session.tracks, id, &session::Track::id);
  if (it == session.tracks.end()) return std::nullopt;
  return static_cast<std::size_t>(std::ranges::distance(session.tracks.begin(), it));
}

// The clip's fades within its length and its gain within range, its track sorted and crossfaded.
void fit_clip(Session& session, std::uint64_t clip_id) { document::set_clip_fades(session, clip_id, false, 0, false, 0); }

// Moves the left edge while the end stays put: start, offset and length change together, so the
// audio that remains keeps its place on the timeline. With factor 2, start 100, offset 40 and
// length 50, the edge may go from 80 to 149; a request of 110 gives offset 60, length 40 and start
// 110.
void trim_start(Session& session, std::uint64_t clip_id, std::uint64_t requested) {
  const auto place = document::find_clip(session.tracks, clip_id);
  if (!place) return;
  const session::Clip& clip = session.tracks[place->track].clips[place->clip];
  if (clip.length == 0) return;  // a clip of no length has no edge to move
  const double factor = document::source_rate_factor(session, clip);
  const std::uint64_t end = saturating_add(clip.start, clip.length);
  // The earliest start is where the offset would reach 0. The offset counts source frames, so
  // dividing by the factor turns it into timeline frames, and rounding down keeps the new offset
  // from falling below 0.
  const std::uint64_t lower =
      floor_sub(clip.start, base::saturating_truncate<std::uint64_t>(std::floor(static_cast<double>(clip.offset) / factor)));
  // Leaves at least one frame. Without the return for zero length above, a clip with offset 0
  // would put this bound below `lower`, which std::clamp does not allow.
  const std::uint64_t upper = end - 1;
  const std::uint64_t start = std::clamp(requested, lower, upper);
  // Worked out in floating point because the edge can also go left, and an unsigned difference
  // would wrap. It needs the old start, so it comes before the fields are overwritten.
  const double moved = static_cast<double>(start) - static_cast<double>(clip.start);
  session::Clip& edited = session.tracks.edit(place->track).clips.edit(place->clip);
  edited.offset = base::saturating_round<std::uint64_t>(static_cast<double>(edited.offset) + factor * moved);
  edited.length = end - start;
  edited.start = start;
  fit_clip(session, clip_id);
}

// Moves only the right edge, up to the end of the media. With 1000 media frames, offset 200,
// factor 2 and start 50, 800 source frames remain, which last 400 on the timeline; the end may lie
// from 51 to 450, and a request of 600 gives length 400.
void trim_end(Session& session, std::uint64_t clip_id, std::uint64_t requested) {
  const auto place = document::find_clip(session.tracks, clip_id);
  if (!place) return;
  const session::Clip& clip = session.tracks[place->track].clips[place->clip];
  const auto media = std::ranges::find(session.media, clip.media, &session::MediaRef::id);
  const std::uint64_t media_frames =
      media == session.media.end() || media->frames == 0 ? kUnknownMediaFrames : media->frames;
  const std::uint64_t available = floor_sub(media_frames, clip.offset);
  const double factor = document::source_rate_factor(session, clip);
  const auto longest = base::saturating_truncate<std::uint64_t>(std::floor(static_cast<double>(available) / factor));
  const std::uint64_t lower = saturating_add(clip.start, 1);
  // An offset at or past the media's end makes `longest` 0. The minimum of 1 then keeps this bound
  // from falling below `lower`, and the clip keeps one frame.
  const std::uint64_t upper = saturating_add(clip.start, std::max<std::uint64_t>(longest, 1));
  session.tracks.edit(place->track).clips.edit(place->clip).length = std::clamp(requested, lower, upper) - clip.start;
  fit_clip(session, clip_id);
}

// Takes a copy of the clip, erases the original and appends the copy to the target, so a move
// within one track follows the same path as a move between two.
void move_clip_to(Session& session, const ClipMove& move) {
  const auto place = document::find_clip(session.tracks, move.clip_id);
  // Both checks stand before the erase: a stale target index found later would already have cost
  // the session its clip.
  if (!place || move.target_track >= session.tracks.size()) return;
  session::Clip moved = session.tracks[place->track].clips[place->clip];
  moved.start = move.start;
  session::Track& source = session.tracks.edit(place->track);
  // Runs from the back so that an erase does not shift entries still to be visited.
  for (std::size_t i = source.clips.size(); i-- > 0;) {
    if (source.clips[i].id == move.clip_id) source.clips.erase(i);
  }
  session::Track& target = session.tracks.edit(static_cast<std::size_t>(move.target_track));
  target.clips.push_back(std::move(moved));
  // The clip was appended at the end whatever its start, so the list is put in order before the
  // crossfades are worked out.
  document::sort_clips(target);
  document::update_crossfades(target, target.crossfade);
}

// Keeps the point at its index by holding it strictly between its neighbours wherever there is
// room: with neighbours at 100 and 200 it may lie from 101 to 199, so a request of 250 gives 199.
// A stale track, lane or point index changes nothing.
void move_point(Session& session, const AutomationPointEdit& edit) {
  const auto index = track_index(session, edit.track_id);
  if (!index) return;
  session::Track& track = session.tracks.edit(*index);
  const float value = document::clamp_value(track.inserts, edit.lane, edit.value);
  session::Automation* automation = document::lane_automation_mut(track, edit.lane);
  if (!automation || edit.point >= automation->points.size()) return;
  auto& points = automation->points;
  const std::size_t i = static_cast<std::size_t>(edit.point);
  const std::uint64_t lower = i == 0 ? 0 : saturating_add(points[i - 1].at, 1);
  std::uint64_t at = std::max(edit.at, lower);
  // The last point has no upper limit. Where the neighbours leave no gap, as at 100 and 101, the
  // inner max lets the lower bound win and the point lands on 101.
  if (i + 1 < points.size()) at = std::min(at, std::max(floor_sub(points[i + 1].at, 1), lower));
  points[i].at = at;
  points[i].value = value;
}

// Clears [start, end) on the track: each clip across it is split at both edges and the inside
// removed without ripple.
void clear_span(Session& session, std::uint64_t track_id, std::uint64_t start, std::uint64_t end) {
  const auto index = track_index(session, track_id);
  if (!index) return;
  // The ids are gathered first because the splits below change the very clip list this loop walks.
  std::vector<std::uint64_t> overlapping;
  for (const session::Clip& clip : session.tracks[*index].clips) {
    // Both ranges are half open, so a clip that ends exactly at `start` or begins exactly at `end`
    // is left alone.
    if (clip.start < end && saturating_add(clip.start, clip.length) > start) overlapping.push_back(clip.id);
  }
  std::vector<std::uint64_t> inside;
  for (const std::uint64_t id : overlapping) {
    // The id that the first split returns stands for the part from `start` on; without one, the
    // clip itself is taken. For a clip from 0 to 100 and a span from 30 to 60, the second split
    // parts 30 to 60 from 60 to 100, and the middle piece is removed.
    const std::uint64_t taken = document::split_clip(session, id, start).value_or(id);
    (void)document::split_clip(session, taken, end);
    inside.push_back(taken);
  }
  document::remove_clips(session, inside, false);
}

// A switch of track `index` reaches the mix that plays this very tab at once.
void send_to_running_mix(Editor& editor, const DocumentTab& tab, engine::CommandKind kind, std::size_t index,
                         bool on) {
  engine::EngineCommand command = engine::EngineCommand::of(kind);
  command.flag = on ? 1 : 0;
  // The command names the track by its position in the list, not by its id.
  command.word1 = index;
  send_to_playing_mix(editor, tab.id, command);
}

}  // namespace

// Applies `change` to a copy and offers that copy to commit_merging, so the change never works on
// the tab's own document. When the active document is not a session, `change` does not run.
bool Editor::merge_session_edit(document::EditKind kind, std::string_view label,
                                const std::function<void(Session&)>& change, EditorContext& cx,
                                const std::function<void()>& after_recorded) {
  DocumentTab* tab = active();
  if (!tab) return false;
  document::Document next = tab->document();
  if (auto* session = std::get_if<Session>(&next.body)) change(*session);
  const auto committed = tab->commit_merging(std::move(next), kind, label, now(cx));
  if (!committed) {
    notify_info(committed.error());
    return false;
  }
  // An accepted commit can still report that nothing was recorded. Neither hook runs then, and the
  // caller gets false just as after a refusal.
  if (!*committed) return false;
  if (after_recorded) after_recorded();
  document_changed(cx);
  return true;
}

// True for the Recorded outcome alone; any other answer of commit_document comes back as false.
bool Editor::record_edit(std::string_view label, document::Document next, document::ViewState view,
                         EditorContext& cx) {
  return commit_document(*this, EditStep::plain(label), std::move(next), std::move(view), cx) == EditOutcome::Recorded;
}

void Editor::refuse_edit(const std::string& reason) { show_refusal(*this, reason); }

// The level is written as passed, with no rounding or range applied here. An unknown track id
// leaves the copy unaltered, and it still goes to the commit.
bool Editor::set_track_volume(document::EditKind kind, std::string_view label, float volume_db, std::uint64_t track_id,
                              EditorContext& cx, const std::function<void()>& after_recorded) {
  return merge_session_edit(kind, label, [&](Session& s) {
    if (const auto index = track_index(s, track_id)) s.tracks.edit(*index).strip.volume_db = volume_db;
  }, cx, after_recorded);
}

bool Editor::set_track_pan(document::EditKind kind, std::string_view label, float pan, std::uint64_t track_id,
                           EditorContext& cx, const std::function<void()>& after_recorded) {
  return merge_session_edit(kind, label, [&](Session& s) {
    if (const auto index = track_index(s, track_id)) s.tracks.edit(*index).strip.pan = pan;
  }, cx, after_recorded);
}

void Editor::move_clip(std::string_view label, const ClipMove& move, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) { move_clip_to(s, move); }, cx);
}

// `start` is a timeline position, not a distance, so a repeat with the same value moves the edge
// no further.
void Editor::trim_clip_start(std::string_view label, std::uint64_t clip_id, std::uint64_t start, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) { trim_start(s, clip_id, start); }, cx);
}

void Editor::trim_clip_end(std::string_view label, std::uint64_t clip_id, std::uint64_t end, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) { trim_end(s, clip_id, end); }, cx);
}

// Each flag of set_clip_fades says whether the length after it is to be set. The fade-out's 0 here
// is therefore no new length, only a filler beside its false.
void Editor::set_clip_fade_in(std::string_view label, std::uint64_t clip_id, std::uint64_t length, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) { document::set_clip_fades(s, clip_id, true, length, false, 0); }, cx);
}

void Editor::set_clip_fade_out(std::string_view label, std::uint64_t clip_id, std::uint64_t length, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) { document::set_clip_fades(s, clip_id, false, 0, true, length); }, cx);
}

void Editor::set_clip_gain(std::string_view label, std::uint64_t clip_id, float gain_db, EditorContext& cx) {
  merge_session_edit(kClipDrag, label, [&](Session& s) {
    const auto place = document::find_clip(s.tracks, clip_id);
    if (!place) return;
    // NaN passes the clamp unchanged, and the reopen check refuses it.
    const float tenths = std::round(gain_db * 10.0f) / 10.0f;
    // Rounded to tenths first, then held in range: -3.14 becomes -3.1, 30 becomes 24 and -75
    // becomes -60.
    s.tracks.edit(place->track).clips.edit(place->clip).gain_db = std::clamp(tenths, kLowestGainDb, kHighestGainDb);
    fit_clip(s, clip_id);
  }, cx);
}

// Has an edit kind of its own, so the commit can tell a point drag from a clip drag.
void Editor::set_automation_point(std::string_view label, const AutomationPointEdit& edit, EditorContext& cx) {
  merge_session_edit(document::edit_kind(document::Adjustment::AutomationPointDrag), label,
                     [&](Session& s) { move_point(s, edit); }, cx);
}

bool Editor::toggle_track_mute(std::string_view label, std::uint64_t track_id, bool& state, EditorContext& cx) {
  return toggle_track_switch(label, track_id, &session::Strip::mute, state, cx);
}

bool Editor::toggle_track_solo(std::string_view label, std::uint64_t track_id, bool& state, EditorContext& cx) {
  return toggle_track_switch(label, track_id, &session::Strip::solo, state, cx);
}

// The member pointer selects mute or solo, so both share one path. It uses the plain commit, not
// the merging one that the volume and pan commands use.
bool Editor::toggle_track_switch(std::string_view label, std::uint64_t track_id, bool session::Strip::*flag,
                                 bool& state, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return false;
  document::Document next = tab->document();
  std::optional<std::size_t> index;
  if (auto* s = std::get_if<Session>(&next.body)) {
    index = track_index(*s, track_id);
    if (index) {
      bool& value = s->tracks.edit(*index).strip.*flag;
      value = !value;
      // Written before the commit is tried, so after a refusal it holds a value the document never
      // took; callers may rely on it only when the answer is true.
      state = value;
    }
  }
  const auto committed = tab->commit(std::move(next), label, tab->view, now(cx));
  if (!committed) refuse_edit(committed.error());
  // Before the change hook, which would otherwise build the running mix again for the new step.
  if (committed.value_or(false) && index) {
    send_to_running_mix(*this, *tab, flag == &session::Strip::mute ? engine::CommandKind::TrackMute
                                                                    : engine::CommandKind::TrackSolo,
                        *index, state);
  }
  // Runs after a refusal too, unlike in merge_session_edit, which returns early.
  document_changed(cx);
  return committed.value_or(false);
}

// Builds the whole result on a copy: a refusal at any step drops that copy, including a span
// already cleared in it, and the tab's document keeps its clips.
void Editor::place_recorded_take(std::string_view label, TakePlacement take, EditorContext& cx) {
  DocumentTab* tab = active();
  if (!tab) return;
  const std::string did_not_work(l10n::texts<l10n::EditorTexts>().did_not_work);
  document::Document next = tab->document();
  auto* s = std::get_if<Session>(&next.body);
  const auto refuse = [&] {
    refuse_edit(did_not_work);
    document_changed(cx);
  };
  if (!s) return refuse();
  // An empty take still becomes a clip of one frame, and the span cleared for it has the same
  // length.
  const std::uint64_t length = std::max<std::uint64_t>(take.length, 1);
  // Must come before the clip is added, or the new clip would itself lie in the span and be
  // removed.
  if (take.mode != 0) clear_span(*s, take.track_id, take.start, saturating_add(take.start, length));
  const auto media_id = s->take_next_id();
  const auto index = track_index(*s, take.track_id);
  if (!media_id || !index) return refuse();
  take.media.id = *media_id;
  // The clip is tied to the id that add_media returns, not to the one assigned just above, so it
  // follows the entry add_media settled on.
  const std::uint64_t used = document::add_media(*s, std::move(take.media));
  const auto clip_id = document::add_clip(*s, *index, used, std::move(take.name), take.start, length);
  if (!clip_id) return refuse();
  // The selection of the new clip goes into the same commit as the clip, and replaces any clips
  // selected before.
  document::ViewState view = tab->view;
  view.selected_track = take.track_id;
  view.selected_clips = {*clip_id};
  record_edit(label, std::move(next), std::move(view), cx);
}

}  // namespace sound_app::editor
