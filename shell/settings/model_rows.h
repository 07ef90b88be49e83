#pragma once

// The rows of the Models page: one per listed model, with its status and its Download, Delete
// or Cancel button, and the switch for the graphics card when a speech model is listed.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/manager/model_manager.h"
#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/key_activation.h"

namespace shell::settings {

struct ButtonSpec {
  ui::ElementId id;
  std::string label;
  bool enabled = true;
  ui::ActivateFn on_click;
};

// Builds a row's button.
using ButtonBuilder = std::function<ui::AnyElement(ButtonSpec, ui::ViewContext&)>;

// The widget library's small secondary button; a disabled one ignores clicks.
ui::AnyElement library_button(ButtonSpec spec, ui::ViewContext& cx);

// Calls the action that cancels the model's running download, when a manager holds one.
void cancel_model_download(std::string_view model_id, ml::ModelManager* manager);

ui::Div model_row(ui::ViewContext& cx, ml::ModelManager& manager, const ml::Model& model,
                  const ButtonBuilder& build_button);

// "Use the graphics card" with the switch "models-gpu".
ui::Div gpu_row(ui::ViewContext& cx, ml::ModelManager& manager);

// The listed models' rows in one group, then the GPU row in a group of its own when one of
// them is a speech model.
std::vector<ui::AnyElement> model_groups(ui::ViewContext& cx, ml::ModelManager& manager,
                                         const ButtonBuilder& build_button = library_button);

}  // namespace shell::settings
