/*
 * Draws one sample as a clickable card and finds the picture for it. sample_card takes the picture
 * as an argument and does not decode it, so a caller can run sample_picture once and reuse the
 * result over redraws. picture_box then chooses between an icon tile, a covering picture and a
 * padded one. The click handler holds a sample of its own, so it does not depend on the caller's.
 */
#include "shell/home/sample_card.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "document/session_file/read_session_thumbnail.h"
#include "shell/home/start_sections.h"
#include "ui/thumbnail.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace shell::home::view {
namespace {

// Width over height, the ratio of a 640 × 400 picture: a box 320 wide is 200 high.
constexpr float kPictureAspect = 1.6F;
constexpr float kFlaggedPadding = 14;

// The picture scaled to fit inside a box of `width` × `height`.
ui::AnyElement fitting_picture(const ui::Image& image, float width, float height) {
  // The smaller of the two ratios is taken, so neither side of the picture overflows the box.
  return scaled_picture(image,
                        std::min(width / static_cast<float>(image.width()), height / static_cast<float>(image.height())));
}

ui::AnyElement picture_box(const Sample& sample, const std::optional<ui::Image>& picture, const SampleCardLook& look,
                           const ui::UiPalette& palette) {
  // The width in SampleCardLook defaults to 0; the floor of 1 keeps the sizes derived from it
  // above zero here.
  const float width = std::max(look.picture_width, 1.0F);
  const float height = width / kPictureAspect;
  ui::Div box = ui::div()
                    .w_full()
                    .aspect_ratio(kPictureAspect)
                    .overflow_hidden()
                    .flex_row()
                    .items_center()
                    .justify_center()
                    .bg(sample.flag ? palette.subtle_fill : palette.sunken_background);
  if (!picture) return std::move(box).child(icon_tile(look.accent, "icons/package.svg", palette, 48, 24)).into_any_element();
  if (!sample.flag) return std::move(box).child(covering_picture(*picture, width, height)).into_any_element();
  // The room for the picture is the box less the padding on both sides. At width 320 that is 292 ×
  // 172, and a 640 × 400 picture is scaled by min(0.456, 0.43) = 0.43 to about 275 × 172.
  return std::move(box)
      .p(kFlaggedPadding)
      .child(fitting_picture(*picture, width - 2 * kFlaggedPadding, height - 2 * kFlaggedPadding))
      .into_any_element();
}

}  // namespace

std::optional<ui::Image> sample_picture(const Sample& sample) {
  // The sample's own picture takes precedence: the document's thumbnail is read only when there
  // are no picture bytes.
  if (!sample.picture.empty()) return ui::thumbnail_image_from_bytes(sample.picture);
  const auto stored = sound_app::document::read_container_thumbnail(sample.bytes);
  if (!stored) return std::nullopt;
  return ui::thumbnail_image_from_bytes(*stored);
}

ui::AnyElement sample_card(Sample sample, const std::optional<ui::Image>& picture, const SampleCardLook& look,
                           ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const std::string id = "sample-" + sample.id;
  ui::Div text = ui::div()
                     .flex_col()
                     .flex_1()
                     .px(14)
                     .pt(12)
                     .pb(14)
                     .gap(4)
                     .child(ui::apply_text_role(ui::div().text_color(palette.text), ui::TextRole::SUBHEADING).child(sample.title))
                     .child(ui::apply_text_role(ui::div().flex_1().text_color(palette.secondary_text), ui::TextRole::CAPTION)
                                .child(sample.summary));
  if (!sample.detail.empty()) {
    text = std::move(text).child(
        ui::apply_text_role(ui::div().mt(4).text_color(palette.tertiary_text), ui::TextRole::CAPTION).child(sample.detail));
  }
  ui::Div card =
      ui::div()
          .id(id)
          .role(ui::AccessibleRole::Button)
          .accessible_name(sample.title)
          .accessible_description(sample.summary)
          .flex_col()
          .min_w(0)
          .h_full()
          .rounded(12)
          .overflow_hidden()
          .bg(palette.background)
          .shadow(resting_card_shadows(palette.is_dark))
          .hover([dark = palette.is_dark](ui::StyleRefinement s) { return std::move(s).shadow(hover_card_shadows(dark)); })
          .child(picture_box(sample, picture, look, palette))
          .child(std::move(text));
  // Moved only now, because the code above still reads the sample's fields. The handler shares
  // this constant object and so keeps it alive for later clicks.
  auto installed = std::make_shared<const Sample>(std::move(sample));
  return clickable(std::move(card), id, [installed](ui::ViewContext& c) { installed->install(c.app()); }, cx)
      .into_any_element();
}

}  // namespace shell::home::view
