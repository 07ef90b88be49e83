#include "ui/qt/paint.h"

#include "ui/input/window_listeners.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "ui/painter.h"
#include "ui/qt/box_batch.h"
#include "ui/qt/colors.h"
#include "ui/qt/fonts.h"
#include "ui/qt/image_cache.h"
#include "ui/qt/shadow.h"
#include "ui/qt/shapes.h"
#include "ui/qt/text_runs.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace ui::qt {
namespace {

// Where an image lands within a pixel of its own size while the painter moves by translation
// only: it is copied onto whole device pixels, as much of it as the target covers. Resampling it
// would only blur it by the fraction, at the cost of a filter pass over every pixel.
bool copy_image(QPainter& p, const QImage& pixels, const QRectF& target) {
  const QTransform& t = p.deviceTransform();
  const bool near_own_size = std::abs(target.width() - pixels.width()) <= 1 && std::abs(target.height() - pixels.height()) <= 1;
  if (t.type() > QTransform::TxTranslate || !near_own_size) return false;
  const QPointF device(std::round(target.left() + t.dx()), std::round(target.top() + t.dy()));
  const QRect source(0, 0, std::min(pixels.width(), static_cast<int>(std::round(target.width()))),
                     std::min(pixels.height(), static_cast<int>(std::round(target.height()))));
  p.drawImage(device - QPointF(t.dx(), t.dy()), pixels, source);
  return true;
}

void draw_image(QPainter& p, const Image& image, const QRectF& target, Corners<float> radius, bool grayscale) {
  const QImage& pixels = image_pixels(image, grayscale);
  if (radius == Corners<float>{} && copy_image(p, pixels, target)) return;
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (radius != Corners<float>{}) p.setClipPath(rounded_path(target, radius), Qt::IntersectClip);
  p.drawImage(target, pixels);
  p.restore();
}

// A solid rounded box drawn from its cached pixels where the painter moves by whole pixels
// only; the caller knows whether its opacity and clips let them blend as the box would.
bool blit_box(QPainter& p, const QRectF& rect, qreal radius, const QColor& color) {
  const QTransform& t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) {
    return false;
  }
  const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  const auto box = rounded_box_image(rect.translated(shift), radius, color);
  if (!box) return false;
  p.drawImage(box->at - shift, box->image);
  return true;
}

// The canvas painter: draws straight onto the frame's QPainter. Small rounded boxes (a meter's
// bars) come from cached pixels where `exact_blits` says they blend as the outline would, many
// of them composed into one image.
class CanvasPainter final : public Painter {
 public:
  CanvasPainter(QPainter& p, bool exact_blits) : p_(p), exact_blits_(exact_blits) {}
  ~CanvasPainter() override {
    while (depth_ > 0) pop_mask();
  }

