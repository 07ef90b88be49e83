#pragma once

// The learn panel: the application's short guides as cards under their group headings, or a
// search's hits, and one guide at a time in a reader. The start screen shows a wide panel as its
// Learn page and sets its width each frame; the editor's learn column holds a compact one with
// its own search field and scroll area.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/learn/guides.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"

namespace shell::learn {

// The guides in reading order: those without a group first, then each group in the order of its
// first guide, each group's guides in the given order.
std::vector<Guide> reading_order(std::vector<Guide> guides);

struct CardLayout {
  int columns = 1;
  bool compact = true;
  bool operator==(const CardLayout&) const = default;
};

// Cards per row and whether they take the compact picture, for a panel `width` wide.
CardLayout card_layout(float width, bool wide);
// The columns of the "Start here" tiles; one column shows compact cards instead of tiles.
int tile_columns(float width, bool wide, std::size_t ungrouped);

struct GuideMeta {
  std::uint64_t minutes = 1;
  std::uint64_t steps = 0;
  bool operator==(const GuideMeta&) const = default;
};

// Reading time at 160 words a minute (rounded up, at least 1) over the summary and every block
// text as stored, and the number of step items.
GuideMeta guide_meta(const Guide& guide);

// What "Show me" runs for a guide.
using ShowMeRunner = std::function<void(const ShowMe&, ui::App&)>;

struct LearnPanel {
  LearnPanel(bool wide, std::string app_name, ui::Entity<ui::kit::TextInputState> search,
             ui::Entity<float> scroll, ShowMeRunner show_me)
      : search(std::move(search)), scroll(std::move(scroll)), wide(wide), app_name(std::move(app_name)),
        show_me(std::move(show_me)) {}

  // The guide in the reader; none shows the list.
  std::optional<std::string> selected;
  ui::Entity<ui::kit::TextInputState> search;
  // Decoded pictures by guide id; none records a picture that did not decode.
  std::map<std::string, std::optional<ui::Image>, std::less<>> pictures;
  // The offset of the compact panel's scroll area, shared by the list and the reader.
  ui::Entity<float> scroll;
  float width = std::numeric_limits<float>::max();
  bool wide;
  std::string app_name;
  ShowMeRunner show_me;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<LearnPanel>& self);

  // The place in `ordered` of the guide the reader shows; none while the list shows (no guide
  // chosen, or one that is not among them).
  std::optional<std::size_t> shown_guide(const std::vector<Guide>& ordered) const;

  // Marks the guide read, shows it and scrolls to the top.
  void open_guide(std::string_view id, ui::App& app, ui::Context<LearnPanel>& cx);
  // Back to the list; the scroll offset stays.
  void close_guide(ui::Context<LearnPanel>& cx);
  // The guide's decoded picture, decoded once per panel.
  const std::optional<ui::Image>& guide_picture(const Guide& guide);

  // The application's guides in reading order; none without an application host.
  static std::vector<Guide> guides(ui::App& app);
};

// A panel with its own search input and scroll offset; it draws again whenever the query changes.
ui::Entity<LearnPanel> make_learn_panel(bool wide, std::string app_name, ShowMeRunner show_me, ui::App& app);

}  // namespace shell::learn
