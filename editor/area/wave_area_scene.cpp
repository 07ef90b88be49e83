/*
 * Turns a document tab and the frame's layout into the wave area's drawing lists, ruler labels,
 * marker flags and playhead tag. A builder made for one call appends to the lists step by step, so
 * the order of the steps decides what lies on top within each list. The backgrounds must come
 * first, because the painter puts the first rectangles under the images. The playhead must come
 * before the ruler, which reads the tag it leaves. Lanes and markers follow the tab's view start
 * and zoom, while the overview strip has a zoom of its own that fits the whole file.
 */
#include "editor/area/wave_area_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "base/saturating.h"
#include "editor/area/peak_tiles.h"
#include "editor/area/wave_summary.h"
#include "editor/area/wave_tiles.h"
#include "editor/spectrogram/spectrogram_cache.h"
#include "editor/window/time_text.h"

namespace sound_app::editor {
namespace {

constexpr float kVisibleSpanTop = 2.0f;
constexpr float kVisibleSpanHeight = 32.0f;
constexpr float kVisibleSpanMinWidth = 3.0f;
constexpr float kSelectionReach = 2.0f;
constexpr float kSelectionBarTop = 64.0f;
constexpr float kSelectionBarHeight = 4.0f;
constexpr float kSelectionFillAlpha = 0.22f;
constexpr float kMarkerLineTop = 40.0f;
constexpr float kMarkerLineReach = 2.0f;
// Flags are kept for markers up to 120 px left of the area, unlike the markers' lines, which are
// dropped beyond 2 px.
constexpr float kFlagReachLeft = -120.0f;
constexpr float kTagOffset = 3.0f;
constexpr float kLanePadding = 2.0f;
constexpr float kMinLaneTileHeight = 4.0f;
constexpr std::uint32_t kChannelMaskBits = 8;
const ui::Hsla kSpectralFill{0.0f, 0.0f, 1.0f, 0.25f};
const ui::Hsla kSpectralEdge{0.0f, 0.0f, 1.0f, 1.0f};
const ui::Hsla kSpectralStrokeColour{0.0f, 0.0f, 1.0f, 0.35f};

// Compares b with the room left above a before adding, so the sum is not formed when it would
// wrap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// A mask of 0 means all channels. The eight bits repeat for higher channels: channel 9 reads bit
// 1, so a mask of 2 takes in channels 1 and 9.
bool in_mask(std::uint8_t mask, std::uint64_t channel) {
  return mask == 0 || (mask >> (channel % kChannelMaskBits) & 1) != 0;
}

// Holds references to the tab, the frame and the cache, so it must not outlive them. Its build
// moves the scene out and therefore serves one call.
class SceneBuilder {
 public:
  // The tab must hold a sound file, since the result is dereferenced here. The members are
  // initialised in the order of their declaration, and that order matters: frames_ reads file_,
  // and overview_zoom_ reads frames_ and w_.
  SceneBuilder(const document::DocumentTab& tab, const WaveAreaFrame& frame, TileCache& cache)
      : tab_(tab),
        frame_(frame),
        cache_(cache),
        file_(*tab.sound_file()),
        frames_(file_.audio ? file_.audio->frames() : 0),
        w_(std::max(frame.width, 0.0f)),
        h_(std::max(frame.height, 0.0f)),
        overview_zoom_(static_cast<double>(frames_) / std::max(w_, 1.0f)) {}

  WaveAreaScene build(const TextWidth& width_of) {
    backgrounds();
    if (frames_ > 0) overview();
    lanes();
    if (frame_.layout.spectrum_shown) spectrogram();
    if (!tab_.view.selection_empty()) selection();
    markers();
    cursor();
    playhead();
    ruler(width_of);
    flags();
    scene_.empty_file = frames_ == 0;
    return std::move(scene_);
  }

 private:
  float x_of(double frame) const { return frame_to_x(frame, tab_.view_start, tab_.frames_per_pixel); }
  float waveform_bottom() const { return frame_.layout.waveform_bottom(h_); }
  void rect(float x, float y, float w, float h, ui::Hsla colour) {
    scene_.lists.rects.push_back({{{x, y}, {w, h}}, colour});
  }
  // Dereferences the audio, so it may be called only when frames_ is above 0, which implies that
  // there is audio.
  TileSource source() const {
    return {*file_.audio, file_.audio, sample_source_identity(file_.audio.get()), tab_.document_revision,
            frame_.summary};
  }

  // Adds exactly as many rectangles as kBackgroundRects says. One more would be painted over the
  // images, and one fewer would pull a later rectangle under them. The canvas comes first because
  // it covers the whole area.
  void backgrounds() {
    const AreaColours& c = frame_.colours;
    rect(0, 0, w_, h_, c.canvas);
    rect(0, 0, w_, kOverviewBandHeight, c.ruler_background);
    rect(0, kRulerTop, w_, kRulerHeight, c.ruler_background);
    rect(0, kLanesTop - 1, w_, 1, c.separator);
    rect(0, kRulerTop - 1, w_, 1, c.separator);
  }

