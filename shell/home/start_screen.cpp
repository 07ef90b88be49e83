/*
 * Draws the start screen from its current state: a sidebar, a head, and either search results or
 * the chosen page, with the welcome sheet and the tour on top. Event handlers change fields such
 * as the page, the scroll offset or the welcome choice and then notify, and the next render reads
 * them back. Layout depends on a width measured while painting, so a size change takes effect one
 * frame later through two shared values. Typed text outranks the page: while the query has more
 * than white space, results replace the page without changing which one is chosen.
 */
#include "shell/home/start_screen.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "base/fill_placeholders.h"
#include "base/utf8_chars.h"
#include "base/version.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "shell/home/home_content.h"
#include "shell/home/sample_card.h"
#include "shell/home/search.h"
#include "shell/home/search_results.h"
#include "shell/home/start_layout.h"
#include "shell/home/welcome_sheet.h"
#include "shell/learn/show_me.h"
#include "shell/search_field.h"
#include "shell/settings/settings_window.h"
#include "texts/lookup.h"
#include "ui/entity_view.h"
#include "ui/input/dispatch.h"
#include "ui/input/window_events.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/fit_label.h"
#include "widgets/kbd.h"
#include "widgets/logo/brand_logo.h"
#include "widgets/text_role.h"
#include "ui/keymap/keystroke_glyphs.h"

