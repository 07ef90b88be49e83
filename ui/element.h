#pragma once

// The element tree that views build anew every frame with plain builders:
//
//   ui::div().id("effect-apply").flex_row().gap(8).child("Apply").child(icon)
//
// Builders take the element by value (as an rvalue) and give it back with one field set.
// Containers, texts, SVG icons, images, canvases and components all become `AnyElement`.
//
// Everything a view hands the framework to run later takes one context (ui/view_context.h):
// - a listener takes the event, then the context: `(const E&, EventContext&)` (`Listener<E>`),
//   where `EventContext` is the `ViewContext` plus the event's way (propagation, phase, node);
//   hover is told a bool, a drop the paths, an accessible value setter the number;
// - what runs without an event takes the context alone: `(ViewContext&)` for a root view, a
//   component's render, a sheet's or tooltip's content, a menu handler, a close check; a canvas
//   gets its bounds (and painter) first. Kit callbacks with something to tell take it first,
//   as a listener does: a toggle's new state, the handle of the popover being filled.
// A context is valid only during the call: nothing keeps or captures one.
//
// A component is a record with `render(ViewContext&) const`, drawn under its type name. The
// element it gives back outlives the record, so its listeners copy the fields they need
// (`[gain = gain]`, `[*this]`) and never capture `this`.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/element_id.h"
#include "ui/image.h"
#include "ui/input/interactivity.h"
#include "ui/style.h"
#include "ui/type_name.h"

namespace ui {

class Painter;
class ViewContext;
class AnyElement;
class StyleRefinement;
// Wraps a function that changes a `StyleRefinement` into one that changes a style in place.
template <typename Fn>
std::function<void(Style&)> style_refinement(Fn&& fn);

// A styled run of a text: `length` bytes of the text with their own weight, colour or
// background; bytes after the last run keep the inherited style.
struct TextRun {
  std::size_t length = 0;
  std::optional<float> weight;
  std::optional<Hsla> color;
  std::optional<Hsla> background;
};

using PrepaintFn = std::function<void(Bounds, ViewContext&)>;
using PaintFn = std::function<void(Bounds, Painter&, ViewContext&)>;
using RenderFn = std::function<AnyElement(ViewContext&)>;

enum class ElementKind : std::uint8_t { Div, Text, Icon, Image, Canvas, Component };

// What one element holds; builders fill it, the frame reads it.
struct ElementData {
  ElementKind kind = ElementKind::Div;
  std::optional<ElementId> id;
  Style style;
  std::vector<AnyElement> children;
  std::string text;            // Text
  std::vector<TextRun> runs;   // Text
  std::string icon_path;       // Icon
  std::optional<Image> image;  // Image
  bool grayscale = false;      // Image
  PrepaintFn prepaint;         // Canvas
  PaintFn paint;               // Canvas
  std::string_view type_path;  // Component
  std::string key_scope;       // Component: tells apart the keyed state of views of one type
  RenderFn render;             // Component
  std::unique_ptr<Interactivity> interactivity;
};

class AnyElement {
 public:
  AnyElement() = default;
  explicit AnyElement(std::unique_ptr<ElementData> data) : data_(std::move(data)) {}
  AnyElement(std::string text);
  AnyElement(std::string_view text) : AnyElement(std::string(text)) {}
  AnyElement(const char* text) : AnyElement(std::string(text)) {}
  template <typename T>
    requires(!std::is_lvalue_reference_v<T>) && requires(T t) {
      { std::move(t).into_any_element() } -> std::same_as<AnyElement>;
    }
  AnyElement(T&& element) : AnyElement(std::move(element).into_any_element()) {}

  ElementData* data() const { return data_.get(); }
  std::unique_ptr<ElementData> release() { return std::move(data_); }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  std::unique_ptr<ElementData> data_;
};

inline Length pixels(float v) { return Length::px(v); }
inline Length relative(float fraction) { return Length::fraction(fraction); }

// Style builders shared by every styled element.
template <typename Self>
class Styled {
 public:
  Self&& id(ElementId id) && { data_->id = std::move(id); return self(); }