  void fill_rect(Bounds b, Corners<float> radius, Hsla color) override {
    const QRectF rect = to_rect(b);
    const QColor fill = to_qcolor(color);
    if (radius == Corners<float>{}) return p_.fillRect(rect, fill);
    if (const std::optional<qreal> r = uniform_radius(rect, radius); r && *r > 0 && exact_blits_ &&
                                                                      blit_box(p_, rect, *r, fill)) {
      return;
    }
    p_.fillPath(rounded_path(rect, radius), fill);
  }
  void fill_rects(std::span<const Bounds> rects, Corners<float> radius, Hsla color) override {
    if (rects.size() > 1 && exact_blits_ && blit_boxes(p_, rects, radius, to_qcolor(color))) return;
    Painter::fill_rects(rects, radius, color);
  }
  void outline_rect(Bounds b, Corners<float> radius, float width, Hsla color) override {
    if (width <= 0) return;
    const QRectF r = to_rect(b).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p_.save();
    p_.setPen(QPen(to_qcolor(color), width));
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(rounded_path(r, grow_radius(radius, -width / 2)));
    p_.restore();
  }
  void draw_image(const Image& image, Bounds b, Corners<float> radius, bool grayscale) override {
    qt::draw_image(p_, image, to_rect(b), radius, grayscale);
  }
  void stroke_polyline(std::span<const Point> points, float width, Hsla color) override {
    if (points.size() < 2 || width <= 0) return;
    p_.save();
    QPen pen(to_qcolor(color), width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p_.setPen(pen);
    if (width <= 2) {
      // Thin lines as separate segments: Qt strokes those an order of magnitude faster than
      // a joined path, and at this width the joins do not show.
      std::vector<QLineF> lines;
      lines.reserve(points.size() - 1);
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        lines.emplace_back(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
      }
      p_.drawLines(lines.data(), static_cast<int>(lines.size()));
    } else {
      std::vector<QPointF> q(points.size());
      for (std::size_t i = 0; i < points.size(); ++i) q[i] = QPointF(points[i].x, points[i].y);
      p_.drawPolyline(q.data(), static_cast<int>(q.size()));
    }
    p_.restore();
  }
  void fill_polygon(std::span<const Point> points, Hsla color) override {
    if (points.size() < 2) return;
    std::vector<QPointF> q(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) q[i] = QPointF(points[i].x, points[i].y);
    p_.save();
    p_.setPen(Qt::NoPen);
    p_.setBrush(to_qcolor(color));
    p_.drawPolygon(q.data(), static_cast<int>(q.size()));
    p_.restore();
  }
  void push_mask(Bounds b) override {
    p_.save();
    p_.setClipRect(to_rect(b), Qt::IntersectClip);
    ++depth_;
  }
  void pop_mask() override {
    if (depth_ == 0) return;
    p_.restore();
    --depth_;
  }

 private:
  QPainter& p_;
  bool exact_blits_;
  int depth_ = 0;
};

QBrush background_brush(const Background& bg, const QRectF& rect) {
  if (bg.kind == Background::Kind::Solid) return QBrush(to_qcolor(bg.color));
  // CSS geometry: 0° points up, 90° right; the line is long enough to reach the corners.
  const double angle = bg.gradient.angle_degrees * std::numbers::pi / 180.0;
  const QPointF direction(std::sin(angle), -std::cos(angle));
  const double half = (std::abs(rect.width() * direction.x()) + std::abs(rect.height() * direction.y())) / 2;
  QLinearGradient gradient(rect.center() - direction * half, rect.center() + direction * half);
  gradient.setColorAt(std::clamp(bg.gradient.from.position, 0.0f, 1.0f), to_qcolor(bg.gradient.from.color));
  gradient.setColorAt(std::clamp(bg.gradient.to.position, 0.0f, 1.0f), to_qcolor(bg.gradient.to.color));
  return QBrush(gradient);
}

Bounds inflated(const Bounds& b, float by) {
  return {{b.origin.x - by, b.origin.y - by}, {b.size.width + 2 * by, b.size.height + 2 * by}};
}

Bounds united(const Bounds& a, const Bounds& b) {
  const float l = std::min(a.left(), b.left());
  const float t = std::min(a.top(), b.top());
  return {{l, t}, {std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t}};
}

bool overlaps(const Bounds& a, const Bounds& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Everything the element's own painting may touch (shadows, box and, for a text, the room of
// its lines, which may overflow the box), before antialiasing.
Bounds ink_bounds(const FrameNode& node, const std::optional<Bounds>& lines) {
  Bounds ink = node.bounds;
  for (const BoxShadow& shadow : node.style().shadows) {
    const Bounds shape{{node.bounds.origin.x + shadow.offset.x - shadow.spread,
                        node.bounds.origin.y + shadow.offset.y - shadow.spread},
                       {node.bounds.size.width + 2 * shadow.spread, node.bounds.size.height + 2 * shadow.spread}};
    ink = united(ink, inflated(shape, std::ceil(shadow.blur * 1.5f) + 1));
  }
  // Glyphs reach out of their line boxes by less than a font size.
  if (lines) ink = united(ink, inflated(*lines, node.text_style.size));
  return ink;
}

// Where a text's lines lie, once laid out; nothing without lines.
std::optional<Bounds> text_lines(const FrameNode& node) {
  const TextBlock& text = node.text();
  if (text.lines.empty()) return std::nullopt;
  const Size box = node.bounds.size;
  // A centred or right-aligned line wider than its box starts before the box.
  const float left = std::min(0.0f, box.width - text.width);
  return Bounds{{node.bounds.origin.x + left, node.bounds.origin.y},
                {std::max(text.width, box.width) - left, std::max(text.height, box.height)}};
}

// All that is known of a text's lines before they are laid out: they start at the top of its box.
Bounds below_top(const FrameNode& node) {
  constexpr float kFar = 1e30f;
  return {{-kFar, node.bounds.origin.y}, {2 * kFar, kFar}};
}

// How far antialiasing reaches past a shape, in the frame's pixels: two device pixels.
float antialias_reach(const QPainter& p) {
  const QTransform& t = p.worldTransform();
  const double scale = std::min(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
  return static_cast<float>(2 / std::max(scale, 1e-4));
}

class FramePainter {
 public:
  FramePainter(const Frame& frame, QPainter& p, Window* window, App* app)
      : frame_(frame), p_(p), window_(window), app_(app), reach_(antialias_reach(p)) {}

  // Paints the layer that starts at `root`: the root's subtree without the deferred elements
  // inside it, which are layers of their own.
  void paint_layer(int root) {
    float opacity = 1;
    for (int at = frame_.nodes()[root].parent; at >= 0; at = frame_.nodes()[at].parent) {
      opacity *= std::clamp(frame_.nodes()[at].style().opacity, 0.0f, 1.0f);
    }
    paint(root, opacity);
  }

 private:
  void paint(int index, float opacity) {
    const FrameNode& node = frame_.nodes()[index];
    if (node.hidden) return;
    const Style& s = node.style();
    opacity *= std::clamp(s.opacity, 0.0f, 1.0f);
    if (opacity <= 0) {
      record_hit_boxes(index);  // transparent, but still there to be hit
      return;
    }
    set_opacity(opacity);
    // An element that the clips leave no pixel of is not drawn; a canvas always paints,
    // since its paint may do more than draw.
    if (node.kind() == ElementKind::Canvas || in_sight(node)) {
      const QRectF rect = to_rect(node.bounds);
      for (auto it = s.shadows.rbegin(); it != s.shadows.rend(); ++it) paint_shadow(*it, rect, s.radius);
      if (s.background.kind != Background::Kind::None) fill_box(rect, s.radius, background_brush(s.background, rect));
      paint_border(s, rect);
      paint_content(node);
    }
    add_hit_box(node);
    if (node.children.empty()) return;

    const auto inner = children_clip(node);
    if (!inner) {
      paint_children(node, opacity);
      return;
    }
    p_.save();
    const bool rounded_clip =
        s.overflow_x != Overflow::Visible && s.overflow_y != Overflow::Visible && s.radius != Corners<float>{};
    if (rounded_clip) {
      const Edges<float>& bw = s.border_width;
      p_.setClipPath(rounded_path(to_rect(*inner), grow_radius(s.radius, -std::max(bw.left, bw.top))),
                     Qt::IntersectClip);
    } else {
      p_.setClipRect(to_rect(*inner), Qt::IntersectClip);
    }
    path_clips_ += rounded_clip;
    paint_children(node, opacity);
    path_clips_ -= rounded_clip;
    p_.restore();
    after_restore();
  }

  void paint_children(const FrameNode& node, float opacity) {
    for (int child : node.children) {
      if (!frame_.nodes()[child].style().deferred) paint(child, opacity);
    }
  }

  void record_hit_boxes(int index) {
    const FrameNode& node = frame_.nodes()[index];
    if (node.hidden) return;
    add_hit_box(node);
    for (int child : node.children) {
      if (!frame_.nodes()[child].style().deferred) record_hit_boxes(child);
    }
  }

  void add_hit_box(const FrameNode& node) {
    if (window_ && !node.id.empty()) window_->add_hit_box({node.path, node.bounds.intersect(node.clip)});
  }

  void set_opacity(float opacity) {
    if (opacity == opacity_) return;
    p_.setOpacity(opacity);
    opacity_ = opacity;
  }

  // Texts set the painter's font and pen only when they change; a restore may have changed
  // them back.
  void set_font(const QFont& font) {
    if (&font == font_) return;
    p_.setFont(font);
    font_ = &font;
  }
  void set_text_pen(const QColor& color) {
    if (pen_ && *pen_ == color) return;
    p_.setPen(color);
    pen_ = color;
  }
  void after_restore() {
    opacity_ = static_cast<float>(p_.opacity());
    font_ = nullptr;
    pen_.reset();
  }

  void fill_box(const QRectF& rect, Corners<float> radius, const QBrush& brush) {
    if (radius == Corners<float>{}) {
      p_.fillRect(rect, brush);
    } else if (const std::optional<qreal> r = uniform_radius(rect, radius)) {
      if (blit_box(rect, *r, brush)) return;
      p_.setPen(Qt::NoPen);
      pen_.reset();
      p_.setBrush(brush);
      p_.drawRoundedRect(rect, *r, *r);
    } else {
      p_.fillPath(rounded_path(rect, radius), brush);
    }
  }

  // Cached pixels blend exactly as the box would at full opacity under clips that cover pixels
  // wholly or not at all (rectangles are clipped to whole pixels).
  bool exact_blits() const { return opacity_ == 1 && path_clips_ == 0; }

  bool blit_box(const QRectF& rect, qreal radius, const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && exact_blits() && qt::blit_box(p_, rect, radius, brush.color());
  }

  // Outer shadows show only outside the border box: the cached image has the box cut out.
  void paint_shadow(const BoxShadow& shadow, const QRectF& rect, Corners<float> radius) {
    if (shadow.color.a <= 0) return;
    const float spread = shadow.spread;
    const QRectF shape = rect.translated(shadow.offset.x, shadow.offset.y).adjusted(-spread, -spread, spread, spread);
    if (shape.width() <= 0 || shape.height() <= 0) return;
    const Bounds hole{{static_cast<float>(rect.left() - shape.left()), static_cast<float>(rect.top() - shape.top())},
                      {static_cast<float>(rect.width()), static_cast<float>(rect.height())}};
    const ShadowImage& image =
        shadow_image({static_cast<float>(shape.width()), static_cast<float>(shape.height())},
                     grow_radius(radius, spread), shadow.blur, shadow.color, hole, radius);
    p_.drawImage(QPointF(shape.left() - image.margin, shape.top() - image.margin), image.image);
  }

  void paint_border(const Style& s, const QRectF& rect) {
    const Edges<float>& w = s.border_width;
    if (w.top <= 0 && w.right <= 0 && w.bottom <= 0 && w.left <= 0) return;
    const QColor color = to_qcolor(s.border_color);
    if (w.top == w.right && w.top == w.bottom && w.top == w.left) {
      const float bw = w.top;
      QPen pen(color, bw);
      if (s.border_style == BorderStyle::Dashed) {
        pen.setDashPattern({3, 2});
        pen.setCapStyle(Qt::FlatCap);
      }
      p_.save();
      p_.setPen(pen);
      p_.setBrush(Qt::NoBrush);
      p_.drawPath(rounded_path(rect.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), grow_radius(s.radius, -bw / 2)));
      p_.restore();
      return;
    }
    // Sides of different widths: each side as a band inside the box.
    p_.save();
    p_.setClipPath(rounded_path(rect, s.radius), Qt::IntersectClip);
    auto band = [&](QRectF r) {
      if (s.border_style == BorderStyle::Dashed) {
        const bool horizontal = r.width() >= r.height();
        const qreal thick = horizontal ? r.height() : r.width();
        const qreal dash = 3 * thick;
        for (qreal at = 0; at < (horizontal ? r.width() : r.height()); at += dash + 2 * thick) {
          p_.fillRect(horizontal ? QRectF(r.left() + at, r.top(), std::min(dash, r.width() - at), thick)
                                 : QRectF(r.left(), r.top() + at, thick, std::min(dash, r.height() - at)),
                      color);
        }
      } else {
        p_.fillRect(r, color);
      }
    };
    if (w.top > 0) band(QRectF(rect.left(), rect.top(), rect.width(), w.top));
    if (w.bottom > 0) band(QRectF(rect.left(), rect.bottom() - w.bottom, rect.width(), w.bottom));
    if (w.left > 0) band(QRectF(rect.left(), rect.top(), w.left, rect.height()));
    if (w.right > 0) band(QRectF(rect.right() - w.right, rect.top(), w.right, rect.height()));
    p_.restore();
  }

  void paint_content(const FrameNode& node) {
    switch (node.kind()) {
      case ElementKind::Text:
        paint_text(node);
        break;
      case ElementKind::Icon:
        paint_icon(node);
        break;
      case ElementKind::Image:
        if (node.element->image) {
          draw_image(p_, *node.element->image, to_rect(node.bounds), node.style().radius, node.element->grayscale);
        }
        break;
      case ElementKind::Canvas:
        if (node.element->paint && window_ && app_) {
          paint_canvas(node);
          after_restore();
        }
        break;
      case ElementKind::Div:
      case ElementKind::Component:
        break;
    }
  }

  // Whether the clips leave a pixel of what the element draws. A text is laid out for this only
  // when they leave some of the room below its top.
  bool in_sight(const FrameNode& node) const {
    if (node.clip.size.width <= 0 || node.clip.size.height <= 0) return false;
    auto meets_clip = [&](const std::optional<Bounds>& lines) {
      return overlaps(inflated(ink_bounds(node, lines), reach_), node.clip);
    };
    if (node.kind() != ElementKind::Text) return meets_clip(std::nullopt);
    return meets_clip(below_top(node)) && meets_clip(text_lines(node));
  }

  void paint_canvas(const FrameNode& node) {
    p_.save();
    CanvasPainter painter(p_, exact_blits());
    ViewContext cx(*window_, *app_);
    node.element->paint(node.bounds, painter, cx);
    p_.restore();
  }

  void paint_text(const FrameNode& node) {
    const TextStyle& style = node.text_style;
    const float line_height = style.resolved_line_height();
    float top = node.bounds.origin.y;
    for (const TextLine& line : node.text().lines) {
      float x = node.bounds.origin.x;
      if (style.align == TextAlign::Center) x += (node.bounds.size.width - line.width) / 2;
      if (style.align == TextAlign::Right) x += node.bounds.size.width - line.width;
      for (const TextSegment& segment : line.segments) {
        if (segment.background) {
          p_.fillRect(QRectF(x + segment.x, top, segment.width, line_height), to_qcolor(*segment.background));
        }
        const PreparedText prepared = prepared_text(segment.text, segment.font);
        // The run's box is centred on the line: its top is where the ascent starts.
        const float run_top = top + (line_height - (prepared.metrics.ascent + prepared.metrics.descent)) / 2;
        set_font(prepared.font);
        set_text_pen(to_qcolor(segment.color));
        draw_text_run(p_, QPointF(x + segment.x, run_top), {segment.text, segment.font, prepared.text}, path_clips_ == 0);
      }
      top += line_height;
    }
  }

  void paint_icon(const FrameNode& node) {
    const QRectF rect = to_rect(node.bounds);
    const qreal ratio = p_.device() ? p_.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::lround(rect.width() * ratio)), static_cast<int>(std::lround(rect.height() * ratio)));
    if (const QImage* image = icon_image(node.element->icon_path, pixels, to_qcolor(node.text_style.color))) {
      p_.drawImage(rect, *image);
    }
  }

