// The recent documents of the start screen's Home: the bookkeeping of their file checks and
// pictures, and their section.

#include <algorithm>
#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "shell/home/home_content.h"
#include "shell/home/recent_card_texts.h"
#include "shell/home/start_layout.h"
#include "shell/home/start_screen.h"
#include "ui/thumbnail.h"
#include "texts/lookup.h"
#include "base/fill_placeholders.h"
#include "base/utf8_lossy.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/menu.h"
#include "ui/kit/tooltip.h"
#include "ui/services/system_services.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace shell::home::view {
namespace {

using Self = ui::Context<StartScreen>;
using ui::components::button::Button;
using ui::components::button::ButtonVariant;

// Rounds of rechecks start at least this far apart, however often shown_recent_paths is called.
// The first check of a new path does not wait for it.
constexpr ui::Duration kStampRecheck = std::chrono::seconds(2);

std::string str(std::string_view text) { return std::string(text); }

// Runs `work` on the background executor and hands its result to `done` on the main thread.
template <typename Work, typename Done>
void in_background(ui::App& app, Work work, Done done) {
  // The result is moved into the posted closure, so `done` can change screen state without
  // locking, while `work` must not touch that state. The application is captured by reference and
  // has to outlive the task.
  app.run_background([&app, work = std::move(work), done = std::move(done)]() mutable {
    auto result = work();
    app.post([done = std::move(done), result = std::move(result)](ui::App& main) mutable { done(std::move(result), main); });
    app.background_done();
  });
}

// The handlers run after this function has returned, so each captures its own copy of the path.
// They also look up the content or the system services when chosen, and do nothing if there are
// none.
std::vector<ui::kit::MenuItem> recent_context_menu(const std::filesystem::path& path) {
  const auto& texts = l10n::texts<l10n::StartTexts>();
  std::vector<ui::kit::MenuItem> items;
  items.push_back(ui::kit::MenuItem::with_handler(str(texts.open), [path](ui::ViewContext& c) {
    open_document_paths({path}, c.app());
  }));
  items.push_back(ui::kit::MenuItem::with_handler(str(texts.show_in_finder), [path](ui::ViewContext& c) {
    if (ui::has_system_services(c.app())) ui::system_services(c.app()).reveal(path);
  }));
  items.push_back(ui::kit::MenuItem::with_handler(str(texts.remove_from_list), [path](ui::ViewContext& c) {
    if (const AppContent* content = installed_content(c.app())) content->forget_recent(path, c.app());
    // The list belongs to the application, not to this screen's state, so the windows are
    // refreshed explicitly after the entry is removed.
    c.app().refresh_windows();
  }));
  return items;
}

// Stands in for a picture, both while none has been read and when the application asks for the
// plain icon. Without an extension the caption is left out.
ui::AnyElement file_icon(const ui::UiPalette& palette, const std::optional<std::string>& extension) {
  ui::Div icon = ui::div()
                     .flex_col()
                     .items_center()
                     .gap(4)
                     .text_color(palette.tertiary_text)
                     .child(ui::svg("icons/file-text.svg").size(28));
  if (extension) icon = std::move(icon).child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION).child(*extension));
  return std::move(icon).into_any_element();
}

// What the application shows instead of the document's picture: its image inside 10 px, a lock,
// or the file icon.
ui::AnyElement overriding_picture(const ThumbnailOverride& shown, const ui::UiPalette& palette,
                                  const std::optional<std::string>& extension, float width, float height) {
  constexpr float kImagePadding = 10;
  if (const auto* given = std::get_if<ThumbnailImage>(&shown)) {
    const ui::Image& image = given->image;
    // At least 1 px, so a cell smaller than its padding cannot produce a zero or negative scale.
    const float inner_width = std::max(width - 2 * kImagePadding, 1.0F);
    const float inner_height = std::max(height - 2 * kImagePadding, 1.0F);
    // The smaller ratio makes the whole image fit. A 400 × 200 image in a 220 × 140 cell has 200 ×
    // 120 px inside, so the ratios are 0.5 and 0.6 and the scale is 0.5. The lower bound of 1
    // avoids dividing by zero for an image without pixels.
    const float scale = std::min(inner_width / static_cast<float>(std::max(image.width(), 1U)),
                                 inner_height / static_cast<float>(std::max(image.height(), 1U)));
    return ui::div().id("override").p(kImagePadding).child(scaled_picture(image, scale)).into_any_element();
  }
  if (std::holds_alternative<ThumbnailLock>(shown)) {
    return ui::div().text_color(palette.tertiary_text).child(ui::svg("icons/lock.svg").size(28)).into_any_element();
  }
  // Only ThumbnailFile is left here. A new alternative in the variant would also end up as the
  // file icon unless it gets a branch above.
  return file_icon(palette, extension);
}

}  // namespace