  // Layout.
  Self&& flex() && { s().display = Display::Flex; return self(); }
  Self&& flex_row() && { s().display = Display::Flex; s().direction = FlexDirection::Row; return self(); }
  Self&& flex_col() && { s().display = Display::Flex; s().direction = FlexDirection::Column; return self(); }
  Self&& flex_wrap() && { s().wrap = true; return self(); }
  Self&& gap(float v) && { s().column_gap = s().row_gap = finite_or_zero(v); return self(); }
  Self&& gap_x(float v) && { s().column_gap = finite_or_zero(v); return self(); }
  Self&& gap_y(float v) && { s().row_gap = finite_or_zero(v); return self(); }
  Self&& items(Align a) && { s().align_items = a; return self(); }
  Self&& items_start() && { return std::move(*this).items(Align::Start); }
  Self&& items_center() && { return std::move(*this).items(Align::Center); }
  Self&& items_end() && { return std::move(*this).items(Align::End); }
  Self&& self_align(Align a) && { s().align_self = a; return self(); }
  Self&& justify(Justify j) && { s().justify = j; return self(); }
  Self&& justify_start() && { return std::move(*this).justify(Justify::Start); }
  Self&& justify_center() && { return std::move(*this).justify(Justify::Center); }
  Self&& justify_end() && { return std::move(*this).justify(Justify::End); }
  Self&& justify_between() && { return std::move(*this).justify(Justify::SpaceBetween); }
  Self&& flex_grow(float v = 1) && { s().grow = finite_or_zero(v); return self(); }
  Self&& flex_shrink(float v = 1) && { s().shrink = finite_or_zero(v); return self(); }
  Self&& flex_shrink_0() && { s().shrink = 0; return self(); }
  Self&& flex_basis(Length l) && { s().basis = l; return self(); }
  // Grows and shrinks with factor 1 from a basis of 0.
  Self&& flex_1() && { s().grow = 1; s().shrink = 1; s().basis = Length::px(0); return self(); }
  Self&& flex_none() && { s().grow = 0; s().shrink = 0; return self(); }

  // Sizes.
  Self&& w(Length l) && { s().width = l; return self(); }
  Self&& w(float v) && { s().width = pixels(v); return self(); }
  Self&& h(Length l) && { s().height = l; return self(); }
  Self&& h(float v) && { s().height = pixels(v); return self(); }
  Self&& size(float v) && { s().width = s().height = pixels(v); return self(); }
  Self&& w_full() && { s().width = relative(1); return self(); }
  Self&& h_full() && { s().height = relative(1); return self(); }
  Self&& size_full() && { s().width = s().height = relative(1); return self(); }
  Self&& min_w(Length l) && { s().min_width = l; return self(); }
  Self&& min_w(float v) && { s().min_width = pixels(v); return self(); }
  Self&& min_h(Length l) && { s().min_height = l; return self(); }
  Self&& min_h(float v) && { s().min_height = pixels(v); return self(); }
  Self&& max_w(Length l) && { s().max_width = l; return self(); }
  Self&& max_w(float v) && { s().max_width = pixels(v); return self(); }
  Self&& max_h(Length l) && { s().max_height = l; return self(); }
  Self&& max_h(float v) && { s().max_height = pixels(v); return self(); }
  Self&& aspect_ratio(float ratio) && { s().aspect_ratio = finite_or_zero(ratio); return self(); }

  // Padding and margin (margins may be negative).
  Self&& p(float v) && { s().padding = Edges<float>::all(finite_or_zero(v)); return self(); }
  Self&& px(float v) && { s().padding.left = s().padding.right = finite_or_zero(v); return self(); }
  Self&& py(float v) && { s().padding.top = s().padding.bottom = finite_or_zero(v); return self(); }
  Self&& pt(float v) && { s().padding.top = finite_or_zero(v); return self(); }
  Self&& pr(float v) && { s().padding.right = finite_or_zero(v); return self(); }
  Self&& pb(float v) && { s().padding.bottom = finite_or_zero(v); return self(); }
  Self&& pl(float v) && { s().padding.left = finite_or_zero(v); return self(); }
  Self&& m(float v) && { s().margin = Edges<float>::all(finite_or_zero(v)); return self(); }
  Self&& mx(float v) && { s().margin.left = s().margin.right = finite_or_zero(v); return self(); }
  Self&& my(float v) && { s().margin.top = s().margin.bottom = finite_or_zero(v); return self(); }
  Self&& mt(float v) && { s().margin.top = finite_or_zero(v); return self(); }
  Self&& mr(float v) && { s().margin.right = finite_or_zero(v); return self(); }
  Self&& mb(float v) && { s().margin.bottom = finite_or_zero(v); return self(); }
  Self&& ml(float v) && { s().margin.left = finite_or_zero(v); return self(); }