namespace shell::home::view {
namespace {

using Self = ui::Context<StartScreen>;
using ui::components::button::Button;
using ui::components::button::ButtonVariant;

// Home lists this many tasks until the user asks for all of them; in the widest Tasks grid of four
// columns that is two full rows.
constexpr std::size_t kFirstTasks = 8;

std::string str(std::string_view text) { return std::string(text); }

ui::AnyElement text_in(const ui::TextRole& role, ui::Hsla color, std::string text) {
  return ui::apply_text_role(ui::div().text_color(color), role).child(std::move(text)).into_any_element();
}

ui::Hsla accent_of(const AppContent& content) { return ui::Hsla::from_rgba(content.brand_color()); }

// The compact text buttons of the section headers.
ui::AnyElement section_button(const char* id, std::string label, ui::ActivateFn click) {
  return Button(id, std::move(label)).with_variant(ButtonVariant::Ghost).with_on_click(std::move(click)).into_any_element();
}

CardRecord card_of(const HomeEntry& entry) {
  return {entry.id, entry.title, entry.subtitle, entry.icon, entry_action(entry.action)};
}

// Whether files dragged from the system hover the element `id` drawn in the window.
bool dragged_over(const ui::Window& window, std::string_view id) {
  // A path counts when its last segment is exactly `id`: for "start-screen", "root/start-screen"
  // matches but "root/my-start-screen" does not, as '-' precedes the match. The equality test
  // comes first, so in the second test a matching path is longer than `id` and the index cannot
  // wrap below 0.
  for (const std::string& path : window.input().drag_over) {
    if (path == id || (path.ends_with(id) && path[path.size() - id.size() - 1] == '/')) return true;
  }
  return false;
}

// A shift of exactly 0.5 does not count as a move.
bool moved_past_half_a_pixel(float from, float to) { return std::abs(to - from) > 0.5F; }

// The invisible full-size element whose paint keeps the start screen's width and its place in
// the window for the next render, asking for one more frame only when either moved by more than
// half a pixel.
ui::AnyElement placement_probe(std::shared_ptr<float> width, std::shared_ptr<ui::Point> origin) {
  // The first callback receives the laid-out bounds and does all the work; the second draws
  // nothing. Both values are shared with the screen, so what is written here is what the next
  // render reads.
  return ui::canvas(
             [width = std::move(width), origin = std::move(origin)](ui::Bounds bounds, ui::ViewContext& cx) {
               // The old values must be compared before they are overwritten below, or no move
               // would ever be seen.
               const bool moved = moved_past_half_a_pixel(*width, bounds.size.width) ||
                                  moved_past_half_a_pixel(origin->x, bounds.origin.x) ||
                                  moved_past_half_a_pixel(origin->y, bounds.origin.y);
               *width = bounds.size.width;
               *origin = bounds.origin;
               // Once the layout has settled nothing has moved, so the probe stops asking for
               // frames instead of keeping the window redrawing.
               if (moved) cx.refresh();
             },
             [](ui::Bounds, ui::Painter&, ui::ViewContext&) {})
      .absolute()
      .inset(0)
      .into_any_element();
}

bool welcome_due(const AppContent& content, ui::App& app) {
  return content.reduce_motion_applies() && !prefs::installed_preferences(app)->shell_settings().welcomed;
}

}  // namespace

// Until the first paint has measured the screen, layout uses the starting width of 1200, which
// gives a content column of 872. The measurements are held by shared pointers because the probe's
// callback keeps its own reference to them.
StartScreen::StartScreen(ui::WindowHandle window, l10n::TextGetter search_hint,
                         ui::Entity<ui::kit::TextInputState> search_input, ui::Entity<ui::components::tour::Tour> tour)
    : window(window),
      focus(ui::FocusHandle::make(false)),
      search_input(std::move(search_input)),
      search_hint(search_hint),
      measured_width(std::make_shared<float>(kFirstMeasuredWidth)),
      measured_origin(std::make_shared<ui::Point>()),
      tour(std::move(tour)) {
  // Whole seconds since the Unix epoch.
  system.wall_clock = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
}

ui::Entity<StartScreen> create_start_screen(ui::WindowHandle window, l10n::TextGetter search_hint,
                                           std::string app_name, ui::App& app) {
  auto input = app.new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
  auto tour = app.new_entity<ui::components::tour::Tour>();
  ui::Entity<StartScreen> screen =
      app.new_entity<StartScreen>(window, search_hint, std::move(input), std::move(tour));
  // The observers below are stored in the screen itself. A strong handle captured in them would
  // make the screen keep itself alive, so they hold a weak one.
  const ui::WeakEntity<StartScreen> weak = screen.downgrade();
  // This part of the setup needs the finished entity, as the observers refer to it through its
  // weak handle; the constructor cannot do it.
  screen.update(app, [&](StartScreen& s, Self&) {
    s.app_name = std::move(app_name);
    // Reads `s.app_name` because the parameter has just been moved from.
    s.learn_panel = learn::make_learn_panel(true, s.app_name, learn::open_sample_by_id, app);
    // Preferences decide things drawn here, such as whether the welcome sheet appears, so a change
    // redraws the screen. The callback returns false once the screen no longer exists.
    s.subscriptions.push_back(app.observe_global<prefs::PreferencesGlobal>([weak](ui::App& a) {
      return weak.update(a, [](StartScreen&, Self& self) { self.notify(); }).has_value();
    }));
    // If the window cannot be found, the screen is still created, just without the activation
    // observer.
    if (ui::Window* shown = app.find_window(window.id)) {
      s.subscriptions.push_back(ui::observe_window_activation(*shown, [weak](bool, ui::ViewContext& cx) {
        (void)weak.update(cx.app(), [&](StartScreen&, Self&) { prefs::reduce_motion_enabled(cx.app()); });
      }));
    }
    s.take_focus(app);
  });
  return screen;
}

// Sets the text through the input's own state and notifies on that entity, so whatever observes
// the input learns of the change and not just this screen.
void clear_input_text(const ui::Entity<ui::kit::TextInputState>& input, ui::ViewContext& cx) {
  input.update(cx.app(), [&](ui::kit::TextInputState& state, ui::Context<ui::kit::TextInputState>& self) {
    state.set_text({}, cx);
    self.notify();
  });
}

ui::AnyElement start_screen_element(const ui::Entity<StartScreen>& screen) { return ui::entity_view(screen); }

// Does nothing when the window cannot be found.
void StartScreen::take_focus(ui::App& app) {
  if (ui::Window* shown = app.find_window(window.id)) ui::focus(*shown, focus);
}

// Rebuilds the whole tree on each call. The query, the column width and the recent list are
// settled first because the head, the page and the Learn panel are all built from them.
ui::AnyElement StartScreen::render(ui::ViewContext& cx, Self& self) {
  ui::App& app = cx.app();
  // 1, 2: the content, the palette.
  const AppContent* content = installed_content(app);
  // The render helpers below dereference the installed content without checking it, so this test
  // has to come before any of them is called.
  if (!content) return ui::div().into_any_element();
  const ui::UiPalette& palette = ui::theme_colors(cx);

  // 3, 4: the query and the column width.
  const std::string query = search_input.read(app).text();
  // Trimming only decides whether a search is on. Two typed spaces leave the page showing, while
  // `query` itself keeps them and is passed on unchanged.
  const bool searching = !base::trim_white_space(query).empty();
  // Can be true only when no search is on, so typing in the start search brings the head back even
  // over an open guide.
  const bool reading_guide = !searching && page == StartPage::Learn && learn_panel_reads_guide(app);
  // Uses the width stored by the last paint. After a resize this render still has the old one, and
  // the probe then asks for another frame.
  const float column = column_width(*measured_width);
  // The panel has to know its width before it is drawn further down in this same render.
  set_learn_panel_width(column, app);

  // 5, 6: the lists, the recent ones kept up to date.
  const std::vector<std::filesystem::path> recent = shown_recent_paths(cx, self);

  // 7: the content of the page.
  ui::AnyElement page_content;
  // Tested before any page, and `page` is left alone, so emptying the field returns to the page
  // that was open.
  if (searching) {
    const std::vector<HomeEntry> tasks = content->built_in_entries();
    // Presets come first and templates follow in one list, because a New hit stores one index for
    // both: with 3 presets, index 3 is the first template. The same `tasks` and `templates` go to
    // collecting and to rendering, which keeps those indices valid.
    std::vector<HomeEntry> templates = content->new_document_presets();
    std::ranges::move(content->templates(), std::back_inserter(templates));
    page_content = render_search_results(collect_start_hits(query, tasks, templates, recent), tasks, templates, cx);
  } else if (page == StartPage::Home) {
    page_content = render_home(cx, self, recent);
  } else if (page == StartPage::Templates) {
    ui::Div templates_page = ui::div().flex_col().mt(24);
    std::vector<ui::AnyElement> cards;
    for (const HomeEntry& entry : content->templates()) cards.push_back(preset_card(card_of(entry), cx));
    // The sidebar leaves out the Templates item while there are none, but `page` does not change
    // by itself. If the list becomes empty while the page is open, this message is what remains on
    // it.
    if (cards.empty()) {
      const auto& texts = l10n::texts<l10n::StartTexts>();
      templates_page = std::move(templates_page)
                           .child(ui::components::empty::EmptyState{.id = "templates-empty",
                                                                    .title = str(texts.nav_templates),
                                                                    .message = str(texts.templates_empty),
                                                                    .action = std::nullopt,
                                                                    .icon = "layout-template"});
    }
    page_content = std::move(templates_page).child(grid(Grid::Templates, column, std::move(cards))).into_any_element();
  } else if (page == StartPage::Samples) {
    page_content = render_samples(cx);
  } else if (reading_guide) {
    // An open guide has no head above it, so it goes without the top margin that the guide list
    // gets in the next branch.
    page_content = render_learn_panel(cx);
  } else {
    page_content = ui::div().mt(24).child(render_learn_panel(cx)).into_any_element();
  }

  // The side padding of 40 and the maximum width must agree with `column_width`, which takes 80
  // off and uses the same maximum; otherwise the grids and sample pictures would be sized for a
  // column that is not the one drawn.
  ui::Div main_column = ui::div()
                            .flex_col()
                            .w_full()
                            .max_w(kMainMaxWidth)
                            .pt(36)
                            .px(40)
                            .pb(40)
                            .child(render_head(cx, searching, reading_guide, query))
                            .child(std::move(page_content));
  ui::Div main_area =
      ui::div()
          .id("start-main")
          .flex_1()
          .min_w(0)
          .h_full()
          .flex_col()
          .items_center()
          .overflow_y(ui::Overflow::Scroll)
          .scroll_offset({0, scroll})
          .on_scroll_wheel(self.listener([](StartScreen& s, const ui::ScrollWheelEvent& event, ui::EventContext& ev, Self& me) {
            // Without a node there are no sizes to work out the scroll range from.
            if (!ev.node()) return;
            // Content of 1400 in an area of 900 can scroll by 500. When the content is shorter
            // than the area, the difference is negative, and the floor of 0 keeps the clamp's
            // upper bound from falling below its lower one.
            const float limit = std::max(0.0F, ev.node()->content_size.height - ev.node()->bounds.size.height);
            // The delta is subtracted, so a negative y scrolls down. With a limit of 500, an
            // offset of 480 and a delta of −48 give 528, held to 500.
            const float next = std::clamp(s.scroll - event.delta.pixels(24).y, 0.0F, limit);
            // At either end of the range the offset stays the same and no redraw is requested.
            if (next == s.scroll) return;
            s.scroll = next;
            me.notify();
          }))
          .child(std::move(main_column));

  ui::Div root = ui::div()
                     .id("start-screen")
                     .key_context("StartScreen")
                     .track_focus(focus)
                     .relative_position()
                     .size_full()
                     .flex_row()
                     .bg(palette.window_background)
                     .text_color(palette.text)
                     .on_key_down(self.listener([](StartScreen& s, const ui::KeyDownEvent& event, ui::EventContext& ev,
                                                   Self& me) { s.on_key_down(event, ev, me); }))
                     // The start screen answers its drops itself: the editor around it would open them again.
                     .on_drop(self.listener([](StartScreen& s, const std::vector<std::filesystem::path>& paths,
                                               ui::EventContext& ev, Self&) {
                       s.on_drop_paths(paths, ev);
                       ev.stop_propagation();
                     }));
  if (dragged_over(cx.window(), "start-screen")) root = drop_highlight_style(std::move(root), palette.primary);
  // The probe is absolute with no inset inside the relative root, so it measures the full screen,
  // sidebar included, without taking room in the row. `column_width` relies on that, as it
  // subtracts the sidebar itself.
  root = std::move(root)
             .child(placement_probe(measured_width, measured_origin))
             .child(render_sidebar(cx, self, searching))
             .child(std::move(main_area));
  if (welcome_due(*content, app)) {
    // The sheet's callbacks hold a weak handle, so a click that arrives after the screen is gone
    // changes nothing.
    const auto weak = self.weak_entity();
    root = std::move(root).child(render_welcome_sheet(
        {.app_name = app_name,
         .craft_noun = str(content->craft_name()),
         .on_choose = [weak](bool advanced, ui::ViewContext& c) {
           (void)weak.update(c.app(), [&](StartScreen& s, Self& me) { s.choose_welcome_option(advanced, me); });
         },
         .on_finish = [weak](bool start, ui::ViewContext& c) {
           (void)weak.update(c.app(), [&](StartScreen& s, Self& me) { s.finish_welcome(start, c, me); });
         },
         .accent = accent_of(*content),
         .app_icon = str(content->app_icon()),
         .advanced_choice = welcome_advanced},
        cx));
  }
  // The tour draws in window coordinates, from the window's top-left corner.
  return std::move(root)
      .child(ui::div()
                 .absolute()
                 .left(-measured_origin->x)
                 .top(-measured_origin->y)
                 .child(ui::components::tour::render_tour(tour, cx)))
      .into_any_element();
}

// Expects installed content, which `render` has checked. `searching` affects only which item is
// marked as current.
ui::AnyElement StartScreen::render_sidebar(ui::ViewContext& cx, Self& self, bool searching) {
  ui::App& app = cx.app();
  const AppContent& content = *installed_content(app);
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const auto& texts = l10n::texts<l10n::StartTexts>();

  ui::AnyElement logo = content.shows_start_extras()
                            ? ui::AnyElement(ui::logo::BrandLogo{40})
                            : icon_tile(accent_of(content), str(content.app_icon()), palette, 40, 20);
  ui::Div sidebar =
      ui::div()
          .id("start-sidebar")
          .w(kSidebarWidth)
          .h_full()
          .flex_shrink_0()
          .flex_col()
          .gap(2)
          .py(16)
          .px(12)
          .bg(palette.panel_background)
          .border_r(1)
          .border_color(palette.border)
          .child(ui::div()
                     .flex_row()
                     .items_center()
                     .gap(12)
                     .px(8)
                     .pt(4)
                     .pb(20)
                     .child(std::move(logo))
                     .child(ui::div()
                                .flex_col()
                                .min_w(0)
                                .child(text_in(ui::TextRole::HEADING, palette.text, app_name))
                                .child(text_in(ui::TextRole::CAPTION, palette.secondary_text,
                                               ui::fill_placeholders(texts.version, {{"version", base::kVersion}})))));

  // One count serves twice: it is shown with the Samples item and decides whether that item
  // appears at all.
  const std::size_t samples = content.samples().size();
  // The flag beside each item tells whether it is drawn. Home is drawn unconditionally, the others
  // only when the content has something for them.
  const std::vector<std::pair<NavItem, bool>> items{
      {{StartPage::Home, "icons/house.svg", str(texts.nav_home), std::nullopt}, true},
      {{StartPage::Templates, "icons/layout-template.svg", str(texts.nav_templates), std::nullopt},
       !content.templates().empty()},
      {{StartPage::Samples, "icons/package.svg", str(texts.nav_samples), samples}, samples > 0},
      {{StartPage::Learn, "icons/graduation-cap.svg", str(texts.nav_learn), std::nullopt}, !content.guides().empty()},
  };
  for (const auto& [item, shown] : items) {
    if (!shown) continue;
    // The page is copied into the handler because `item` refers to an element of the local
    // `items`, which is destroyed when this method returns.
    auto choose = self.listener([chosen = item.page](StartScreen& s, ui::ViewContext& c, Self& me) {
      s.select_page(chosen, c, me);
    });
    // During a search no item is marked, since the results shown do not belong to a page.
    sidebar = std::move(sidebar).child(nav_item(item, item.page == page && !searching, choose, cx));
  }

  ui::Div settings_row =
      button_row("nav-settings", str(texts.nav_settings), 36)
          .hover([c = palette.hover_background](ui::StyleRefinement s) { return std::move(s).bg(c); })
          .child(ui::svg("icons/settings.svg").size(16))
          .child(ui::div().flex_1().min_w(0).child(ui::fit::FitLabel("label", str(texts.nav_settings))));
  settings_row = ui::apply_text_role(std::move(settings_row), ui::TextRole::LABEL);
  // The empty growing element takes up the spare height and pushes the settings row to the bottom.
  return std::move(sidebar)
      .child(ui::div().flex_1())
      .child(clickable(std::move(settings_row), "nav-settings",
                       [](ui::ViewContext& c) { settings::open_settings_window(c.app()); }, cx))
      .into_any_element();
}

// Picks the head by page, but each page header requires that no search is on. While searching,
// every page therefore gets the greeting with the start search field, so the field being typed in
// stays on screen.
ui::AnyElement StartScreen::render_head(ui::ViewContext& cx, bool searching, bool reading_guide,
                                       const std::string& query) {
  const AppContent& content = *installed_content(cx.app());
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const std::string app = app_name;

  if (!searching && page == StartPage::Templates) {
    return page_header(palette, str(texts.start_from_template), str(texts.templates_intro), {});
  }
  if (!searching && page == StartPage::Samples) {
    return page_header(palette, str(texts.try_sample), str(texts.samples_intro), {});
  }
  // An open guide has the page to itself.
  if (reading_guide) return ui::div().into_any_element();
  if (!searching && page == StartPage::Learn) {
    std::vector<ui::AnyElement> field;
    field.push_back(render_learn_search(cx));
    return page_header(palette, ui::fill_placeholders(texts.learn_app, {{"app", app}}), str(texts.learn_panel_intro),
                       std::move(field));
  }

  // The content's own subtitle wins when it has one; otherwise the general greeting is filled with
  // the app's name.
  const std::optional<std::string> subtitle = content.start_subtitle();
  ui::AnyElement greeting =
      ui::div()
          .flex_col()
          .flex_1()
          .min_w(260)
          .gap(6)
          .child(text_in(ui::TextRole::HERO, palette.text, str(texts.greeting)))
          .child(text_in(ui::TextRole::LEAD, palette.secondary_text,
                         subtitle.value_or(ui::fill_placeholders(texts.greeting_subtitle, {{"app", app}}))))
          .into_any_element();
  // Emptiness is judged on the untrimmed query, so a single space counts as text in the field
  // although it does not start a search.
  ui::AnyElement field = shell_search_field("start-search-field", search_input, std::string(search_hint()), query.empty(),
                                            ui::AnyElement(ui::components::kbd::Kbd{::kbd::format_keystroke("secondary-k"), {}}),
                                            cx);
  // The greeting needs at least 260 and the field wants 340, so with the gap of 24 they share a
  // row from a column width of 624 up. Below that the field wraps under the greeting, and its
  // relative maximum lets it shrink in a column narrower than 340.
  return ui::div()
      .id("start-head")
      .flex_row()
      .flex_wrap()
      .items_end()
      .justify_between()
      .gap(24)
      .mb(4)
      .child(std::move(greeting))
      .child(ui::div().w(340).max_w(ui::relative(1)).child(tour_target("start-search", std::move(field))))
      .into_any_element();
}

ui::AnyElement StartScreen::render_home(ui::ViewContext& cx, Self& self, const std::vector<std::filesystem::path>& recent) {
  const AppContent& content = *installed_content(cx.app());
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const float column = column_width(*measured_width);
  ui::Div home = ui::div().flex_col();

  const std::vector<HomeEntry> tasks = content.built_in_entries();
  std::vector<ui::AnyElement> see_all;
  // With 8 tasks or fewer there is nothing to unfold, so the button is left out.
  if (tasks.size() > kFirstTasks) {
    see_all.push_back(section_button("see-all", str(show_all_tasks ? texts.show_fewer : texts.see_all),
                                     self.listener([](StartScreen& s, ui::ViewContext&, Self& me) {
                                       s.show_all_tasks = !s.show_all_tasks;
                                       me.notify();
                                     })));
  }
  std::vector<ui::AnyElement> task_cards;
  // Of 10 tasks, 8 are shown while folded and 10 once unfolded; of 5, all 5 in both cases. The
  // minimum keeps the loop below within the list.
  const std::size_t shown_tasks = show_all_tasks ? tasks.size() : std::min(tasks.size(), kFirstTasks);
  for (std::size_t i = 0; i < shown_tasks; ++i) task_cards.push_back(task_card(card_of(tasks[i]), accent_of(content), cx));
  home = std::move(home)
             .child(section_header(palette, str(texts.tasks_heading), std::move(see_all)))
             .child(tour_target("start-tasks", grid(Grid::Tasks, column, std::move(task_cards))));

  std::vector<ui::AnyElement> new_cards;
  for (const HomeEntry& preset : content.new_document_presets()) new_cards.push_back(preset_card(card_of(preset), cx));
  const std::shared_ptr<EditorStep> custom = content.new_callbacks();
  // Both the pointer and the step it points to have to be set; otherwise the custom card is left
  // out.
  if (custom && *custom) {
    const std::string_view subtitle = content.custom_format_label();
    // An empty format label falls back to the general text for any size.
    new_cards.push_back(preset_card({"custom", str(texts.custom), str(subtitle.empty() ? texts.any_size : subtitle),
                                     "icons/plus.svg", entry_action(custom)},
                                    cx));
  }
  // Checked after the custom card is added, so the section also appears when that card is the only
  // one, and its heading never stands over an empty grid.
  if (!new_cards.empty()) {
    home = std::move(home)
               .child(section_header(palette, str(texts.new_heading), {}))
               .child(tour_target("start-new", grid(Grid::Presets, column, std::move(new_cards))));
  }

  home = std::move(home).child(render_recent(cx, self, recent));

  // These entries are drawn under the tools heading, and the whole section disappears when there
  // are none.
  const std::vector<HomeEntry> tools = content.start_notices();
  if (!tools.empty()) {
    std::vector<ui::AnyElement> tool_cards;
    for (const HomeEntry& tool : tools) tool_cards.push_back(tool_card(card_of(tool), cx));
    home = std::move(home)
               .child(section_header(palette, str(l10n::texts<l10n::ShellTexts>().tools), {}))
               .child(grid(Grid::Tools, column, std::move(tool_cards)).mb(16));
  }
  return std::move(home).into_any_element();
}

// Gives each card the exact width of its grid cell, using the same column count and gap as the
// grid that holds it.
ui::AnyElement StartScreen::render_samples(ui::ViewContext& cx) {
  const AppContent& content = *installed_content(cx.app());
  const float column = column_width(*measured_width);
  const int columns = grid_columns(Grid::Samples, column);
  // A column of 872 holds 3 cells with 2 gaps of 20: (872 − 40) ÷ 3 is about 277. At 520 it holds
  // 2 cells: (520 − 20) ÷ 2 = 250.
  const float cell_width =
      (column - grid_gap(Grid::Samples) * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  const SampleCardLook look{.accent = accent_of(content), .picture_width = cell_width};
  std::vector<ui::AnyElement> cards;
  for (home::Sample& sample : content.samples()) {
    // Pictures are kept by sample id across renders, so `sample_picture` runs only the first time
    // an id is met. The lookup has to come before the sample is moved into its card, as it reads
    // the id and may build the picture from the sample.
    auto picture = sample_pictures.find(sample.id);
    if (picture == sample_pictures.end()) picture = sample_pictures.emplace(sample.id, sample_picture(sample)).first;
    cards.push_back(sample_card(std::move(sample), picture->second, look, cx));
  }
  return grid(Grid::Samples, column, std::move(cards)).mt(24).into_any_element();
}

// Runs during each render with content, so it only stores the width and notifies nobody; the panel
// picks it up when it is drawn.
void StartScreen::set_learn_panel_width(float width, ui::App& app) {
  learn_panel_width = width;
  if (learn_panel) learn_panel.update(app, [width](learn::LearnPanel& panel, ui::Context<learn::LearnPanel>&) { panel.width = width; });
}

// The field edits the search text owned by the Learn panel, separate from the start screen's own,
// so typing here does not switch the screen to its search results.
ui::AnyElement StartScreen::render_learn_search(ui::ViewContext& cx) {
  if (!learn_panel) return ui::div().into_any_element();
  const ui::Entity<ui::kit::TextInputState>& input = learn_panel.read(cx.app()).search;
  return ui::div()
      .w(kLearnSearchWidth)
      .max_w(ui::relative(1))
      .child(shell_search_field("learn-search", input, str(l10n::texts<l10n::StartTexts>().search_guides),
                                input.read(cx.app()).text().empty(), std::nullopt, cx))
      .into_any_element();
}

// True only when a guide is selected and the panel also finds one to show. A selection that leads
// to no guide counts as the list, which keeps the page header and its search field.
bool StartScreen::learn_panel_reads_guide(ui::App& app) const {
  if (!learn_panel) return false;
  const learn::LearnPanel& panel = learn_panel.read(app);
  // The guides are read only while a guide is chosen.
  return panel.selected && panel.shown_guide(learn::LearnPanel::guides(app));
}

ui::AnyElement StartScreen::render_learn_panel(ui::ViewContext&) {
  ui::Div place = ui::div().id("learn-panel").w_full();
  if (learn_panel) place = std::move(place).child(ui::entity_view(learn_panel));
  return std::move(place).into_any_element();
}

// The query has to be cleared as well, because a running search would go on covering the page just
// chosen. Choosing the page that is already open keeps its scroll offset; another page starts at
// the top.
void StartScreen::select_page(StartPage chosen, ui::ViewContext& cx, Self& self) {
  clear_input_text(search_input, cx);
  if (chosen != page) scroll = 0;
  page = chosen;
  self.notify();
}

// Only remembers the choice for the next render; the preferences are not touched until
// `finish_welcome`.
void StartScreen::choose_welcome_option(bool advanced, Self& self) {
  welcome_advanced = advanced;
  self.notify();
}

// Closes the welcome sheet, either by starting with the chosen mode or by leaving it without one.
void StartScreen::finish_welcome(bool start, ui::ViewContext& cx, Self& self) {
  const bool advanced = welcome_advanced;
  prefs::update_shell_settings(cx.app(), [&](prefs::ShellSettings& settings) {
    // Set in both cases, so the sheet does not return on later renders. Without `start` the stored
    // mode stays as it was, even if an option had been picked.
    settings.welcomed = true;
    if (start) settings.mode = advanced ? prefs::Mode::Advanced : prefs::Mode::Simple;
  });
  // The tour runs only for a start in Simple mode. The tasks and new-document sections are marked
  // as tour targets on Home alone, and a search would hide them, so the page is switched and the
  // query cleared before the tour starts.
  if (start && !advanced) {
    page = StartPage::Home;
    clear_input_text(search_input, cx);
    tour.update(cx.app(), [&](ui::components::tour::Tour& t, ui::Context<ui::components::tour::Tour>& tc) {
      t.start(start_tour_steps(), cx.window(), tc);
    });
  } else {
    // With no tour to follow, keyboard focus goes back to the screen's own handle.
    take_focus(cx.app());
  }
  self.notify();
}

}  // namespace shell::home::view
