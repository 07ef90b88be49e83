// The clips of a track row: box, strip, waveform tiles, fades, handles, selection outline and
// label; and the take being recorded onto the track with its live level outline.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "editor/area/peak_tiles.h"
#include "editor/area/tracks_scene_parts.h"
#include "editor/area/wave_tiles.h"
#include "editor/spectrogram/spectrogram_cache.h"
#include "engine/frames.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using tracks_paint::Fill;
using tracks_paint::Outline;
using tracks_paint::Polygon;
using tracks_paint::Tile;

// Vertical positions count from the row's top and depend on each other: the box spans 8 to 92, its
// strip 8 to 11, the fades 11 to 92 and the waveform band 26 to 88. The selection outline, 7 to
// 93, lies one pixel outside the box.
constexpr float kBoxTop = 8.0f;
constexpr float kBoxHeight = 84.0f;
constexpr float kStripHeight = 3.0f;
constexpr float kBoxRadius = 8.0f;
constexpr float kBodyAlpha = 0.18f;
constexpr float kBandTop = 26.0f;
constexpr std::uint32_t kBandHeight = 62;
constexpr float kFadeTop = 11.0f;
constexpr float kFadeBottom = 92.0f;
constexpr float kFadeAlpha = 0.55f;
constexpr float kHandleTop = 10.0f;
constexpr float kHandleSize = 8.0f;
constexpr float kHandleRadius = 2.0f;
constexpr float kHandlesFrom = 30.0f;
constexpr float kOutlineTop = 7.0f;
constexpr float kOutlineHeight = 86.0f;
constexpr float kLabelTop = 12.0f;
constexpr float kLabelInset = 8.0f;
// The label prints one decimal, so a smaller gain would read as zero decibels and is left out.
constexpr float kShownGainDb = 0.05f;
constexpr float kSilentGainDb = -144.0f;
constexpr double kLeastStretch = 0.01;
constexpr double kSummaryFrom = 256.0;
constexpr float kLeastTakeWidth = 2.0f;
// The middle of the waveform band, 26 + 62 / 2, with half the band's height as the largest swing;
// change these together with kBandTop and kBandHeight.
constexpr float kWaveCentre = 57.0f;
constexpr float kWaveHalfHeight = 31.0f;
constexpr float kSilentLevelShare = 0.02f;
constexpr float kLevelFloorDb = 60.0f;

bool listed(const std::vector<std::uint64_t>& ids, std::uint64_t id) { return std::ranges::find(ids, id) != ids.end(); }

ui::Hsla times_alpha(ui::Hsla colour, float factor) { return colour.with_alpha(colour.a * factor); }

ui::Bounds rect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

// Paints the clips of one track row by appending to the scene. It keeps references to the scene,
// frame and cache, so it must not outlive the call that creates it.
class ClipPainter {
 public:
  ClipPainter(TracksScene& scene, const TracksFrame& frame, TileCache& cache, float top)
      : scene_(scene), frame_(frame), cache_(cache), top_(top) {}

  void paint(const session::Clip& clip, ui::Hsla track_colour) {
    const float x0 = x_of(static_cast<double>(clip.start));
    // The saturating sum keeps the end of a clip with a huge start or length from wrapping round
    // to a position before its start.
    const float x1 = x_of(static_cast<double>(engine::saturating_add(clip.start, clip.length)));
    // A clip wholly behind the header column or past the right edge adds nothing, not even a
    // label.
    if (x1 < kTrackHeaderWidth || x0 > frame_.width) return;
    const bool missing = listed(frame_.missing_media, clip.media);
    const ui::Hsla colour = missing ? frame_.colours.faint : track_colour;
    const float width = std::max(x1 - x0, 0.0f);
    fill(rect(x0, top_ + kBoxTop, width, kBoxHeight), times_alpha(colour, kBodyAlpha), kBoxRadius);
    fill(rect(x0, top_ + kBoxTop, width, kStripHeight), colour, 0.0f);
    // A clip with missing media keeps its box, fades, outline and label in the faint colour, but
    // gets no waveform.
    if (!missing) tiles(clip, colour, x0, x1);
    fades(clip, colour, x0, x1);
    if (listed(frame_.selected_clips, clip.id)) {
      scene_.items.push_back(
          Outline{rect(x0 - 1, top_ + kOutlineTop, std::max(x1 - x0 + 2, 0.0f), kOutlineHeight), frame_.colours.selection_ring,
                  kBoxRadius});
    }
    // When the clip's start is scrolled under the header column, the label stays at the column's
    // edge. The inset is taken off on both sides: 100 px of clip from there on leave 84 px for the
    // text.
    const float left = std::max(x0, kTrackHeaderWidth);
    scene_.row_labels.push_back({missing ? RowLabel::Kind::MissingClip : RowLabel::Kind::Clip, left + kLabelInset,
                                 top_ + kLabelTop, std::max(x1 - left - 2 * kLabelInset, 0.0f),
                                 clip_label_text(clip, missing)});
  }

