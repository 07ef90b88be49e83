/*
 * Builds twelve cells of a tour's card, four target positions times three steps, in one sheet.
 * Each view draws a target box holding an anchor with the id that the steps name, then the card
 * over it. The first run of the view defers the start of the tour, and the cell's act moves the
 * clock on before the shot. The tour and its started flag are kept as keyed state, so a redraw
 * finds them again.
 */
#include <chrono>
#include <string>
#include <vector>

#include "texts/lookup.h"
#include "widgets/components/tour/tour.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using components::tour::Tour;
using components::tour::TourStep;
using namespace std::chrono_literals;

// Two cells side by side on a sheet.
constexpr Size kCellSize{520, 300};

// Three steps of a real guide, in the current language.
std::vector<TourStep> guide_steps() {
  // All three steps name the same target, so moving between them changes the card's text but not
  // what it points at.
  const l10n::EditorTexts& texts = l10n::texts<l10n::EditorTexts>();
  return {{"gallery-target", std::string(texts.guide_open_title), std::string(texts.guide_open_summary)},
          {"gallery-target", std::string(texts.guide_listen_title), std::string(texts.guide_listen_summary)},
          {"gallery-target", std::string(texts.guide_cut_title), std::string(texts.guide_cut_summary)}};
}

// Starts the window's tour once, at `step`, after the first frame has drawn the target.
void start_once(const Entity<Tour>& tour, std::size_t step, ViewContext& cx) {
  const Entity<bool> started = cx.use_flag_state("gallery-tour-started");
  if (started.read(cx.app())) return;
  // Set before the start is deferred, so a redraw in between cannot queue a second start, which
  // would put the tour back to its first step.
  started.update(cx.app(), [](bool& on, Context<bool>&) { on = true; });
  // Runs after the view has returned, so it keeps a window handle and not a reference to the
  // window or the context.
  cx.app().defer([tour, step, window = cx.window().handle()](App& app) {
    static_cast<void>(app.update_window(window, [&](Window& w, App& a) {
      tour.update(a, [&](Tour& t, Context<Tour>& c) {
        t.start(guide_steps(), w, c);
        // A started tour stands at its first step, so the index equals the number of moves: 2
        // moves reach the last of three.
        for (std::size_t i = 0; i < step; ++i) t.next(w, c);
      });
    }));
  });
}

Cell tour_cell(std::string caption, Bounds target, std::size_t step) {
  return {std::move(caption), kCellSize,
          [target, step](ViewContext& cx) {
            const Entity<Tour> tour = cx.use_keyed_state<Tour>("gallery-tour", [] { return Tour(); });
            start_once(tour, step, cx);
            const UiPalette& palette = theme_colors(cx);
            return stage(cx)
                .child(div()
                           .id("gallery-target")
                           .absolute()
                           .left(target.origin.x)
                           .top(target.origin.y)
                           .w(target.size.width)
                           .h(target.size.height)
                           .rounded(6)
                           .bg(palette.subtle_fill)
                           .border(1)
                           .border_color(palette.border)
                           .child(components::tour::tour_anchor_canvas("gallery-target")))
                .child(components::tour::render_tour(tour, cx))
                .into_any_element();
          },
          // Past the card's entrance.
          [](test::Harness& h) { h.advance(200ms); }};
}

// The coach card at the first, a middle and the last step, on each side of its target.
std::vector<Sheet> tour_sheets() {
  struct Side {
    const char* name;
    Bounds target;
  };
  // Each target leaves its free room on the side named. For the left card the box ends at 376 +
  // 120 = 496 of 520 px, so only 24 px remain on its right.
  const Side sides[] = {
      {"right", {{24, 24}, {120, 32}}},
      {"left", {{376, 24}, {120, 32}}},
      {"below", {{24, 24}, {472, 32}}},
      {"above", {{24, 250}, {472, 32}}},
  };
  // The indexes match the three entries of guide_steps and must change with them.
  const std::pair<const char*, std::size_t> steps[] = {{"first", 0}, {"middle", 1}, {"last", 2}};
  Sheet sheet{"tour", {}};
  for (const Side& side : sides) {
    for (const auto& [name, index] : steps) {
      sheet.cells.push_back(tour_cell(fmt::format("{} step, card {}", name, side.name), side.target, index));
    }
  }
  return {sheet};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "chrome", .rank = 50, .sheets = tour_sheets});

}  // namespace
}  // namespace ui::gallery