  // Position and insets.
  Self&& relative_position() && { s().position = Position::Relative; return self(); }
  Self&& absolute() && { s().position = Position::Absolute; return self(); }
  Self&& top(Length l) && { s().inset.top = l; return self(); }
  Self&& top(float v) && { s().inset.top = pixels(v); return self(); }
  Self&& right(Length l) && { s().inset.right = l; return self(); }
  Self&& right(float v) && { s().inset.right = pixels(v); return self(); }
  Self&& bottom(Length l) && { s().inset.bottom = l; return self(); }
  Self&& bottom(float v) && { s().inset.bottom = pixels(v); return self(); }
  Self&& left(Length l) && { s().inset.left = l; return self(); }
  Self&& left(float v) && { s().inset.left = pixels(v); return self(); }
  Self&& inset(float v) && { s().inset = Edges<std::optional<Length>>::all(pixels(v)); return self(); }

  // Overflow and visibility.
  Self&& overflow_x(Overflow o) && { s().overflow_x = o; return self(); }
  Self&& overflow_y(Overflow o) && { s().overflow_y = o; return self(); }
  Self&& overflow_hidden() && { s().overflow_x = s().overflow_y = Overflow::Hidden; return self(); }
  Self&& overflow_scroll() && { s().overflow_x = s().overflow_y = Overflow::Scroll; return self(); }
  // The content of the scrolling axes moves up and left by `offset`.
  Self&& scroll_offset(Point offset) && {
    s().scroll_offset = {finite_or_zero(offset.x), finite_or_zero(offset.y)};
    return self();
  }
  // Keeps its place in the layout but is neither painted nor hit.
  Self&& invisible() && { s().visible = false; return self(); }
  // Lifts the element with its content above the rest of the window (popovers, menus, tooltips):
  // drawn after every element that is not lifted and hit before them, and clipped by no
  // ancestor. Lifted elements inside lifted ones come after them.
  Self&& deferred() && { s().deferred = true; return self(); }
  // Places the element, once laid out, at least `edge` px inside the window where it would
  // leave it (a popover hanging from an opener near the window's edge), in the frame it is
  // first drawn in.
  Self&& keep_inside_window(float edge) && { s().window_edge = finite_or_zero(edge); return self(); }

  // Paint.
  Self&& opacity(float v) && { s().opacity = finite_or_zero(v); return self(); }
  Self&& bg(Hsla c) && { s().background = {Background::Kind::Solid, c, {}}; return self(); }
  Self&& bg_gradient(LinearGradient g) && { s().background = {Background::Kind::Gradient, {}, g}; return self(); }
  Self&& border(float v) && { s().border_width = Edges<float>::all(finite_or_zero(v)); return self(); }
  Self&& border_t(float v) && { s().border_width.top = finite_or_zero(v); return self(); }
  Self&& border_r(float v) && { s().border_width.right = finite_or_zero(v); return self(); }
  Self&& border_b(float v) && { s().border_width.bottom = finite_or_zero(v); return self(); }
  Self&& border_l(float v) && { s().border_width.left = finite_or_zero(v); return self(); }
  Self&& border_color(Hsla c) && { s().border_color = c; return self(); }
  Self&& border_dashed() && { s().border_style = BorderStyle::Dashed; return self(); }
  // 9999 makes a fully round end.
  Self&& rounded(float v) && { s().radius = Corners<float>::all(finite_or_zero(v)); return self(); }
  Self&& rounded_corners(Corners<float> c) && { s().radius = c; return self(); }
  Self&& shadow(std::vector<BoxShadow> shadows) && { s().shadows = std::move(shadows); return self(); }

  // Text style for the text children.
  Self&& text_color(Hsla c) && { s().text.color = c; return self(); }
  Self&& text_size(float px_size) && { s().text.size = FontSize{finite_or_zero(px_size), false}; return self(); }
  Self&& text_size_rems(float rems) && { s().text.size = FontSize{finite_or_zero(rems), true}; return self(); }
  Self&& line_height(float px_height) && { s().text.line_height = finite_or_zero(px_height); return self(); }
  Self&& font_weight(float weight) && { s().text.weight = finite_or_zero(weight); return self(); }
  Self&& font_family(std::string family) && { s().text.family = std::move(family); return self(); }
  Self&& text_align(TextAlign a) && { s().text.align = a; return self(); }
  Self&& italic() && { s().text.italic = true; return self(); }
  Self&& whitespace_nowrap() && { s().text.white_space = WhiteSpace::NoWrap; return self(); }
  Self&& text_ellipsis() && { s().text.overflow = TextOverflow::Ellipsis; return self(); }