 private:
  float x_of(double frame) const { return track_frame_x(frame, frame_.view_start, frame_.frames_per_px); }
  void fill(ui::Bounds bounds, ui::Hsla colour, float radius) { scene_.items.push_back(Fill{bounds, colour, radius}); }

  void tiles(const session::Clip& clip, ui::Hsla colour, float x0, float x1) {
    const auto buffer = frame_.buffers.find(clip.media);
    if (buffer == frame_.buffers.end() || !buffer->second) return;
    const double z = clip_samples_per_px(frame_.session, clip, frame_.frames_per_px);
    const auto summary = frame_.summaries.find(clip.media);
    // The summary serves zooms of 256 or more samples per pixel; below that, or when there is
    // none, the pointer stays null. The frame's shared handle keeps the summary alive while the
    // tiles are made.
    const WaveSummary* s = z >= kSummaryFrom && summary != frame_.summaries.end() ? summary->second.get() : nullptr;
    const double fpp = frame_.frames_per_px;
    // Clip and view edges in pixels from the session's first frame, kept in double because far
    // into a long session a float would lose the fraction.
    const double c0 = static_cast<double>(clip.start) / fpp;
    const double c1 = static_cast<double>(engine::saturating_add(clip.start, clip.length)) / fpp;
    const double w0 = frame_.view_start / fpp;
    const double w1 = w0 + frame_.lane_width;
    const double columns = static_cast<double>(kTileColumns);
    // Tiles are counted from the clip's start, not from the view, so scrolling asks for the same
    // tiles again and the cache can answer. If the view begins 2.5 tiles into the clip and ends
    // 4.2 tiles in, k0 is 2 and k1 is 5, which gives tiles 2, 3 and 4.
    const double k0 = std::max(std::floor((std::max(c0, w0) - c0) / columns), 0.0);
    const double k1 = std::ceil((std::min(w1, c1) - c0) / columns);
    const float r0 = std::max(x0, kTrackHeaderWidth);
    const float r1 = std::min(x1, frame_.width);
    const TileSource source{*buffer->second, buffer->second, sample_source_identity(buffer->second.get()), clip.media, s};
    const std::uint32_t word = colour_word(colour);
    const float gain = clip_tile_gain(clip.gain_db);
    for (double k = k0; k < k1; ++k) {
      // A tile begins k tile widths after the clip's offset into its media, converted to source
      // samples by z. Gain and colour are part of the request because they change the picture.
      const ui::Image image = file_tile(cache_, source,
                                        {.position = static_cast<std::uint64_t>(k),
                                         .first_frame = static_cast<double>(clip.offset) + k * columns * z,
                                         .zoom = z,
                                         .columns = kTileColumns,
                                         .height = kBandHeight,
                                         .colour = word,
                                         .centre_colour = 0,
                                         .channel = 0,
                                         .offset = clip.offset,
                                         .gain = gain});
      if (r1 <= r0) continue;
      // Narrowed to float only after the view start is subtracted, so that neighbouring tiles meet
      // without gaps.
      const auto left = static_cast<float>(k * columns + c0 - w0 + kTrackHeaderWidth);
      // The tile keeps its full width, and the clip rectangle shows just the part between the
      // clip's visible edges; the last tile usually reaches past the clip's end.
      scene_.items.push_back(Tile{image, rect(left, top_ + kBandTop, static_cast<float>(columns), kBandHeight),
                                  rect(r0, top_ + kBandTop, std::max(r1 - r0, 0.0f), kBandHeight)});
    }
  }