// Makes the callback with which the status table starts a check. It copies the status reader, so
// the background thread does not reach into the screen, and it holds the screen weakly, so a
// running check does not keep it alive. The result returns on the main thread through
// store_file_status.
FileStatusTable::StartCheck StartScreen::check_starter(Self& self) {
  return [weak = self.weak_entity(), read = system.file_status, &app = self.app()](const std::filesystem::path& path) {
    in_background(app, [read, path] { return read(path); },
                  [weak, path](FileStatus status, ui::App& main) {
                    (void)weak.update(main, [&](StartScreen& s, Self& me) { s.store_file_status(path, status, me); });
                  });
  };
}

void StartScreen::store_file_status(const std::filesystem::path& path, FileStatus status, Self& self) {
  // A starter is passed along because apply may have to launch the recheck asked for meanwhile.
  // The screen is redrawn only when the status differs, so a recheck that finds the same time
  // causes no redraw.
  if (file_stamps.apply(path, std::move(status), check_starter(self))) self.notify();
}

// Brings both tables in line with the application's list, starts due checks and returns the paths
// not known to be missing, in list order. It needs an installed content. Unchecked paths are kept,
// so a card can appear at once and goes away only if its check reports the file missing.
std::vector<std::filesystem::path> StartScreen::shown_recent_paths(ui::ViewContext& cx, Self& self) {
  ui::App& app = cx.app();
  std::vector<std::filesystem::path> listed;
  for (const std::string& path : installed_content(app)->recent_documents(app)) listed.emplace_back(path);
  auto is_listed = [&](const std::filesystem::path& path) { return std::ranges::find(listed, path) != listed.end(); };
  // Documents that left the list lose their entries in both tables. Results still on their way for
  // them then find no entry and are ignored.
  std::erase_if(thumbnails, [&](const auto& entry) { return !is_listed(entry.first); });
  file_stamps.retain(is_listed);

  const FileStatusTable::StartCheck start = check_starter(self);
  const ui::Duration now = app.now();
  // The time is empty before the first round, which therefore starts at once. It is set before the
  // requests, so the interval runs from start to start, not from the end of the checks.
  if (!stamps_checked_at || now - *stamps_checked_at >= kStampRecheck) {
    stamps_checked_at = now;
    for (const std::filesystem::path& path : listed) {
      // New paths are left to status_of below, which adds them and starts their first check. For a
      // path whose check is still running, the request only notes one recheck.
      if (file_stamps.find(path)) file_stamps.request(path, start);
    }
  }
  // This has to follow the pruning above, because is_listed searches this same vector. If missing
  // paths were taken out first, retain would drop their entries, and the next call would show them
  // as Unchecked again. As their entries stay, they are rechecked too and return when the file
  // does.
  std::erase_if(listed, [&](const std::filesystem::path& path) {
    return std::holds_alternative<Missing>(file_stamps.status_of(path, start));
  });
  return listed;
}

// Starts reading a document's picture unless one was already requested for the same modification
// time. Since the stamp decides, a file that gave no picture is not read again until its time
// changes. Two missing times compare equal, so such a file is read once as well.
void StartScreen::request_thumbnail(const std::filesystem::path& path, std::optional<ModifiedAt> stamp,
                                    ui::ViewContext& cx, Self& self) {
  auto found = thumbnails.find(path);
  if (found != thumbnails.end() && found->second.stamp == stamp) return;
  if (found == thumbnails.end()) found = thumbnails.emplace(path, ThumbnailEntry{}).first;
  // The stamp is recorded before the work starts, so a redraw in the meantime does not start a
  // second read. An earlier image is left in place and keeps showing until the new one arrives.
  found->second.stamp = stamp;
  found->second.state = ThumbnailEntry::State::Pending;
  const ThumbnailReader reader = installed_content(cx.app())->thumbnail_reader();
  if (!reader) {
    found->second.state = ThumbnailEntry::State::None;
    return;
  }
  in_background(
      cx.app(),
      [reader, path]() -> std::optional<ui::Image> {
        const std::optional<std::vector<std::uint8_t>> bytes = reader(path);
        if (!bytes) return std::nullopt;
        // Decoding happens here, still in the background, so a large picture does not hold up the
        // main thread.
        return ui::thumbnail_image_from_bytes(*bytes);
      },
      [weak = self.weak_entity(), path, stamp](std::optional<ui::Image> image, ui::App& main) {
        (void)weak.update(main, [&](StartScreen& s, Self& me) { s.store_thumbnail(path, stamp, std::move(image), me); });
      });
}