  // Applies `fn` (taking and returning the element) only when `condition` holds.
  template <typename Fn>
  Self&& when(bool condition, Fn&& fn) && {
    if (condition) self_ref() = std::forward<Fn>(fn)(std::move(self_ref()));
    return self();
  }
  Style& style() { return s(); }

  // Input: key contexts, focus and listeners (see ui/input/dispatch.h).
  Self&& key_context(std::string context) && { input().key_context = std::move(context); return self(); }
  Self&& track_focus(const FocusHandle& handle) && { input().focus = handle; return self(); }
  Self&& on_key_down(KeyListener fn) && { return std::move(*this).key_listener(DispatchPhase::Bubble, std::move(fn)); }
  Self&& capture_key_down(KeyListener fn) && { return std::move(*this).key_listener(DispatchPhase::Capture, std::move(fn)); }
  template <typename A, typename F>
  Self&& on_action(F&& fn) && {
    input().actions.push_back({type_key<A>(), DispatchPhase::Bubble, typed_action_listener<A>(std::forward<F>(fn))});
    return self();
  }
  template <typename A, typename F>
  Self&& capture_action(F&& fn) && {
    input().actions.push_back({type_key<A>(), DispatchPhase::Capture, typed_action_listener<A>(std::forward<F>(fn))});
    return self();
  }
  Self&& on_mouse_down(Listener<MouseDownEvent> fn) && { return std::move(*this).mouse(&Interactivity::mouse_down, DispatchPhase::Bubble, std::move(fn)); }
  Self&& capture_mouse_down(Listener<MouseDownEvent> fn) && { return std::move(*this).mouse(&Interactivity::mouse_down, DispatchPhase::Capture, std::move(fn)); }
  Self&& on_mouse_up(Listener<MouseUpEvent> fn) && { return std::move(*this).mouse(&Interactivity::mouse_up, DispatchPhase::Bubble, std::move(fn)); }
  Self&& on_mouse_move(Listener<MouseMoveEvent> fn) && { return std::move(*this).mouse(&Interactivity::mouse_move, DispatchPhase::Bubble, std::move(fn)); }
  Self&& on_scroll_wheel(Listener<ScrollWheelEvent> fn) && { return std::move(*this).mouse(&Interactivity::scroll_wheel, DispatchPhase::Bubble, std::move(fn)); }
  Self&& on_pinch(Listener<PinchEvent> fn) && { return std::move(*this).mouse(&Interactivity::pinch, DispatchPhase::Bubble, std::move(fn)); }
  Self&& on_click(Listener<ClickEvent> fn) && { input().click.push_back(std::move(fn)); return self(); }
  // Told true when the pointer enters the element (which needs an id), false when it leaves.
  Self&& on_hover(Listener<bool> fn) && { input().hover = std::move(fn); return self(); }
  // Style changes while the pointer is over the element, or while a button is held on it:
  // `fn` takes a `StyleRefinement` holding the element's style and gives it back changed.
  template <typename Fn>
  Self&& hover(Fn&& fn) && {
    input().hover_style = style_refinement(std::forward<Fn>(fn));
    input().tracks_hover = true;
    return self();
  }
  template <typename Fn>
  Self&& active(Fn&& fn) && { input().active_style = style_refinement(std::forward<Fn>(fn)); return self(); }
  // Makes the element a member of the named hover group.
  Self&& group(std::string name) && { input().group = std::move(name); return self(); }
  // Style changes while the pointer is over any member of the named group.
  template <typename Fn>
  Self&& group_hover(std::string name, Fn&& fn) && {
    input().group_hover_styles.push_back({std::move(name), style_refinement(std::forward<Fn>(fn))});
    return self();
  }
  Self&& occlude() && { input().occlude = true; return self(); }
  Self&& cursor(CursorStyle style) && { input().cursor = style; return self(); }
  Self&& on_drop(Listener<std::vector<std::filesystem::path>> fn) && {
    input().drop = std::move(fn);
    return self();
  }
  // What assistive tools see: only elements with a role.
  Self&& role(AccessibleRole r) && { accessible().role = r; return self(); }
  Self&& accessible_name(std::string name) && { accessible().name = std::move(name); return self(); }
  Self&& accessible_description(std::string text) && { accessible().description = std::move(text); return self(); }
  Self&& accessible_value(AccessibleValue value) && { accessible().value = value; return self(); }
  Self&& accessible_value_text(std::string text) && { accessible().value_text = std::move(text); return self(); }
  // Lets assistive tools set the accessible value.
  Self&& on_accessible_value(Listener<double> fn) && {
    input().set_accessible_value = std::move(fn);
    return self();
  }
  Self&& accessible_checked(bool checked) && { accessible().checked = checked; return self(); }
  Self&& accessible_selected(bool selected) && { accessible().selected = selected; return self(); }
  Self&& accessible_disabled(bool disabled) && { accessible().disabled = disabled; return self(); }
  Interactivity& input() {
    if (!data_->interactivity) data_->interactivity = std::make_unique<Interactivity>();
    return *data_->interactivity;
  }