  void fades(const session::Clip& clip, ui::Hsla colour, float x0, float x1) {
    // Fade lengths in pixels: 4410 frames at 441 frames per pixel give 10 px.
    const auto fi = static_cast<float>(static_cast<double>(clip.fade_in.length) / frame_.frames_per_px);
    const auto fo = static_cast<float>(static_cast<double>(clip.fade_out.length) / frame_.frames_per_px);
    const ui::Hsla shade = times_alpha(frame_.colours.fade_fill, kFadeAlpha);
    const float top = top_ + kFadeTop;
    const float bottom = top_ + kFadeBottom;
    // The triangle shades the corner above the fade's slope, from the bottom at the clip's edge to
    // the top where the fade ends. Fades of one pixel or less are not drawn.
    if (fi > 1) scene_.items.push_back(Polygon{{{x0, top}, {x0 + fi, top}, {x0, bottom}}, shade});
    if (fo > 1) scene_.items.push_back(Polygon{{{x1 - fo, top}, {x1, top}, {x1, bottom}}, shade});
    // Narrow clips get no handles, as the two would crowd each other. On wider ones they appear
    // even without a fade, centred on the clip's edge.
    if (x1 - x0 <= kHandlesFrom) return;
    const float half = kHandleSize / 2;
    fill(rect(x0 + fi - half, top_ + kHandleTop, kHandleSize, kHandleSize), colour, kHandleRadius);
    fill(rect(x1 - fo - half, top_ + kHandleTop, kHandleSize, kHandleSize), colour, kHandleRadius);
  }

  TracksScene& scene_;
  const TracksFrame& frame_;
  TileCache& cache_;
  float top_;
};

// The largest number in levels[from, to), 0 when none is larger.
float largest(const std::vector<float>& levels, std::size_t from, std::size_t to) {
  float most = 0.0f;
  for (std::size_t i = from; i < to; ++i) {
    if (!std::isnan(levels[i])) most = std::max(most, levels[i]);
  }
  return most;
}

float level_half_height(float v) {
  // Zero and negative levels have no logarithm; they get the same thin line as levels at or below
  // the floor.
  if (v <= 0) return kWaveHalfHeight * kSilentLevelShare;
  // Maps -60 to 0 dB onto 0 to 1: a level of 1.0 fills the whole 31 px, 0.1 is -20 dB and gives
  // two thirds, about 20.7 px, and 0.001 falls to the 2 percent minimum.
  const float share = std::clamp((20.0f * std::log10(v) + kLevelFloorDb) / kLevelFloorDb, 0.0f, 1.0f);
  return kWaveHalfHeight * std::max(share, kSilentLevelShare);
}

Polygon level_outline(const std::vector<float>& levels, float xs, float xe, float top, ui::Hsla colour) {
  const std::size_t n = levels.size();
  const float span = xe - xs;
  // At most one column per pixel and one per level, so no column is without a level. A span below
  // one pixel still gets one column; levels must not be empty.
  const std::size_t columns = span >= 1 ? std::min(static_cast<std::size_t>(span), n) : 1;
  std::vector<float> halves(columns);
  for (std::size_t m = 0; m < columns; ++m) {
    // Integer division spreads the levels without gaps or overlaps: 10 levels in 4 columns give
    // the ranges 0-2, 2-5, 5-7 and 7-10, with the end excluded.
    const std::size_t from = m * n / columns;
    const std::size_t to = std::min(std::max(from + 1, (m + 1) * n / columns), n);
    halves[m] = level_half_height(largest(levels, from, to));
  }
  const float centre = top + kWaveCentre;
  const auto x_of = [&](std::size_t m) { return xs + static_cast<float>(m) * span / static_cast<float>(columns); };
  Polygon outline{{}, colour};
  outline.points.reserve(2 * columns + 1);
  // The outline runs along the upper edge to the right, meets the centre line at the end, and
  // returns along the lower edge, which makes 2 * columns + 1 points.
  for (std::size_t m = 0; m < columns; ++m) outline.points.push_back({x_of(m), centre - halves[m]});
  outline.points.push_back({xe, centre});
  // Testing before decrementing lets the unsigned index reach 0 without wrapping round.
  for (std::size_t m = columns; m-- > 0;) outline.points.push_back({x_of(m), centre + halves[m]});
  return outline;
}

}  // namespace

