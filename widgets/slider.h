#pragma once

// The labelled number control: a header with the label, a reset button and the value (a box
// that opens a field for typing a number or a small calculation), over a track with a rail, a
// fill, a tick at the default and a round thumb. The slider keeps no value: every change goes
// to `on_change`, snapped to `step` from `min` and clamped, and the caller draws it again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"
#include "widgets/tooltip.h"

namespace ui::components::slider {

// The look of the rail: two colour gradients without a fill, or the plain rail with one.
enum class SliderTrack : std::uint8_t { BlueToAmber = 0, GreenToMagenta = 1, Plain = 2 };

using ChangeFn = std::function<void(double, ViewContext&)>;

struct Slider {
  ElementId id;
  std::string label;
  // Shown after the number ("%", "dB") and taken off typed entries.
  std::optional<std::string> unit;
  std::optional<tooltip::Tip> tip;
  double value = 0;
  // min <= max, neither NaN.
  double min = 0;
  double max = 1;
  double default_value = 0;
  // The grid from `min`; 0 or less: no snapping.
  double step = 0;
  std::uint16_t decimals = 0;
  // Without it nothing ever changes.
  ChangeFn on_change;
  SliderTrack track = SliderTrack::Plain;

  Slider(ElementId id, std::string label) : id(std::move(id)), label(std::move(label)) {}

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// What a slider keeps while it is drawn.
struct State {
  // Present while the value field is open.
  std::optional<Entity<kit::TextInputState>> editing;
  // From a press on the track until the left button is released.
  bool dragging = false;
};

// The value a request `requested` settles on: snapped from `min` (halves away from zero), then
// clamped; absent when it differs from `value` by no more than the double epsilon.
std::optional<double> settled_change(double requested, double value, double min, double max, double step);

// The share of the track from `min` to `x`: 0..1, 0 for every x when max <= min.
float track_fraction(double x, double min, double max);

}  // namespace ui::components::slider