  void overview() {
    // The strip is made and drawn with the same whole number of columns, so that one column stays
    // one pixel wide.
    const auto columns = static_cast<std::size_t>(std::max(w_, 1.0f));
    const std::uint32_t faint = colour_word(frame_.colours.faint);
    const ui::Image strip = file_tile(cache_, source(),
                                      {.position = 0,
                                       .first_frame = 0.0,
                                       .zoom = overview_zoom_,
                                       .columns = columns,
                                       .height = static_cast<std::uint32_t>(kOverviewStripHeight),
                                       .colour = faint,
                                       .centre_colour = 0,
                                       .channel = kOverviewChannel});
    scene_.lists.images.push_back(
        {{{0, kOverviewStripTop}, {static_cast<float>(columns), kOverviewStripHeight}}, strip});
    // The visible part of the file in strip pixels. At an overview zoom of 800, a view of 1200 px
    // from frame 80000 at 100 frames per pixel spans x 100 to 250. The division needs frames_
    // above 0, which build checks.
    const auto x0 = static_cast<float>(tab_.view_start / overview_zoom_);
    const auto x1 = static_cast<float>((w_ * tab_.frames_per_pixel + tab_.view_start) / overview_zoom_);
    rect(x0, kVisibleSpanTop, std::max(x1 - x0, kVisibleSpanMinWidth), kVisibleSpanHeight, frame_.colours.primary_soft);
  }

  // The columns of a tile from `start` up to the one holding the file's last frame: the last
  // tile ends with the file, so that its centre line does not run on past the end.
  std::size_t columns_before_end(double start) const {
    // With 1005 frames left at 10 frames per pixel, 101 columns are needed, unless a tile is
    // narrower than that. The comparison is made in doubles, so a huge count is not converted to
    // an integer.
    const double left = std::ceil((static_cast<double>(frames_) - start) / tab_.frames_per_pixel);
    return left < static_cast<double>(kTileColumns) ? static_cast<std::size_t>(std::max(left, 1.0)) : kTileColumns;
  }

  void lanes() {
    const WaveAreaLayout& layout = frame_.layout;
    const std::uint32_t separator = colour_word(frame_.colours.separator);
    const std::uint32_t faint = colour_word(frame_.colours.faint);
    // The view start in pixels from the file's start. Tiles lie on a fixed grid from frame 0, so
    // scrolling changes which tiles are needed and not what a tile shows. If a tile had 100
    // columns, p0 = 250 and a width of 300 would give the tiles 2 to 5.
    const double p0 = tab_.view_start / tab_.frames_per_pixel;
    const double first_tile = std::max(std::floor(p0 / kTileColumns), 0.0);
    const double last_tile = std::ceil((w_ + p0) / kTileColumns) - 1;
    const auto first = base::saturating_truncate<std::int64_t>(first_tile);
    // No more tiles than the width holds, whatever the view's numbers.
    const double most = std::ceil(w_ / kTileColumns) + 1;
    // The second limit keeps first + count within the range of a signed 64-bit number, since the
    // loop below forms that sum.
    const std::int64_t count =
        last_tile >= first_tile
            ? std::min(base::saturating_truncate<std::int64_t>(std::min(last_tile - first_tile + 1, most)),
                       std::numeric_limits<std::int64_t>::max() - first)
            : 0;
    const float tile_height = std::max(layout.lane_height - 2 * kLanePadding, kMinLaneTileHeight);
    // The tile is made with whole pixel rows but drawn at the unrounded height, so it fills the
    // lane between its paddings.
    const auto height = static_cast<std::uint32_t>(tile_height);
    for (std::uint64_t c = 0; c < layout.channels; ++c) {
      if (c > 0) rect(0, layout.lane_top(c), w_, 1, frame_.colours.separator);
      // The separators between lanes are drawn even without audio; the tiles are not, because
      // source() needs it.
      if (frames_ == 0) continue;
      // Channels outside the mask stay visible, but in the faint colour.
      const std::uint32_t colour = in_mask(tab_.view.channel_mask, c) ? kWaveGreenWord : faint;
      for (std::int64_t k = first; k < first + count; ++k) {
        const double start = static_cast<double>(k) * kTileColumns * tab_.frames_per_pixel;
        const double end = static_cast<double>(k * static_cast<std::int64_t>(kTileColumns) + kTileColumns) * tab_.frames_per_pixel;
        // Skips tiles wholly before or after the file. It also makes sure that columns_before_end
        // gets a start that lies before the file's end.
        if (start >= static_cast<double>(frames_) || end <= 0) continue;
        const std::size_t columns = columns_before_end(start);
        const ui::Image tile = file_tile(cache_, source(),
                                         {.position = static_cast<std::uint64_t>(k),
                                          .first_frame = start,
                                          .zoom = tab_.frames_per_pixel,
                                          .columns = columns,
                                          .height = height,
                                          .colour = colour,
                                          .centre_colour = separator,
                                          .channel = static_cast<std::uint16_t>(c)});
        // The first tile can begin left of the area and so get a negative x; the mask set by the
        // painting code cuts it off.
        scene_.lists.images.push_back(
            {{{static_cast<float>(static_cast<double>(k) * kTileColumns - p0), layout.lane_top(c) + kLanePadding},
              {static_cast<float>(columns), tile_height}},
             tile});
      }
    }
  }

