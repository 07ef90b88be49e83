/*
 * Builds the sheet that edits a file's texts and cover, and carries the result back to the editor.
 * A click on the choose button opens a file panel, whose answer starts load_cover_task; that reads
 * the picture in the background and comes back through the sheet's weak handle to set_cover. The
 * cover and its thumbnail form a pair that is set and cleared together, so rendering only draws a
 * ready image and never decodes one. Confirming reads the text fields at that moment and passes
 * one complete tag set on.
 */
#include "editor/sheets/info_sheet.h"

#include <string>
#include <utility>

#include "audio/regular_file.h"
#include "base/utf8_chars.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "ui/kit/layers.h"
#include "ui/services/panels.h"
#include "ui/thumbnail.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"
#include "widgets/toast.h"

namespace sound_app::editor::sheets {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::button::ButtonVariant;

constexpr float kCoverRadius = 6;
constexpr float kCoverBorder = 1;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

std::optional<ui::Image> thumbnail_of(const std::optional<audio::Picture>& picture) {
  return picture ? ui::thumbnail_image_from_bytes(picture->view()) : std::nullopt;
}

ui::AnyElement info_field(ui::ElementId id, std::string_view label, const ui::Entity<ui::kit::TextInputState>& state,
                          ui::ViewContext& cx) {
  // The zero minimum width lets a field shrink below the width of its content, so two fields that
  // share a row can both fit.
  return ui::div()
      .flex_col()
      .flex_1()
      .min_w(0)
      .gap(4)
      .child(sheet_label(label, cx))
      .child(ui::kit::text_input(id, state, cx).into_any_element())
      .into_any_element();
}

ui::AnyElement cover_box(const std::optional<ui::Image>& thumbnail, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div box = ui::div()
                    .id("info-cover")
                    .relative_position()
                    .flex_shrink_0()
                    .size(kCoverSide)
                    .rounded(kCoverRadius)
                    .border(kCoverBorder)
                    .border_color(palette.border)
                    .bg(palette.sunken_background)
                    .overflow_hidden();
  // The empty frame is still returned without a thumbnail, so the row keeps its layout whether or
  // not there is a picture to draw.
  if (!thumbnail) return std::move(box).into_any_element();
  // Placed inside the border, which stays drawn around the picture.
  const float inside = kCoverSide - 2 * kCoverBorder;
  // The inner square is 64 - 2 * 1 = 62 on a side. The picture is placed absolutely at the origin
  // and size found here, and overflow_hidden on the box cuts off whatever reaches past the frame.
  const ui::Bounds fitted = ui::cover_bounds(
      {static_cast<float>(thumbnail->width()), static_cast<float>(thumbnail->height())}, {{0, 0}, {inside, inside}});
  return std::move(box)
      .child(ui::img(*thumbnail)
                 .id("info-cover-picture")
                 .absolute()
                 .left(fitted.origin.x)
                 .top(fitted.origin.y)
                 .w(fitted.size.width)
                 .h(fitted.size.height)
                 .into_any_element())
      .into_any_element();
}

// The panel answers later, through the callback. The sheet is therefore captured weakly, as it may
// be closed by then, while app is captured by reference and has to outlive the panel.
void choose_cover(ui::Window& window, ui::App& app, ui::WeakEntity<InfoSheet> sheet) {
  ui::OpenPanelOptions options{.files = true, .folders = false, .multiple = false, .folder = {},
                               .button_text = std::string(texts().choose_picture)};
  ui::panels(app).open_panel(window, std::move(options),
                             [&app, sheet](std::optional<std::vector<std::filesystem::path>> paths) {
                               // No answer and an empty list both leave the cover as it is. This
                               // check is also what makes paths.front() in load_cover_task valid.
                               if (!paths || paths->empty()) return;
                               ui::spawn(app, load_cover_task(app, std::move(*paths), sheet)).detach(app);
                             });
}

}  // namespace

std::optional<audio::Picture> read_cover(const std::filesystem::path& path) {
  std::expected<audio::RegularFile, base::IoError> file = audio::RegularFile::open(path);
  if (!file) return std::nullopt;
  // One byte past the limit tells a file that is too large (or still growing) from one that fits.
  std::vector<std::uint8_t> bytes(audio::Picture::kMaxBytes + 1);
  const std::expected<std::size_t, base::IoError> read = file->read_up_to(bytes);
  // A file of exactly kMaxBytes passes; one that fills the extra byte as well is refused.
  if (!read || *read > audio::Picture::kMaxBytes) return std::nullopt;
  // The buffer was allocated at its full size, so it is cut to the bytes really read; otherwise
  // the picture would end in a long run of zeros.
  bytes.resize(*read);
  return audio::Picture::from_bytes(std::move(bytes));
}

