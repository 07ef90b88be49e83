#pragma once

// Like `ui::component`, for records whose render takes what they hold (elements, boxes) by
// moving it out: `Div render(ViewContext&) &&`.

#include <memory>

#include "ui/element.h"
#include "ui/type_name.h"

namespace ui {

template <typename C>
AnyElement consuming_component(C record) {
  auto data = std::make_unique<ElementData>();
  data->kind = ElementKind::Component;
  data->type_path = type_name<C>();
  data->render = [held = std::make_shared<C>(std::move(record))](ViewContext& cx) {
    return AnyElement(std::move(*held).render(cx));
  };
  return AnyElement(std::move(data));
}

}  // namespace ui