float clip_tile_gain(float gain_db) {
  // Gains at or below -144 dB count as full silence; above that, 0 dB gives 1.0 and -6 dB about
  // 0.5.
  if (gain_db <= kSilentGainDb) return 0.0f;
  return std::pow(10.0f, gain_db / 20.0f);
}

std::string clip_label_text(const session::Clip& clip, bool missing) {
  if (missing) {
    return fmt::format("{} ({})", clip.name, l10n::texts<l10n::EditorTexts>().file_missing);
  }
  // A gain of 3 dB adds "+3.0 dB" after the name, sign included; 0.03 dB leaves the name alone.
  if (std::fabs(clip.gain_db) > kShownGainDb) return fmt::format("{}  {:+.1f} dB", clip.name, clip.gain_db);
  return clip.name;
}

double clip_samples_per_px(const session::Session& session, const session::Clip& clip, double frames_per_px) {
  // Stays 1 when the clip's media is not listed or has no sample rate, so that the clip is
  // measured in session frames.
  double ratio = 1.0;
  for (const session::MediaRef& media : session.media) {
    if (media.id != clip.media) continue;
    if (media.sample_rate != 0) {
      ratio = static_cast<double>(media.sample_rate) / static_cast<double>(std::max<std::uint32_t>(session.sample_rate, 1));
    }
    break;
  }
  // The floor prevents a division by zero, and a NaN stretch fails the comparison and gets it too.
  const double stretch = clip.stretch > kLeastStretch ? clip.stretch : kLeastStretch;
  // Media at 96000 Hz in a 48000 Hz session, at 100 frames per pixel, gives 200 samples per pixel;
  // a stretch of 2 halves that to 100, as the same samples cover twice the width.
  return ratio / stretch * frames_per_px;
}

void add_track_clips(TracksScene& scene, const TracksFrame& frame, const session::Track& track, float top,
                     TileCache& cache) {
  const ui::Hsla colour = track_color(frame.session, track.id, track.kind);
  ClipPainter painter(scene, frame, cache, top);
  for (const session::Clip& clip : track.clips) painter.paint(clip, colour);
}

void add_recorded_take(TracksScene& scene, const TracksFrame& frame, const session::Track& track, float top) {
  if (!frame.take || frame.take->track_id != track.id) return;
  const TakeInView& take = *frame.take;
  const float xs = track_frame_x(static_cast<double>(take.start), frame.view_start, frame.frames_per_px);
  // The end follows the play position; the max keeps it from falling before the take's start.
  const float xe = track_frame_x(static_cast<double>(std::max(take.start, frame.play_position)), frame.view_start,
                                 frame.frames_per_px);
  if (!(xe > kTrackHeaderWidth && xs < frame.width)) return;
  const ui::Hsla red = frame.colours.recording;
  // The box stays visible at the very start of a take, while the level outline below uses the true
  // span.
  const float width = std::max(xe - xs, kLeastTakeWidth);
  scene.items.push_back(Fill{rect(xs, top + kBoxTop, width, kBoxHeight), times_alpha(red, kBodyAlpha), kBoxRadius});
  scene.items.push_back(Fill{rect(xs, top + kBoxTop, width, kStripHeight), red, 0.0f});
  if (!take.levels.empty()) scene.items.push_back(level_outline(take.levels, xs, xe, top, red));
  // The width 0 means no limit here, because the view applies max_width to clip labels only.
  scene.row_labels.push_back({RowLabel::Kind::Take, std::max(xs, kTrackHeaderWidth) + kLabelInset, top + kLabelTop, 0.0f,
                              std::string(l10n::texts<l10n::EditorTexts>().recording_label)});
}

}  // namespace sound_app::editor