// The paths are taken by value so that they live in the coroutine's own frame across the co_await.
// There must be at least one, since front() of an empty vector is undefined.
ui::Task<void> load_cover_task(ui::App& app, std::vector<std::filesystem::path> paths, ui::WeakEntity<InfoSheet> sheet) {
  // The closure copies just the path, so the background work touches neither the sheet nor app.
  auto pending = ui::background(app, [first = paths.front()] { return read_cover(first); });
  std::optional<audio::Picture> picture = co_await pending;
  (void)sheet.update(app, [&](InfoSheet& s, ui::Context<InfoSheet>& self) {
    // A failed read arrives here as an empty optional, and set_cover turns it into the toast.
    s.set_cover(std::move(picture), app);
    self.notify();
  });
}

// Derives the thumbnail from cover alone, so cover has to be assigned before this is called.
void InfoSheet::init_cover() { cover_thumbnail = thumbnail_of(cover); }

void InfoSheet::set_cover(std::optional<audio::Picture> picture, ui::App& app) {
  if (!picture) {
    ui::show_toast({.message = std::string(texts().cover_picture_hint), .action = std::nullopt, .is_error = true}, app);
    return;
  }
  // The assignment comes first because init_cover reads the member; the other way round, the
  // thumbnail would show the previous picture.
  cover = std::move(picture);
  init_cover();
}

// Both members go together: render shows the remove button by cover and the picture by
// cover_thumbnail, so clearing one alone would leave the two in disagreement. The caller has to
// notify for the change to be drawn.
void InfoSheet::remove_cover() {
  cover.reset();
  cover_thumbnail.reset();
}

void InfoSheet::confirm(ui::Window& window, ui::App& app) const {
  const auto text_of = [&app](const ui::Entity<ui::kit::TextInputState>& input) {
    return std::string(base::trim_white_space(input.read(app).text()));
  };
  document::TagSet info{.title = text_of(title_input),
                        .artist = text_of(artist_input),
                        .album = text_of(album_input),
                        .comment = text_of(comment_input),
                        .picture = cover};
  // The closure owns the tag set and holds nothing of the sheet, so it does not depend on the
  // sheet still being there. It is mutable because the set is moved on to the editor.
  close_and_finish(window, app, editor, [info = std::move(info)](SheetStarter& starter, ui::Window& w, ui::App& a) mutable {
    starter.apply_file_info(std::move(info), w, a);
  });
}

ui::AnyElement InfoSheet::render(ui::ViewContext& cx, ui::Context<InfoSheet>& self) {
  const auto& t = texts();
  const ui::WeakEntity<InfoSheet> weak = self.weak_entity();
  ui::Div buttons = ui::div().flex_row().gap(8).child(
      Button("info-cover-choose", std::string(t.choose_picture))
          .with_size(ButtonSize::Small)
          .with_variant(ButtonVariant::Secondary)
          .with_on_click([weak](ui::ViewContext& click) { choose_cover(click.window(), click.app(), weak); })
          .into_any_element());
  // This tests the cover and not its thumbnail, so a picture that gives no thumbnail can still be
  // removed.
  if (cover) {
    buttons = std::move(buttons).child(Button("info-cover-remove", std::string(t.remove))
                                           .with_size(ButtonSize::Small)
                                           .with_variant(ButtonVariant::Secondary)
                                           .with_on_click([weak](ui::ViewContext& click) {
                                             (void)weak.update(click.app(), [](InfoSheet& s, ui::Context<InfoSheet>& c) {
                                               s.remove_cover();
                                               c.notify();
                                             });
                                           })
                                           .into_any_element());
  }
  // Goes through the weak handle, because the cover can change while the sheet is open and a copy
  // taken here would carry the cover of this render.
  auto done = confirm_current(weak, [](const InfoSheet& sheet, ui::ViewContext& click) {
    sheet.confirm(click.window(), click.app());
  });
  ui::Div controls =
      sheet_controls()
      .child(ui::div()
                 .flex_row()
                 .gap(12)
                 .child(info_field("info-title", t.tag_title, title_input, cx))
                 .child(info_field("info-artist", t.tag_artist, artist_input, cx))
                 .into_any_element())
      .child(info_field("info-album", t.tag_album, album_input, cx))
      .child(info_field("info-comment", t.tag_comment, comment_input, cx))
      .child(ui::div()
                 .id("info-cover-row")
                 .flex_row()
                 .items_center()
                 .gap(12)
                 .child(cover_box(cover_thumbnail, cx))
                 .child(ui::div()
                            .flex_col()
                            .gap(4)
                            .child(sheet_label(t.cover_picture, cx))
                            .child(std::move(buttons).into_any_element())
                            .into_any_element())
                 .into_any_element());
  return sheet_body(sheet_header(t.file_info_title).child(sheet_description(t.file_info_hint, cx)), std::move(controls),
                    sheet_footer(sheet_ok_button(t.done, place, std::move(done))), cx);
}

}  // namespace sound_app::editor::sheets
