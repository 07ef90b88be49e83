// The wave area inside the real editor window, drawn by the harness at 1200 × 600.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "editor/area/area_input.h"
#include "editor/area/wave_geometry.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/recording_area_input.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "ui/input/pointer.h"
#include "ui/test/input.h"
#include "widgets/appearance.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Writes down what reaches the area's pointer input; a flag press arms a marker drag.
class RecordingInput final : public testing::RecordingAreaInput {
 public:
  // After the base call the override sets the drag mode and payload itself, because the editor's
  // later move and release handling works from them. The drag test relies on this to shift a real
  // marker with a recorder in place of the usual input.
  void begin_marker_drag_wave(Editor& e, std::size_t index, const ui::MouseDownEvent& event, EditorContext& cx) override {
    RecordingAreaInput::begin_marker_drag_wave(e, index, event, cx);
    e.drag_mode = kDragMarker;
    e.drag_payload = MarkerDrag{index, 0};
  }
};

// A mono file of one second: a full-scale square wave, or silence.
document::DocumentTab one_second(bool loud, std::size_t channels = 1, std::vector<session::Marker> markers = {}) {
  // The arguments are sample rate, channel count and frames, so the two 48000s together make one
  // second.
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, channels, 48000);
  if (loud) {
    for (auto& channel : audio.channels) {
      // The sign flips at every frame, so a pixel column covering two or more frames reaches both
      // −0.95 and 0.95. The wave is then drawn as a solid block that single pixels can be checked
      // against.
      for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = i % 2 ? 0.95f : -0.95f;
    }
  }
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::make_shared<const dsp::AudioBuffer>(std::move(audio)),
                                             std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a.wav", {});
  tab.history.saved_at = 0;
  return tab;
}

struct WaveAreaView : ::testing::Test {
  WaveAreaView() : fx({.size = {1200, 600}}) {}
  // The editor gets a bare pointer and the fixture keeps ownership. Tests call this before opening
  // a tab, so the first draw already has the input.
  void with_input() {
    fx.update([&](Editor& e, EditorContext&) { e.area_input = &input; });
  }
  // The outer pointer leads to an optional that layout fills in. Call this only once a file tab
  // has been laid out, since an empty optional must not be dereferenced.
  ui::Bounds area() { return **fx.read().area_bounds; }
  // A pixel at (x, y) of the area.
  ui::test::Pixel at(float x, float y) {
    // Tests think in area coordinates while the harness reads window pixels, so the area's origin
    // is added first and the sum is cut to a whole pixel.
    const ui::Bounds a = area();
    return fx.h.pixel(static_cast<int>(a.origin.x + x), static_cast<int>(a.origin.y + y));
  }
  // Settles after the change so that the editor has taken up the preference before the test goes
  // on.
  void set_spectrum(bool on) {
    ::shell::prefs::update_preferences(fx.h.app(), [on](::shell::prefs::Preferences& p) { p.spectrum = on; });
    fx.settle();
  }
  EditorFixture fx;
  RecordingInput input;
};

// Compares channel by channel and ignores alpha; the tolerance absorbs rounding in colour
// conversion and blending.
bool is(ui::test::Pixel p, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance = 1) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

