// The clip-time sheet's OK: a session clip's stretch and pitch as one "Speed and pitch" step,
// its length following the stretch and its fades fitted into the new length.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/edits/session_edits.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

constexpr double kLeastStretch = 0.25;
constexpr double kMostStretch = 4.0;
constexpr double kMostPitch = 24.0;
constexpr double kLeastOldStretch = 0.000001;
constexpr float kLeastGainDb = -60.0f;
constexpr float kMostGainDb = 24.0f;

void retime(session::Clip& clip, double stretch, float pitch) {
  const double frames =
      std::round(static_cast<double>(clip.length) / std::max(clip.stretch, kLeastOldStretch) * stretch);
  // A length past the frame range stays at its largest; the session's limits judge it.
  constexpr auto kMostFrames = static_cast<double>(UINT64_MAX);
  clip.length = frames < kMostFrames ? std::max<std::uint64_t>(static_cast<std::uint64_t>(frames), 1) : UINT64_MAX;
  clip.stretch = stretch;
  clip.pitch_semitones = pitch;
  clip.fade_in.length = std::min(clip.fade_in.length, clip.length);
  clip.fade_out.length = std::min(clip.fade_out.length, clip.length - clip.fade_in.length);
  clip.gain_db = std::clamp(clip.gain_db, kLeastGainDb, kMostGainDb);
}

}  // namespace

void Editor::apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  const double s = std::isfinite(stretch) ? std::clamp(stretch, kLeastStretch, kMostStretch) : 1.0;
  const auto p = static_cast<float>(std::isfinite(pitch) ? std::clamp(pitch, -kMostPitch, kMostPitch) : 0.0);
  document::Document next = tab->document();
  if (auto* session = std::get_if<session::Session>(&next.body)) {
    if (const auto place = document::find_clip(session->tracks, clip_id)) {
      session::Track& track = session->tracks.edit(place->track);
      retime(track.clips.edit(place->clip), s, p);
      document::sort_clips(track);
      document::update_crossfades(track, track.crossfade);
    }
  }
  record_edit(l10n::texts<l10n::EditorTexts>().clip_time_title, std::move(next), tab->view, cx);
}

}  // namespace sound_app::editor