  AnyElement into_any_element() && { return AnyElement(std::move(data_)); }

 protected:
  explicit Styled(ElementKind kind) : data_(std::make_unique<ElementData>()) { data_->kind = kind; }
  ElementData& data() { return *data_; }

 private:
  Style& s() { return data_->style; }
  Accessibility& accessible() {
    if (!input().accessibility) input().accessibility.emplace();
    return *input().accessibility;
  }
  Self& self_ref() { return static_cast<Self&>(*this); }
  template <typename Event>
  Self&& mouse(std::vector<Interactivity::Mouse<Event>> Interactivity::*list, DispatchPhase phase, Listener<Event> fn) && {
    (input().*list).push_back({phase, std::move(fn)});
    return self();
  }
  Self&& key_listener(DispatchPhase phase, KeyListener fn) && {
    input().key_down.push_back({phase, std::move(fn)});
    return self();
  }
  Self&& self() { return static_cast<Self&&>(*this); }

  std::unique_ptr<ElementData> data_;
};

// A style being changed with the element builders, for hover, pressed and group styles.
class StyleRefinement : public Styled<StyleRefinement> {
 public:
  explicit StyleRefinement(const Style& style) : Styled(ElementKind::Div) { data().style = style; }
};

template <typename Fn>
std::function<void(Style&)> style_refinement(Fn&& fn) {
  return [fn = std::forward<Fn>(fn)](Style& style) {
    StyleRefinement refined = fn(StyleRefinement(style));
    style = std::move(refined.style());
  };
}

// A container.
class Div : public Styled<Div> {
 public:
  Div() : Styled(ElementKind::Div) {}
  // Appends a child after the ones already held; children are drawn in that order.
  Div&& child(AnyElement element) && {
    if (element) data().children.push_back(std::move(element));
    return std::move(*this);
  }
  // Appends the element when there is one; nothing otherwise.
  template <typename T>
  Div&& child(std::optional<T> element) && {
    if (element) return std::move(*this).child(AnyElement(std::move(*element)));
    return std::move(*this);
  }
  Div&& children(std::vector<AnyElement> elements) && {
    for (auto& e : elements) std::move(*this).child(std::move(e));
    return std::move(*this);
  }
};

// An SVG icon by path ("icons/x.svg"), drawn in the text colour in force.
class Icon : public Styled<Icon> {
 public:
  explicit Icon(std::string path) : Styled(ElementKind::Icon) { data().icon_path = std::move(path); }
};

// A shared image stretched to the element's box; the box's radius rounds it.
class Img : public Styled<Img> {
 public:
  explicit Img(Image image) : Styled(ElementKind::Image) { data().image = std::move(image); }
  Img&& grayscale(bool on = true) && { data().grayscale = on; return std::move(*this); }
};

// A canvas: prepaint runs with its bounds after layout, paint draws with a painter.
class Canvas : public Styled<Canvas> {
 public:
  Canvas(PrepaintFn prepaint, PaintFn paint) : Styled(ElementKind::Canvas) {
    data().prepaint = std::move(prepaint);
    data().paint = std::move(paint);
  }
};

inline Div div() { return Div(); }
inline Icon svg(std::string path) { return Icon(std::move(path)); }
inline Img img(Image image) { return Img(std::move(image)); }
inline Canvas canvas(PrepaintFn prepaint, PaintFn paint) {
  return Canvas(std::move(prepaint), std::move(paint));
}
AnyElement text(std::string text);
AnyElement styled_text(std::string text, std::vector<TextRun> runs);

// Turns a component record into an element whose render runs once, during layout, under the
// record's type name (`ui::type_name<C>()`), the prefix of the keyed state it uses.
template <typename C>
  requires requires(const C& record, ViewContext& cx) { record.render(cx); }
AnyElement component(C record) {
  auto data = std::make_unique<ElementData>();
  data->kind = ElementKind::Component;
  data->type_path = type_name<C>();
  data->render = [record = std::make_shared<const C>(std::move(record))](ViewContext& cx) {
    return AnyElement(record->render(cx));
  };
  return AnyElement(std::move(data));
}

}  // namespace ui
