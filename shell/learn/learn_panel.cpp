/*
 * Turns the host's guides into what the panel draws and holds the rules for opening, closing and
 * laying them out. Each render fetches the guides again in reading order, looks up `selected`
 * among them, and passes the vector to the reader, or to the list when there is no match. Opening
 * and closing a guide just change that state and notify, and the next render picks the view. The
 * layout and reading-time functions depend on their arguments alone.
 */
#include "shell/learn/learn_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/utf8_chars.h"
#include "shell/app_host.h"
#include "ui/thumbnail.h"
#include "shell/learn/learn_views.h"
#include "shell/learn/learned_guides.h"
#include "ui/focus.h"

namespace shell::learn {
namespace {

constexpr std::uint64_t kWordsPerMinute = 160;

// Counts the steps from white space into a word, so runs of blanks count once: "a  b" gives 2, and
// blank or empty text gives 0.
std::uint64_t word_count(std::string_view text) {
  std::uint64_t words = 0;
  bool in_word = false;
  base::for_each_char(text, [&](char32_t c, std::string_view) {
    const bool space = base::is_white_space(c);
    if (!space && !in_word) ++words;
    in_word = !space;
    return true;
  });
  return words;
}

// floor(value) as an int within [low, high]; a value beyond any int (the unbounded width) takes
// the bound it passes.
int floor_within(float value, int low, int high) {
  // The negated comparison also sends NaN to `low`. Both bounds are tested before the cast because
  // converting a float beyond the int range is undefined.
  if (!(value >= static_cast<float>(low))) return low;
  if (value >= static_cast<float>(high)) return high;
  return static_cast<int>(std::floor(value));
}

}  // namespace

std::vector<Guide> reading_order(std::vector<Guide> guides) {
  // Seeding the list with the empty group puts ungrouped guides first even when they come late:
  // B1, x, A1, B2 with x ungrouped becomes x, B1, B2, A1.
  std::vector<std::optional<std::string>> groups{std::nullopt};
  for (const Guide& guide : guides) {
    if (guide.group && std::ranges::find(groups, guide.group) == groups.end()) groups.push_back(guide.group);
  }
  std::vector<Guide> ordered;
  ordered.reserve(guides.size());
  for (const std::optional<std::string>& group : groups) {
    for (Guide& guide : guides) {
      if (guide.group == group) ordered.push_back(std::move(guide));
    }
  }
  return ordered;
}

CardLayout card_layout(float width, bool wide) {
  if (!wide) return {};
  // A column needs 300 plus a gap of 12. Width 612 gives 624 / 312 = 2 columns of 300, which are
  // compact; at 692 the cards reach 340 and take the large picture. Width 611 gives one large
  // card.
  const int columns = floor_within((width + 12) / 312, 1, 2);
  const float card_width = (width - static_cast<float>(columns - 1) * 12) / static_cast<float>(columns);
  return {columns, card_width < 340};
}

int tile_columns(float width, bool wide, std::size_t ungrouped) {
  if (!wide) return 1;
  // The cap keeps columns from outnumbering the guides, except that a single guide may take half a
  // row. Zero guides would give a cap of 0, which the `std::max` below lifts to 1.
  const int cap = ungrouped == 1 ? 2 : static_cast<int>(std::min<std::size_t>(ungrouped, 4));
  return std::min(floor_within((width + 16) / 216, 1, 4), std::max(cap, 1));
}

GuideMeta guide_meta(const Guide& guide) {
  std::uint64_t words = word_count(guide.summary);
  std::uint64_t steps = 0;
  for (std::string_view text : guide_texts(guide)) words += word_count(text);
  for (const GuideBlock& block : guide.blocks) {
    if (const auto* list = std::get_if<Steps>(&block)) steps += list->texts.size();
  }
  // Adding 159 before dividing rounds up: 160 words give 1 minute, 161 give 2, and 0 words are
  // lifted to 1.
  return {std::max<std::uint64_t>(1, (words + kWordsPerMinute - 1) / kWordsPerMinute), steps};
}

std::vector<Guide> LearnPanel::guides(ui::App& app) {
  if (!app.has_global<AppHostGlobal>() || !app.global<AppHostGlobal>().host) return {};
  return reading_order(app.global<AppHostGlobal>().host->home_content().guides());
}

ui::AnyElement LearnPanel::render(ui::ViewContext& cx, ui::Context<LearnPanel>& self) {
  const std::vector<Guide> ordered = guides(cx.app());
  // The index is valid for this `ordered` alone, so the same vector goes on to the reader.
  if (const std::optional<std::size_t> open = shown_guide(ordered)) {
    return render_guide_reader(*this, ordered, *open, cx, self);
  }
  return render_guide_list(*this, ordered, cx, self);
}

std::optional<std::size_t> LearnPanel::shown_guide(const std::vector<Guide>& ordered) const {
  if (!selected) return std::nullopt;
  const auto open = std::ranges::find(ordered, *selected, &Guide::id);
  // `selected` is kept when its guide is absent, so the reader returns if a later render finds the
  // guide again.
  if (open == ordered.end()) return std::nullopt;
  return static_cast<std::size_t>(open - ordered.begin());
}

void LearnPanel::open_guide(std::string_view id, ui::App& app, ui::Context<LearnPanel>& cx) {
  learned_guides(app).mark_read(id);
  selected = std::string(id);
  scroll.update(app, [](float& offset, ui::Context<float>& offset_cx) {
    offset = 0;
    offset_cx.notify();
  });
  cx.notify();
}

void LearnPanel::close_guide(ui::Context<LearnPanel>& cx) {
  selected.reset();
  cx.notify();
}

const std::optional<ui::Image>& LearnPanel::guide_picture(const Guide& guide) {
  static const std::optional<ui::Image> none;
  if (guide.picture.empty()) return none;
  auto cached = pictures.find(guide.id);
  // A failed decode is stored too, so it is not retried on each draw. Entries are keyed by id, so
  // new bytes under a known id keep the old picture. The returned reference stays valid as the map
  // grows.
  if (cached == pictures.end()) {
    cached = pictures.emplace(guide.id, ui::thumbnail_image_from_bytes(guide.picture)).first;
  }
  return cached->second;
}

ui::Entity<LearnPanel> make_learn_panel(bool wide, std::string app_name, ShowMeRunner show_me, ui::App& app) {
  ui::Entity<ui::kit::TextInputState> search = app.new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
  ui::Entity<LearnPanel> panel = app.new_entity<LearnPanel>(wide, std::move(app_name), search,
                                                            app.new_entity<float>(0.0f), std::move(show_me));
  // The panel holds the search entity and this callback lives in it, so a strong handle here would
  // form a cycle that keeps both alive.
  search.update(app, [weak = panel.downgrade()](ui::kit::TextInputState& input, ui::Context<ui::kit::TextInputState>&) {
    input.on_change([weak](const std::string&, ui::ViewContext& cx) {
      (void)weak.update(cx.app(), [](LearnPanel&, ui::Context<LearnPanel>& panel_cx) { panel_cx.notify(); });
    });
  });
  return panel;
}

}  // namespace shell::learn
