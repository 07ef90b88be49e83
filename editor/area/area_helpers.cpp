/*
 * Holds the shared sums behind the document areas, so that drawing and pointer code get the same
 * answers. Rows are laid out by adding up heights that depend on whether a track's automation lane
 * is open, and both the hit test and the row offsets use that same height. The spectral fit turns
 * drawn points into a frame range and a frequency band through the logarithmic axis function,
 * which pointer code also calls directly. Apart from the fit, which writes to the view it is
 * given, these functions only return values.
 */
#include "editor/area/area_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <variant>

#include <fmt/format.h>

#include "base/saturating.h"
#include "dsp/rack/rack_params.h"
#include "editor/area/tracks_geometry.h"
#include "texts/lookup.h"
#include "widgets/palette.h"

namespace sound_app::editor {
namespace {

// Accent entries (blue 0, violet 1, pink 2, amber 4, teal 6, slate 7).
constexpr std::array<std::size_t, 3> kDialogueTurns{0, 2, 1};

// Dialogue shares the default entry here, but track_color handles that kind before it calls this.
std::size_t accent_of(session::TrackKind kind) {
  switch (kind) {
    case session::TrackKind::Music: return 6;
    case session::TrackKind::Effects: return 4;
    case session::TrackKind::Ambience: return 1;
    case session::TrackKind::Other:
    case session::TrackKind::Dialogue: break;
  }
  return 7;
}

float pitch(const session::Track& track, const OpenLanes& open) {
  return open.contains(track.id) ? kTrackRowWithLaneHeight : kTrackRowHeight;
}

}  // namespace

ui::Hsla track_color(const session::Session& session, std::uint64_t track_id, session::TrackKind kind) {
  if (kind != session::TrackKind::Dialogue) return ui::accent_color(accent_of(kind));
  // The turn is the number of dialogue tracks ahead of this one, so reordering or deleting tracks
  // can change colours. The fourth dialogue track has 3 before it and starts again at blue.
  std::size_t before = 0;
  for (const session::Track& track : session.tracks) {
    if (track.id == track_id) break;
    if (track.kind == session::TrackKind::Dialogue) ++before;
  }
  return ui::accent_color(kDialogueTurns[before % kDialogueTurns.size()]);
}

std::string automation_lane_label(std::span<const session::Insert> inserts, const document::AutomationLane& lane) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  switch (lane.kind) {
    case document::LaneKind::Volume: return std::string(texts.volume_over_time);
    case document::LaneKind::Pan: return std::string(texts.pan_over_time);
    case document::LaneKind::EffectParameter: break;
  }
  const auto index = document::find_insert(inserts, lane);
  if (!index) return {};
  const session::EffectKind kind = inserts[*index].effect.kind();
  for (const dsp::RackParam& descriptor : dsp::rack_params(lane.effect)) {
    if (descriptor.kind != dsp::RackParamKind::Number || !descriptor.label) continue;
    // The lane stores a parameter index while descriptors carry keys, so each key is turned into
    // its index for this kind of effect before comparing. Only labelled number parameters can
    // match.
    if (session::Effect::param_index(kind, descriptor.key) == lane.param) {
      return fmt::format("{}: {}", dsp::effect_label(lane.effect), descriptor.label());
    }
  }
  return {};
}

// The lane kind comes as a plain number, which the point drag gets by casting; anything but 0 and
// 1 takes the effect label.
std::string_view automation_point_label(std::uint8_t lane_kind) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  switch (lane_kind) {
    case 0: return texts.history_volume_point;
    case 1: return texts.history_pan_point;
    default: return texts.change_effect_over_time;
  }
}

std::optional<std::size_t> track_row_at(const session::SharedList<session::Track>& tracks, const OpenLanes& open,
                                        float content_y) {
  float top = 0.0f;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const float bottom = top + pitch(tracks[i], open);
    // The top edge belongs to the row and the bottom edge does not, so a y exactly on a border
    // hits only the lower row.
    if (top <= content_y && content_y < bottom) return i;
    top = bottom;
  }
  return std::nullopt;
}

float track_row_top(const session::SharedList<session::Track>& tracks, const OpenLanes& open, std::size_t index) {
  float top = 0.0f;
  for (std::size_t i = 0; i < std::min(index, tracks.size()); ++i) top += pitch(tracks[i], open);
  return top;
}

double spectrogram_frequency_at(double y, std::uint32_t rate) {
  const double nyquist = rate / 2.0;
  const double low = std::min(nyquist / 4.0, 40.0);
  // Interpolates between the logarithms, so equal distances are equal frequency ratios. At a rate
  // of 48000 the ends are 24000 and 40 Hz, and y = 0.5 gives their geometric mean, about 980 Hz. A
  // rate of 0 gives NaN.
  return std::exp(std::log(nyquist) - y * (std::log(nyquist) - std::log(low)));
}

void fit_to_spectral_stroke(document::ViewState& view, std::uint32_t rate) {
  if (!view.spectral) return;
  const auto reach = std::visit(
      [](const auto& shape) {
        if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, dsp::SpectralStroke>) {
          return std::pair{shape.radius, shape.width};
        } else {
          return std::pair{0.0, 0.0f};
        }
      },
      view.spectral->shape);
  const auto& points = std::visit([](const auto& shape) -> const auto& { return shape.points; }, view.spectral->shape);
  // The minima and maxima below need at least one point.
  if (points.empty()) return;
  const auto [frames_low, frames_high] = std::ranges::minmax(points, {}, &dsp::SpectralPoint::frame);
  const auto [y_low, y_high] = std::ranges::minmax(points, {}, &dsp::SpectralPoint::y);
  const auto [frame_reach, y_reach] = reach;
  view.start = base::saturating_truncate<std::uint64_t>(
      std::max(static_cast<double>(frames_low.frame) - frame_reach, 0.0));
  const auto end = base::saturating_truncate<std::uint64_t>(std::ceil(static_cast<double>(frames_high.frame) + frame_reach));
  // The start is rounded down and the end up, so the whole reach is covered, and the range keeps
  // at least one frame: a lone point at frame 700 without reach gives 700 to 701. At the largest
  // start, adding 1 would wrap.
  view.end = std::max(end, view.start == std::numeric_limits<std::uint64_t>::max() ? view.start : view.start + 1);
  const double bottom = std::clamp(static_cast<double>(y_high.y) + y_reach, 0.0, 1.0);
  const double top = std::min(std::max(static_cast<double>(y_low.y) - y_reach, 0.0), 1.0);
  // The largest y is lowest on screen and so the lowest frequency, which is why bottom comes first
  // in the pair.
  view.band = std::pair{static_cast<float>(spectrogram_frequency_at(bottom, rate)),
                        static_cast<float>(spectrogram_frequency_at(top, rate))};
}

// The bound must not be negative, as std::clamp requires the lower limit not to exceed the upper.
std::int64_t clamp_position(std::int64_t value, std::int64_t bound) { return std::clamp<std::int64_t>(value, 0, bound); }

}  // namespace sound_app::editor