std::string text_of(const ui::test::Pixel& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

TEST_F(WaveAreaView, AFileFillsTheAreaAfterItsFirstFit) {
  fx.open(one_second(true));
  ASSERT_NE(fx.h.find("wave"), nullptr);
  const ui::Bounds a = area();
  EXPECT_EQ(fx.h.bounds("wave"), a);
  EXPECT_TRUE(fx.tab(0).view_fitted);
  EXPECT_FLOAT_EQ(fx.tab(0).view_width, a.size.width);
  // The file takes 96% of the width: an area 1000 px wide gives 48000 / 960 = 50 frames per pixel.
  EXPECT_DOUBLE_EQ(fx.tab(0).frames_per_pixel, 48000 / (a.size.width * 0.96));
  // The waveform is green over the lane, the canvas dark grey or light grey beside it.
  const WaveAreaLayout layout = wave_lane_layout(a.size.height, 1, false);
  const float middle = layout.lane_top(0) + layout.lane_height / 2;
  EXPECT_TRUE(is(at(100, middle - 20), 0x22, 0xa5, 0x5a)) << text_of(at(100, middle - 20));
  // Ten pixels from the right edge lies past the end of the file, because the fit leaves 4% free.
  // With 1000 px the wave stops at 960 and the sample is taken at 990.
  EXPECT_TRUE(is(at(a.size.width - 10, middle - 20), 0xe3, 0xe3, 0xe6)) << text_of(at(a.size.width - 10, middle - 20));
  // True selects the dark theme. The windows are refreshed explicitly so that the pixel read below
  // comes from a new drawing.
  fx.h.app().update([](ui::App& app) { ui::set_theme_mode(true, app); });
  fx.h.app().refresh_windows();
  fx.settle();
  EXPECT_TRUE(is(at(a.size.width - 10, middle - 20), 0x16, 0x16, 0x18)) << text_of(at(a.size.width - 10, middle - 20));
}

TEST_F(WaveAreaView, TheSelectionLiesOverTheTilesAndThePlayheadOverBoth) {
  document::DocumentTab tab = one_second(true);
  // Selects the first half of the file before it is opened. The selection then ends at 48% of the
  // width, so x = 100 lies well inside it.
  tab.view = document::plain_view(0, 24000);
  fx.open(std::move(tab));
  // A quarter of a second is still inside the selection, so the one pixel at the playhead shows
  // which of wave, selection and playhead is on top.
  fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(12000, false, cx); });
  const WaveAreaLayout layout = wave_lane_layout(area().size.height, 1, false);
  const float y = layout.lane_top(0) + layout.lane_height / 2 - 20;
  const ui::test::Pixel selected = at(100, y);
  EXPECT_FALSE(is(selected, 0x22, 0xa5, 0x5a, 4)) << text_of(selected);
  // The fitted view starts at frame 0, so dividing by the frames per pixel gives the x directly;
  // at 50 frames per pixel this is 240.
  const float xp = static_cast<float>(12000 / fx.tab(0).frames_per_pixel);
  const ui::Hsla primary = fx.h.palette().primary;
  const ui::Rgba rgb = primary.to_rgba();
  // The palette holds floats from 0 to 1, hence the scaling by 255 and the slightly wider
  // tolerance of 2.
  EXPECT_TRUE(is(at(xp, y), static_cast<std::uint8_t>(std::lround(rgb.r * 255)),
                 static_cast<std::uint8_t>(std::lround(rgb.g * 255)), static_cast<std::uint8_t>(std::lround(rgb.b * 255)), 2))
      << text_of(at(xp, y));
  ASSERT_NE(fx.h.find("wave"), nullptr);
  EXPECT_FALSE(fx.h.text("wave").empty());  // the ruler labels and the tag
  // Frame 12000 is at 0.25 s, which the tag cuts to tenths.
  EXPECT_NE(fx.h.text("wave").find("0:00.2"), std::string::npos);
}

TEST_F(WaveAreaView, AnEmptyFileShowsItsEmptyState) {
  fx.open(one_second(false));
  // The tab is opened with sound and its first history step is then swapped for a body of no
  // frames. The body is written directly, so the test asks for the redraw itself.
  fx.update([](Editor& e, EditorContext&) {
    e.active()->history.steps[0].document.body = document::SoundFile{
        std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 0)),
        std::make_shared<const std::vector<session::Marker>>()};
  });
  fx.h.app().refresh_windows();
  fx.settle();
  ASSERT_NE(fx.h.find("empty-file"), nullptr);
  EXPECT_NE(fx.h.text("empty-file").find("Nothing here yet"), std::string::npos);
  EXPECT_NE(fx.h.text("empty-file").find("Press Record to speak into the microphone, or paste or generate a sound."),
            std::string::npos);
  // The lanes begin 68 px down, so an origin at 92 or lower keeps the message clear of the ruler.
  EXPECT_EQ(fx.h.bounds("empty-file").origin.y >= area().origin.y + 92, true);
}

