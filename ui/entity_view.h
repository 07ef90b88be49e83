#pragma once

// An entity's view drawn inside another view's element tree. It renders as a window's root
// entity does, with its own context inside an update of itself, when the frame reaches it (so
// after the view that holds it has rendered), and its keyed state is kept under its type and
// entity id.

#include <memory>
#include <utility>

#include <fmt/format.h>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/type_name.h"
#include "ui/view_context.h"

namespace ui {

template <EntityView V>
AnyElement entity_view(Entity<V> view) {
  auto data = std::make_unique<ElementData>();
  data->kind = ElementKind::Component;
  data->type_path = type_name<V>();
  data->key_scope = fmt::format("{}", view.id());
  data->render = [view = std::move(view)](ViewContext& cx) {
    return AnyElement(view.update(cx.app(), [&](V& v, Context<V>& self) { return v.render(cx, self); }));
  };
  return AnyElement(std::move(data));
}

}  // namespace ui