  void spectrogram() {
    const WaveAreaLayout& layout = frame_.layout;
    rect(0, layout.spectrogram_top, w_, 1, frame_.colours.separator);
    // The image may not be there for this frame; the separator is then drawn alone.
    if (!frame_.spectrogram) return;
    scene_.lists.images.push_back(
        {{{0, layout.spectrogram_top + 1}, {w_, std::max(layout.spectrogram_height - 1, 0.0f)}}, *frame_.spectrogram});
  }

  // Maps a frequency to a logarithmic scale with the Nyquist frequency at the top. At 48000 Hz the
  // scale runs from 24000 Hz down to 40 Hz, and about 980 Hz lies half-way.
  float frequency_y(float frequency) const {
    const double rate = tab_.sample_rate();
    const double nyquist = rate / 2.0;
    // A quarter of the Nyquist frequency takes over at low sample rates, so that the bottom of the
    // scale stays below its top and the divisor does not become 0.
    const double low = std::min(nyquist / 4.0, 40.0);
    // Held at 1 Hz or above, because the logarithm of 0 is not finite.
    const double f = std::max(static_cast<double>(frequency), 1.0);
    return static_cast<float>(frame_.layout.spectrogram_top + frame_.layout.spectrogram_height *
                                                                  (std::log(nyquist) - std::log(f)) /
                                                                  (std::log(nyquist) - std::log(low)));
  }

  // The point's y is a share of the spectrogram's height, counted from its top.
  ui::Point spectral_point(const dsp::SpectralPoint& p) const {
    return {x_of(static_cast<double>(p.frame)), p.y * frame_.layout.spectrogram_height + frame_.layout.spectrogram_top};
  }

  void selection() {
    const WaveAreaLayout& layout = frame_.layout;
    const ui::Hsla ring = frame_.colours.selection_ring;
    // Both ends are cut 2 px outside the area, so a long selection at a close zoom does not make a
    // huge rectangle. A selection wholly out of view ends up with the width 0.
    const float x0 = std::max(x_of(static_cast<double>(tab_.view.start)), -kSelectionReach);
    const float w = std::max(std::min(x_of(static_cast<double>(tab_.view.end)), w_ + kSelectionReach) - x0, 0.0f);
    for (std::uint64_t c = 0; c < layout.channels; ++c) {
      if (in_mask(tab_.view.channel_mask, c)) {
        rect(x0, layout.lane_top(c), w, layout.lane_height, ring.with_alpha(ring.a * kSelectionFillAlpha));
      }
    }
    rect(x0, kSelectionBarTop, w, kSelectionBarHeight, ring);
    if (!layout.spectrum_shown) return;
    // A drawn shape takes precedence over a frequency band; the band is shown only without one.
    if (!tab_.view.spectral) {
      if (!tab_.view.band) return;
      // Higher frequencies lie further up, so the pair is read as low, then high, and its second
      // value gives the top edge.
      const float top = frequency_y(tab_.view.band->second);
      const float bottom = frequency_y(tab_.view.band->first);
      rect(x0, top, w, std::max(bottom - top, 0.0f), kSpectralFill);
      rect(x0, top, w, 1, kSpectralEdge);
      rect(x0, bottom, w, 1, kSpectralEdge);
      return;
    }
    // The overload is picked by the shape's type, so a new kind of shape needs its own
    // spectral_shape.
    std::visit([&](const auto& shape) { spectral_shape(shape); }, tab_.view.spectral->shape);
  }

  void spectral_shape(const dsp::SpectralPolygon& polygon) {
    std::vector<ui::Point> points;
    for (const auto& p : polygon.points) points.push_back(spectral_point(p));
    scene_.lists.paths.push_back({points, kSpectralFill, 0.0f});
    // A stroked path is left open, so the first point is repeated to close the outline. The fill
    // above needs no such point and must take its copy before the points are moved away.
    if (!points.empty()) points.push_back(points.front());
    scene_.lists.paths.push_back({std::move(points), kSpectralEdge, 1.0f});
  }