  const Frame& frame_;
  QPainter& p_;
  Window* window_;
  App* app_;
  float reach_;
  float opacity_ = 1;
  const QFont* font_ = nullptr;
  std::optional<QColor> pen_;
  int path_clips_ = 0;  // clips along a rounded outline, which cover edge pixels in part
};

}  // namespace

bool paints_opaque(const Frame& frame, const QRectF& area) {
  if (frame.layer_roots().empty()) return false;
  for (int at = frame.layer_roots().front();;) {
    const FrameNode& node = frame.nodes()[at];
    const Style& s = node.style();
    if (node.hidden || s.opacity < 1 || s.deferred || !s.shadows.empty() || !to_rect(node.bounds).contains(area)) {
      return false;
    }
    if (s.background.kind == Background::Kind::Solid) return s.background.color.a >= 1 && s.radius == Corners<float>{};
    // An element that paints nothing of its own leaves it to its first child.
    const Edges<float>& border = s.border_width;
    const bool bare = s.background.kind == Background::Kind::None && border.top <= 0 && border.right <= 0 &&
                      border.bottom <= 0 && border.left <= 0 && node.kind() == ElementKind::Div;
    if (!bare || node.children.empty()) return false;
    at = node.children.front();
  }
}

void paint_frame(const Frame& frame, QPainter& painter, Window* window, App* app) {
  if (frame.nodes().empty()) return;
  if (window) {
    window->clear_hit_boxes();
    clear_window_listeners(*window);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  FramePainter frame_painter(frame, painter, window, app);
  for (int root : frame.layer_roots()) frame_painter.paint_layer(root);
}

}  // namespace ui::qt
