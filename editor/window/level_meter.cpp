/*
 * Places a linear level on a 60 dB scale, picks a colour from that position and builds the bar
 * from both. Level and peak go through the same conversion, so bar and mark share one scale. No
 * state is kept: the caller supplies the peak on each call.
 */
#include "editor/window/level_meter.h"

#include <algorithm>
#include <cmath>

#include "editor/window/panel_colours.h"
#include "ui/kit/theme.h"

namespace sound_app::editor {
namespace {

constexpr float kQuietest = 1e-8f;
// Positions, not levels: 0.97 lies at -1.8 dB and 0.85 at -9 dB.
constexpr float kRed = 0.97f;
constexpr float kAmber = 0.85f;
constexpr float kPeakShown = 0.01f;

}  // namespace

float meter_position(float value) {
  // NaN must leave here, since it would pass through the clamp unchanged.
  if (std::isnan(value)) return 0.0f;
  // Zero and negative values skip the logarithm and clamp to 0; 0.5 gives about 53.98, so position
  // 0.9 and amber.
  const float raw = value <= kQuietest ? -100.0f : 20.0f * std::log10(value) + 60.0f;
  return std::clamp(raw / 60.0f, 0.0f, 1.0f);
}

ui::Hsla meter_colour(float position, ui::App& app) {
  if (position > kRed) return panel_colour(kDanger, app);
  return position > kAmber ? ui::rgb(0xe0a800) : ui::rgb(0x22a55a);
}

ui::AnyElement level_meter(ui::App& app, float level, float peak) {
  const float position = meter_position(level);
  const float peak_position = meter_position(peak);
  ui::Div track = ui::div()
                      .relative_position()
                      .w(ui::relative(1))
                      .h(6)
                      .rounded(4)
                      .bg(ui::Hsla{0, 0, 0, dark_appearance(app) ? 0.278f : 0.051f})
                      .child(ui::div()
                                 .id("meter-bar")
                                 .absolute()
                                 .left(0)
                                 .top(0)
                                 .h_full()
                                 .w(ui::relative(position))
                                 .rounded(4)
                                 .bg(meter_colour(position, app)));
  if (peak_position > kPeakShown) {
    // The mark is 2 wide and pulled back by as much, so at position 1 it still ends inside the
    // track.
    track = std::move(track).child(ui::div()
                                       .id("meter-peak")
                                       .absolute()
                                       .top(0)
                                       .h_full()
                                       .w(2)
                                       .left(ui::relative(peak_position))
                                       .ml(-2)
                                       .bg(panel_colour(kMutedText, app)));
  }
  return std::move(track).into_any_element();
}

}  // namespace sound_app::editor