TEST_F(WaveAreaView, AnEmptySpectrogramIsTheRampsDarkestColour) {
  set_spectrum(true);
  fx.open(one_second(false));
  // The layout must be asked for with the spectrum on; otherwise the spectrogram band has zero
  // height and the sample point would fall at the top of the area.
  const WaveAreaLayout layout = wave_lane_layout(area().size.height, 1, true);
  const ui::test::Pixel p = at(200, layout.spectrogram_top + layout.spectrogram_height / 2);
  EXPECT_TRUE(is(p, 8, 10, 28)) << text_of(p);
}

TEST_F(WaveAreaView, FlagsAndTheWheelReachThePointerInput) {
  with_input();
  fx.open(one_second(true, 1, {{"one", 4800, 0, ""}, {"two", 9600, 0, ""}, {"three", 14400, 0, ""}}));
  ASSERT_NE(fx.h.find("marker-flag-2"), nullptr);
  EXPECT_EQ(fx.h.text("marker-flag-2"), "three");
  ui::test::click(fx.h, "marker-flag-2");
  EXPECT_EQ(input.log, std::vector<std::string>{"marker 2"});
  // The flag's press stays with the flag, and the release anywhere ends the drag.
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);

  const ui::Bounds a = area();
  const ui::Point inside{a.origin.x + 300, a.origin.y + 200};
  ui::test::scroll(fx.h, inside, {ui::ScrollDelta::Unit::Pixels, {0, -40}});
  ASSERT_EQ(input.log.back(), "scroll");
  // Delta and position must arrive unchanged. The position is in window coordinates, so an input
  // that needs area coordinates has to subtract the origin itself.
  EXPECT_EQ(input.last_scroll.delta.amount, (ui::Point{0, -40}));
  EXPECT_EQ(input.last_scroll.position, inside);
  ui::test::mouse_down(fx.h, inside);
  EXPECT_EQ(input.log.back(), "down");
  EXPECT_EQ(input.last_down.position, inside);
}

TEST_F(WaveAreaView, ADragGoesOnOutsideTheAreaAndAReleaseThereEndsIt) {
  with_input();
  fx.open(one_second(true, 1, {{"one", 4800, 0, ""}, {"two", 9600, 0, ""}, {"three", 14400, 0, ""}}));
  ui::test::mouse_down(fx.h, ui::test::centre(fx.h, "marker-flag-1"));
  EXPECT_EQ(fx.read().drag_mode, kDragMarker);
  const ui::Bounds a = area();
  // The move goes straight to the window at y = 2, above the area, with the left button held. Only
  // x decides the marker's new place.
  fx.h.app().update([&](ui::App& app) {
    ui::dispatch_mouse_move(fx.h.window(), app, {{a.origin.x + 100, 2}, {}, ui::MouseButton::Left});
  });
  fx.settle();
  // The view starts at frame 0, so 100 px at 50 frames per pixel would be frame 5000. The
  // tolerance of one frame covers the choice between cutting and rounding.
  const auto expected = static_cast<std::uint64_t>(100 * fx.tab(0).frames_per_pixel);
  EXPECT_NEAR(static_cast<double>((*fx.tab(0).sound_file()->markers)[1].start), static_cast<double>(expected), 1);
  // Releasing another button must not end the drag; only the second release, with the default
  // button, does.
  ui::test::mouse_up(fx.h, {2, 2}, ui::MouseButton::Right);
  EXPECT_EQ(fx.read().drag_mode, kDragMarker);
  ui::test::mouse_up(fx.h, {2, 2});
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
}

