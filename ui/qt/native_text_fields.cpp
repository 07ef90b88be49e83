/*
 * Keeps one native line edit per visible text input, matched to the latest frame. Each sync walks
 * the frame's nodes, works out which part of an input's content box is still uncovered, and
 * creates or updates the edit stored under the node's path. Edits whose path was not shown in that
 * pass are then destroyed, so a window without a frame ends up with none.
 */
#include "ui/qt/native_text_fields.h"

#include <QRegion>
#include <cmath>
#include <set>
#include <vector>

#include "ui/qt/colors.h"
#include "ui/qt/fonts.h"
#include "ui/text_layout.h"

namespace ui::qt {
namespace {

// Borders and padding wider than the element leave a size of 0, not a negative one.
Bounds content_box(const FrameNode& node) {
  const Style& s = node.style();
  const float left = s.border_width.left + s.padding.left;
  const float top = s.border_width.top + s.padding.top;
  const float right = s.border_width.right + s.padding.right;
  const float bottom = s.border_width.bottom + s.padding.bottom;
  return {{node.bounds.origin.x + left, node.bounds.origin.y + top},
          {std::max(0.f, node.bounds.size.width - left - right), std::max(0.f, node.bounds.size.height - top - bottom)}};
}

// Rounds outwards to whole pixels: x 10.4 with width 5.2 spans 10 to 16, so the width is 6. Floor
// also keeps negative positions right, where a plain cast would turn -0.5 into 0.
QRect to_qrect(const Bounds& b) {
  const int x = static_cast<int>(std::floor(b.origin.x));
  const int y = static_cast<int>(std::floor(b.origin.y));
  return QRect(x, y, static_cast<int>(std::ceil(b.origin.x + b.size.width)) - x,
               static_cast<int>(std::ceil(b.origin.y + b.size.height)) - y);
}

// An element counts as within itself.
bool is_within(const std::vector<FrameNode>& nodes, int index, int ancestor) {
  for (int at = index; at >= 0; at = nodes[at].parent) {
    if (at == ancestor) return true;
  }
  return false;
}

// Whether the element puts paint of its own on the window.
bool paints(const FrameNode& node) {
  const Style& s = node.style();
  if (s.opacity <= 0) return false;
  if (node.kind() != ElementKind::Div) return true;
  return s.background.kind != Background::Kind::None || s.border_width != Edges<float>{} || !s.shadows.empty();
}

// The part of `area` (the field's visible box) that nothing painted after the field covers:
// the native line edit lies over the whole window, so it is masked to what the field shows.
QRegion uncovered_part(const Frame& frame, int field, const Bounds& area) {
  if (area.size.width <= 0 || area.size.height <= 0) return {};
  const auto& nodes = frame.nodes();
  const std::vector<int>& order = frame.paint_order();
  QRegion region(to_qrect(area));
  // Starts just after the field in paint order, as what was painted earlier lies beneath it, and
  // stops once nothing is left to cover.
  for (auto it = order.begin() + nodes[field].paint_index + 1; it != order.end() && !region.isEmpty(); ++it) {
    const FrameNode& node = nodes[*it];
    // The field's own descendants are painted after it but belong to it, so they do not count as
    // cover.
    if (node.hidden || !paints(node) || is_within(nodes, *it, field)) continue;
    const Bounds cover = node.bounds.intersect(node.clip).intersect(area);
    // An empty cover must be skipped: a width of 0 at x 10.4 would round outwards to a pixel and
    // cut a line out of the field.
    if (cover.size.width > 0 && cover.size.height > 0) region -= to_qrect(cover);
  }
  return region;
}

QLineEdit* make_line_edit(QWidget* host) {
  auto* edit = new QLineEdit(host);
  edit->setFrame(false);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAttribute(Qt::WA_TransparentForMouseEvents);
  edit->setAutoFillBackground(true);
  return edit;
}

// The colour behind the element: its own solid background or that of the nearest enclosing one.
QColor backdrop(const std::vector<FrameNode>& nodes, int index, const QPalette& host_palette) {
  for (int at = index; at >= 0; at = nodes[at].parent) {
    const Background& background = nodes[at].style().background;
    if (background.kind == Background::Kind::Solid) return to_qcolor(background.color);
  }
  return host_palette.color(QPalette::Window);
}

void show_field(QLineEdit& edit, const FrameNode& node, const NativeTextField& field, const QRect& box,
                const QRegion& visible, QPalette palette, const QColor& base) {
  edit.setGeometry(box);
  // A mask is in the widget's own coordinates, while the region is in the host's.
  edit.setMask(visible.translated(-box.topLeft()));
  edit.setFont(cached_font(font_of(node.text_style)));
  palette.setColor(QPalette::Text, to_qcolor(node.text_style.color));
  palette.setColor(QPalette::Base, base);
  edit.setPalette(palette);
  const QString text = QString::fromStdString(field.text);
  // Setting the text clears the selection and moves the cursor to the end, so it is done only on a
  // change and before the caret is placed.
  if (edit.text() != text) edit.setText(text);
  // The caret is a byte offset into UTF-8, but Qt counts UTF-16 units: after "é" it is 2 bytes in
  // and becomes position 1.
  edit.setCursorPosition(static_cast<int>(QString::fromUtf8(field.text.data(), static_cast<qsizetype>(field.caret)).size()));
  edit.show();
}

}  // namespace

void NativeTextFields::sync(const Window& window, int top) {
  std::set<std::string, std::less<>> shown_now;
  if (const Frame* frame = window.frame()) {
    const auto& nodes = frame->nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const FrameNode& node = nodes[i];
      const Interactivity* input = node.element->interactivity.get();
      // Without a path there is no key to find the same edit by in the next frame.
      if (!input || !input->native_text || node.hidden || node.path.empty()) continue;
      const Bounds box = content_box(node);
      const QRegion visible = uncovered_part(*frame, static_cast<int>(i), node.clip.intersect(box));
      if (visible.isEmpty()) continue;
      QPointer<QLineEdit>& edit = fields_[node.path];
      // Null for a new path, and also when Qt has already destroyed the edit.
      if (!edit) edit = make_line_edit(host_);
      // Box and region move down together by the menu bar's height, which keeps the mask aligned
      // with the edit.
      show_field(*edit, node, *input->native_text, to_qrect(box).translated(0, top), visible.translated(0, top),
                 host_->palette(),
                 backdrop(nodes, static_cast<int>(i), host_->palette()));
      shown_now.insert(node.path);
    }
  }
  for (auto it = fields_.begin(); it != fields_.end();) {
    if (shown_now.contains(it->first)) {
      ++it;
      continue;
    }
    // Deletion waits for the event loop, but the path is forgotten at once; an input that comes
    // back gets a new edit.
    if (it->second) it->second->deleteLater();
    it = fields_.erase(it);
  }
}

// The pointer should not be kept past the next sync, which may schedule the edit for deletion.
const QLineEdit* NativeTextFields::shown(std::string_view path) const {
  auto it = fields_.find(path);
  return it == fields_.end() ? nullptr : it->second.data();
}

}  // namespace ui::qt
