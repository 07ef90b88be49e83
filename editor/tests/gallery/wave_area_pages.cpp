// The wave area of a single file in the editor window: an empty file, a stereo selection,
// markers with the playhead, one selected channel, the spectrum with a band and a stroke, and a
// zoom to single samples; under <build>/gallery/wave-area/.

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
namespace document = sound_app::document;
namespace dsp = sound_app::dsp;
namespace session = sound_app::session;

constexpr std::uint32_t kRate = 48000;
constexpr Size kCellSize{1200, 600};

// A spoken-like test signal: tones that swell and fade in syllables, the right channel softer.
std::shared_ptr<const dsp::AudioBuffer> voice(std::size_t channels, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  dsp::ChannelList list(channels, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double syllable = std::pow(std::sin(std::numbers::pi * t * 3.0), 2.0);
    const double tone = std::sin(2 * std::numbers::pi * (180 + 400 * t) * t) + 0.3 * std::sin(2 * std::numbers::pi * 2300 * t);
    for (std::size_t c = 0; c < channels; ++c) list[c][i] = static_cast<float>(0.6 * syllable * tone / (1.0 + c));
  }
  return std::make_shared<const dsp::AudioBuffer>(*dsp::AudioBuffer::create(std::move(list), kRate));
}

document::DocumentTab file(std::shared_ptr<const dsp::AudioBuffer> audio, std::vector<session::Marker> markers = {}) {
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{std::move(audio),
                                             std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "voice.wav", {});
  tab.history.saved_at = 0;
  return tab;
}

struct Case {
  std::shared_ptr<const dsp::AudioBuffer> audio{};
  std::vector<session::Marker> markers{};
  document::ViewState view{};
  std::uint64_t play_position = 0;
  bool spectrum = false;
  // Frames per pixel and the first frame in view after the first fit; none keeps the fit.
  std::optional<std::pair<double, double>> zoom{};
};

// The editor opened in the cell's harness with the case's file as its one tab.
Cell wave_cell(std::string caption, Case c) {
  return {std::move(caption), kCellSize, nullptr, nullptr,
          [doubles = std::make_shared<EditorDoubles>(), c](test::WidgetHarness& h, Size size) {
            ::shell::prefs::update_preferences(h.app(), [&](::shell::prefs::Preferences& p) { p.spectrum = c.spectrum; });
            const ui::Entity<Editor> editor = doubles->open_editor(h, {.size = size});
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
              // The area alone: the side panels have their own gallery.
              e.show_panels = false;
              document::DocumentTab tab = file(c.audio, c.markers);
              tab.view = c.view;
              e.open_tab(std::move(tab), std::nullopt, cx);
            });
            h.run_until_idle();
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
              if (c.zoom) std::tie(e.active()->frames_per_pixel, e.active()->view_start) = *c.zoom;
              e.set_play_position(c.play_position, false, cx);
              cx.notify();
            });
            h.run_until_idle();
          }};
}

std::shared_ptr<const dsp::SpectralSelection> stroke() {
  dsp::SpectralStroke drawn{{}, 2400.0, 0.06f};
  for (int i = 0; i <= 40; ++i) drawn.points.push_back({static_cast<std::uint64_t>(48000 + i * 1200), 0.35f + 0.004f * i});
  return std::make_shared<const dsp::SpectralSelection>(dsp::SpectralSelection{std::move(drawn)});
}

std::vector<Sheet> wave_sheets() {
  const auto stereo = voice(2, 3.0);
  document::ViewState selected = document::plain_view(24000, 72000);
  document::ViewState left_only = document::plain_view(36000, 96000);
  left_only.channel_mask = 0b01;
  document::ViewState band = document::plain_view(48000, 96000);
  band.band = std::pair{300.0f, 3000.0f};
  document::ViewState stroked = document::plain_view(45600, 98400);
  stroked.spectral = stroke();
  stroked.band = std::pair{900.0f, 2600.0f};
  const std::vector<session::Marker> markers{{"Intro", 12000, 0, ""}, {"Question", 52000, 30000, ""},
                                             {"A long marker name that does not fit", 110000, 0, ""}};
  return {
      {"empty-file",
       {wave_cell("an empty file",
                  {.audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(kRate, 1, 0))})}},
      {"stereo-selection", {wave_cell("stereo with a selection", {.audio = stereo, .view = selected})}},
      {"markers-playhead",
       {wave_cell("markers and the playhead", {.audio = voice(1, 3.0), .markers = markers, .play_position = 84000})}},
      {"left-only", {wave_cell("the left channel only", {.audio = stereo, .view = left_only})}},
      {"spectrum",
       {wave_cell("spectrum with a band", {.audio = stereo, .view = band, .spectrum = true}),
        wave_cell("spectrum with a stroke", {.audio = stereo, .view = stroked, .spectrum = true})}},
      // The lanes, their centre lines too, end at the file's end, not at the end of its last tile.
      {"file-end-in-view",
       {wave_cell("the file's end in view", {.audio = stereo, .zoom = std::pair{150.0, 60000.0}})}},
      {"millisecond-zoom",
       {wave_cell("a zoom to milliseconds", {.audio = voice(1, 0.2),
                                             .view = document::plain_view(4810, 4830),
                                             .play_position = 4800,
                                             .zoom = std::pair{0.25, 4700.0}})}},
  };
}

[[maybe_unused]] const bool registered = register_pages({.folder = "wave-area", .sheets = wave_sheets});

}  // namespace
}  // namespace ui::gallery