TEST_F(WaveAreaView, AFlagExplainsItselfInItsTooltip) {
  fx.open(one_second(true, 1, {{"Chorus", 4800, 0, ""}}));
  ui::test::mouse_move(fx.h, ui::test::centre(fx.h, "marker-flag-0"));
  // Moves the harness clock past the tooltip's delay. The hint checked below is part of the flag's
  // text only while the tooltip is up.
  fx.h.advance(std::chrono::seconds(2));
  const std::string text = fx.h.text("marker-flag-0");
  EXPECT_NE(text.find("Chorus"), std::string::npos) << text;
  EXPECT_NE(text.find("Drag to move. Click to jump here."), std::string::npos) << text;
}

TEST_F(WaveAreaView, WithoutPointerInputNothingListens) {
  // with_input() is left out, so the flag is pressed while the editor has no recorder; the press
  // must neither crash nor arm a drag.
  fx.open(one_second(true, 1, {{"one", 4800, 0, ""}}));
  ui::test::click(fx.h, "marker-flag-0");
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
  EXPECT_TRUE(input.log.empty());
}

// Renders the area once by hand, outside a frame of the window.
ui::AnyElement render_once(EditorFixture& fx) {
  ui::AnyElement element;
  fx.update([&](Editor& e, EditorContext& self) {
    // The view context is built by hand, so no layout follows the render and the area's measured
    // bounds stay as they were.
    ui::ViewContext cx(fx.h.window(), fx.h.app());
    element = e.render_wave_area(cx, self);
  });
  return element;
}

TEST_F(WaveAreaView, NoTabOrASessionGivesAnEmptyContainer) {
  const ui::AnyElement none = render_once(fx);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none.data()->children.empty());
  // The missing id tells this bare container from the real area, which carries the id "wave".
  EXPECT_FALSE(none.data()->id);
  fx.open(testing::session_tab());
  const ui::AnyElement session = render_once(fx);
  EXPECT_TRUE(session.data()->children.empty());
  // A session tab must return before any tile work starts, so the cache stays untouched.
  EXPECT_TRUE(fx.read().tile_cache.entries.empty());
  EXPECT_EQ(fx.h.find("wave"), nullptr);
}

TEST_F(WaveAreaView, BeforeTheFirstLayoutTheAreaIsTaken800By400AndNotFitted) {
  fx.open(one_second(true));
  fx.update([](Editor& e, EditorContext&) {
    // Opening has already measured and fitted the view. Both traces are removed to get back to the
    // state before the first layout.
    e.area_bounds->reset();
    e.active()->view_fitted = false;
  });
  const ui::AnyElement element = render_once(fx);
  EXPECT_EQ(element.data()->id, ui::ElementId("wave"));
  EXPECT_FLOAT_EQ(fx.tab(0).view_width, 800.0f);
  EXPECT_FALSE(fx.tab(0).view_fitted);
  fx.update([](Editor& e, EditorContext& cx) { EXPECT_FALSE(wave_area_layout(e, cx.app())); });
}

TEST_F(WaveAreaView, EachRenderAsksForAtMostOneJobOfEightSpectrogramTiles) {
  set_spectrum(true);
  document::DocumentTab tab = one_second(false);
  fx.open(std::move(tab));
  fx.update([](Editor& e, EditorContext&) {
    // Ten minutes at 48000 frames per pixel are 600 px wide, enough for more tiles than one job
    // may take. The swap comes after opening, so the first render by hand is the first to see this
    // length.
    e.active()->history.steps[0].document.body = document::SoundFile{
        std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 48000 * 600)),
        std::make_shared<const std::vector<session::Marker>>()};
    e.active()->frames_per_pixel = 48000.0;
  });
  const auto pending = [&] { return fx.read().view_caches.at(fx.tab(0).id).spectrogram.pending.size(); };
  (void)render_once(fx);
  EXPECT_EQ(pending(), 8u);
  (void)render_once(fx);
  // Nothing settles between the two renders, so the first eight tiles are still pending. The
  // second render must skip them and ask for the next eight.
  EXPECT_EQ(pending(), 16u);
  // Lets the requested jobs finish before the fixture is torn down.
  fx.settle();
}

}  // namespace
}  // namespace sound_app::editor
