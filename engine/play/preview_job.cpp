/*
 * Renders a stretch of a file through the rack offline, then passes the result to
 * prepare_playback_job as a session. Each stage hands its error straight back, so nothing is
 * compiled after a refused rack.
 */
#include "engine/play/preview_job.h"

#include <utility>

#include "document/edits/file_edits.h"
#include "document/edits/session_edits.h"
#include "dsp/rack/rack_conversions.h"

namespace sound_app::editor::play {

std::expected<PreparedPreview, base::AudioError> preview_job(PreviewRequest request) {
  document::SoundFile stretch{std::make_shared<const dsp::AudioBuffer>(request.samples->slice(request.start, request.end)),
                              std::make_shared<const std::vector<session::Marker>>()};
  // The stretch starts at its own frame 0: the rack works on all of it.
  document::ViewState view = request.view;
  // The view's range counts the file's frames: a stretch cut from 48000 to 96000 has only 48000
  // frames of its own, so the old range would start at its end.
  view.start = 0;
  view.end = 0;
  const std::vector<dsp::RackStep> steps = dsp::effects_from_rack(request.items);
  if (auto applied = document::apply_effect(stretch, view, steps, request.noise_profile.get()); !applied) {
    return std::unexpected(base::AudioError::invalid_request(applied.error()));
  }
  // Counted after the rack and before the audio is moved into the session below.
  const std::uint64_t length = stretch.audio->channels.empty() ? 0 : stretch.audio->channels[0].size();
  auto [session, cache] = document::from_sound_file(std::move(stretch.audio));
  auto prepared = prepare_playback_job(std::move(session), std::move(cache), request.engine_rate);
  if (!prepared) return std::unexpected(prepared.error());
  return PreparedPreview{std::move(*prepared), length};
}

}  // namespace sound_app::editor::play