void StartScreen::store_thumbnail(const std::filesystem::path& path, std::optional<ModifiedAt> stamp,
                                  std::optional<ui::Image> image, Self& self) {
  const auto found = thumbnails.find(path);
  // Reads can finish out of order. If the file changes from stamp A to B while A is being read,
  // the entry already holds B and the late picture of A is dropped.
  if (found == thumbnails.end() || found->second.stamp != stamp) return;
  found->second.state = image ? ThumbnailEntry::State::Ready : ThumbnailEntry::State::None;
  // A failed read stores none, which also removes the picture of the file's earlier state, and the
  // card falls back to the icon.
  found->second.image = std::move(image);
  self.notify();
}

// Builds the header and, below it, the empty state or the grid of cards. The width must have been
// measured before. Statuses are only looked up here, not requested, so `recent` should come from
// shown_recent_paths; pictures, however, are requested while the cards are drawn.
ui::AnyElement StartScreen::render_recent(ui::ViewContext& cx, Self& self, const std::vector<std::filesystem::path>& recent) {
  ui::App& app = cx.app();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const auto& texts = l10n::texts<l10n::StartTexts>();
  const float column = column_width(*measured_width);
  const int columns = grid_columns(Grid::Recent, column);
  // Two full rows are shown at first: with 3 columns that is 6 cards, and the button to see all
  // appears from the seventh document on.
  const std::size_t limit = 2 * static_cast<std::size_t>(columns);
  const std::size_t count = recent.size();

  std::vector<ui::AnyElement> buttons;
  if (count > limit) {
    buttons.push_back(Button("recent-all", str(show_all_recent ? texts.show_fewer : texts.see_all))
                          .with_variant(ButtonVariant::Ghost)
                          .with_on_click(self.listener([](StartScreen& s, ui::ViewContext&, Self& me) {
                            s.show_all_recent = !s.show_all_recent;
                            me.notify();
                          })));
  }
  AppHost* host = installed_host(app);
  if (count > 0 && host && host->has_recent_documents(app)) {
    buttons.push_back(Button("clear-recent", str(l10n::texts<l10n::ShellTexts>().clear))
                          .with_variant(ButtonVariant::Ghost)
                          .with_on_click([](ui::ViewContext& c) {
                            // The host is looked up again on the click, as the pointer found while
                            // drawing may be out of date by then.
                            if (AppHost* h = installed_host(c.app())) h->clear_recent_documents(c.app());
                            c.app().refresh_windows();
                          }));
  }
  buttons.push_back(Button("open-file", str(texts.open_ellipsis))
                        .with_variant(ButtonVariant::Ghost)
                        .with_shortcut("secondary-o")
                        .with_on_click(self.listener([](StartScreen& s, ui::ViewContext& c, Self& me) { s.prompt_open(c, me); })));
  ui::AnyElement header = section_header(palette, str(texts.recent_heading), std::move(buttons));

  if (count == 0) {
    const std::string keys = ::kbd::format_keystroke("secondary-o");
    ui::AnyElement empty = ui::div()
                               .rounded(12)
                               .border(1)
                               .border_color(palette.border)
                               .child(ui::components::empty::EmptyState{
                                   .id = "recent-empty",
                                   .title = str(texts.no_recent_files),
                                   .message = ui::fill_placeholders(texts.no_recent_files_hint, {{"keys", keys}}),
                                   .action = std::nullopt,
                                   .icon = "inbox"})
                               .into_any_element();
    // The box carries the same target name as the grid at the end, so "start-recent" names an
    // element with or without documents.
    return ui::div().flex_col().child(std::move(header)).child(tour_target("start-recent", std::move(empty))).into_any_element();
  }

  const AppContent* content = installed_content(cx.app());
  const float picture_height = recent_picture_height(column, columns);
  // Between n columns lie n - 1 gaps of 16 px: a column of 632 px with 3 cells gives (632 - 32) /
  // 3 = 200 px each.
  const float cell_width = (column - 16 * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  // Read once before the loop, so all cards judge today and yesterday by the same moment, even
  // around midnight.
  const std::int64_t now = system.wall_clock();
  const std::size_t shown = show_all_recent ? count : std::min(count, limit);
  std::vector<ui::AnyElement> cards;
  for (std::size_t i = 0; i < shown; ++i) {
    const std::filesystem::path& path = recent[i];
    const FileStatusEntry* status = file_stamps.find(path);
    // Null without an entry and also for an Unchecked one. Such a card has no date yet and
    // requests no picture, since the modification time that serves as its stamp is not known.
    const Known* known = status ? std::get_if<Known>(&status->status) : nullptr;
    const std::optional<ThumbnailOverride> replaced = content ? content->thumbnail_override(path) : std::nullopt;
    // With an override the document's own picture would not be shown, so reading it is skipped.
    if (known && !replaced) request_thumbnail(path, known->modified, cx, self);
    const std::optional<std::string> date =
        known && known->modified ? modified_date_text(*known->modified, now) : std::nullopt;
    const std::string title = recent_title(path);
    const std::string meta = meta_line(folder_label(path), date);

    // Looked up after request_thumbnail, which may just have added the entry. The override comes
    // first, then an image already held, even if a newer one is being read, and last the file
    // icon.
    const auto picture = thumbnails.find(path);
    ui::AnyElement inside = replaced ? overriding_picture(*replaced, palette, extension_label(path), cell_width, picture_height)
                            : picture != thumbnails.end() && picture->second.image
                                ? covering_picture(*picture->second.image, cell_width, picture_height)
                                : file_icon(palette, extension_label(path));
    // The id is the card's position, not its document, so it stays unique even if the list names a
    // path twice. When the list changes, the same id can stand for another document.
    const ui::ElementId id("recent", static_cast<std::int64_t>(i));
    ui::Div card =
        ui::div()
            .id(id)
            .role(ui::AccessibleRole::Button)
            .accessible_name(title)
            .accessible_description(meta)
            .flex_col()
            .min_w(0)
            .child(ui::div()
                       .h(picture_height)
                       .w_full()
                       .mb(8)
                       .rounded(8)
                       .overflow_hidden()
                       .flex_row()
                       .items_center()
                       .justify_center()
                       .bg(palette.sunken_background)
                       .shadow(resting_card_shadows(palette.is_dark))
                       .child(std::move(inside)))
            // Their clip would let a short grid row squeeze them to half a line.
            .child(one_line(ui::TextRole::LABEL, palette.text).flex_shrink_0().child(title))
            .child(one_line(ui::TextRole::CAPTION, palette.secondary_text).flex_shrink_0().child(meta));
    const std::string detail = fmt::format("{} ({})", texts.open, ::kbd::format_keystroke("enter"));
    card = ui::kit::with_tooltip(id, std::move(card),
                                 ui::components::tooltip::Tip::tooltip({.title = base::utf8_lossy(path.native()), .detail = detail, .shortcut = std::nullopt, .also_called = std::nullopt}),
                                 cx);
    // The path is copied into the handler, because `recent` belongs to the caller and may be gone
    // when the card is activated.
    card = clickable(std::move(card), fmt::format("recent-{}", i),
                     [path](ui::ViewContext& c) { open_document_paths({path}, c.app()); }, cx);
    cards.push_back(ui::kit::context_menu("context-menu-" + id.text(), std::move(card).into_any_element(),
                                          [path](ui::ViewContext&) { return recent_context_menu(path); }, cx)
                        .min_w(0)
                        .into_any_element());
  }
  return ui::div()
      .flex_col()
      .child(std::move(header))
      .child(tour_target("start-recent", grid(Grid::Recent, column, std::move(cards)).into_any_element()))
      .into_any_element();
}

}  // namespace shell::home::view