  void spectral_shape(const dsp::SpectralStroke& stroke) {
    std::vector<ui::Point> points;
    for (const auto& p : stroke.points) points.push_back(spectral_point(p));
    // The stroke's width is a share of the spectrogram's height to each side of the line: 0.05 of
    // 200 px gives 20 px in all.
    const float width = std::max(frame_.layout.spectrogram_height * stroke.width * 2, 2.0f);
    scene_.lists.paths.push_back({std::move(points), kSpectralStrokeColour, width});
  }

  void markers() {
    if (!file_.markers) return;
    for (const session::Marker& marker : *file_.markers) {
      const float x = x_of(static_cast<double>(marker.start));
      // The range is added before the test of the line's position, because a range that begins
      // left of the view can still reach into it.
      if (marker.length > 0) {
        const float end = x_of(static_cast<double>(saturating_add(marker.start, marker.length)));
        rect(x, kLanesTop, std::max(end - x, 0.0f), std::max(waveform_bottom() - kLanesTop, 0.0f), marker_colour(0.08f));
      }
      if (x >= -kMarkerLineReach && x < w_ + kMarkerLineReach) {
        rect(x, kMarkerLineTop, 1, std::max(h_ - kMarkerLineTop, 0.0f), marker_colour(0.70f));
      }
    }
  }

  void cursor() {
    // The cursor and the selection exclude each other: build draws a selection only when this test
    // lets the cursor go.
    if (!tab_.view.selection_empty()) return;
    const float x = x_of(static_cast<double>(tab_.view.start));
    if (x >= 0 && x < w_) rect(x, kLanesTop, 1, std::max(waveform_bottom() - kLanesTop, 0.0f), frame_.colours.muted_text);
  }

  void playhead() {
    const float x = x_of(static_cast<double>(frame_.play_position));
    const ui::Hsla primary = frame_.colours.primary;
    // Outside the view the tag stays unset, so the ruler is laid out as if there were none.
    if (x >= 0 && x < w_) {
      rect(x - 0.5f, kRulerTop, 2, std::max(h_ - kRulerTop, 0.0f), primary);
      scene_.tag = PlayheadTag{x + kTagOffset, position_text(frame_.play_position, tab_.sample_rate())};
      playhead_x_ = x;
    }
    // The overview shows the whole file, so this line is drawn even when the playhead is out of
    // view. Without frames the zoom is 0 and must not be divided by.
    const float overview_x = frames_ == 0 ? 0.0f : static_cast<float>(frame_.play_position / overview_zoom_);
    rect(overview_x, 0, 1, kOverviewBandHeight, primary);
  }

  // Has to run after playhead(), which sets both the tag and playhead_x_; otherwise the tick
  // layout would get no tag span.
  void ruler(const TextWidth& width_of) {
    std::optional<TagSpan> tag;
    if (scene_.tag) tag = TagSpan{playhead_x_, width_of(scene_.tag->text)};
    RulerTicks ticks = ruler_ticks({tab_.view_start, tab_.frames_per_pixel, tab_.sample_rate(), w_}, tag, width_of);
    for (const float x : ticks.ticks) rect(x, kTickTop, 1, kTickHeight, frame_.colours.tick);
    scene_.labels = std::move(ticks.labels);
  }

  void flags() {
    if (!file_.markers) return;
    for (std::size_t i = 0; i < file_.markers->size(); ++i) {
      const session::Marker& marker = (*file_.markers)[i];
      const float x = x_of(static_cast<double>(marker.start));
      // The index counts all markers of the file, skipped ones included, so that a flag leads back
      // to its marker.
      if (x >= kFlagReachLeft && x < w_) scene_.flags.push_back({i, x, marker.name});
    }
  }

  const document::DocumentTab& tab_;
  const WaveAreaFrame& frame_;
  TileCache& cache_;
  const document::SoundFile& file_;
  std::uint64_t frames_;
  float w_;
  float h_;
  // Frames per pixel with the whole file in the width: 960000 frames over 1200 px give 800.
  double overview_zoom_;
  // Holds a real position only while scene_.tag is set.
  float playhead_x_ = 0.0f;
  WaveAreaScene scene_;
};

}  // namespace

ui::Hsla marker_colour(float alpha) { return {0.0667f, 0.89f, 0.53f, alpha}; }

WaveAreaScene wave_area_scene(const document::DocumentTab& tab, const WaveAreaFrame& frame, TileCache& cache,
                              const TextWidth& width_of) {
  // The builder lives only for this statement, so the references it holds stay valid throughout.
  return SceneBuilder(tab, frame, cache).build(width_of);
}

}  // namespace sound_app::editor
