/*
 * Turns the model manager's list into settings rows and connects their buttons to the manager.
 * model_groups makes a row for each listed model; model_row asks for the row's state, and
 * row_button translates that state into an id, a label and a click action. The look of the button
 * is left to the builder passed in, with library_button as the default. Clicks capture a pointer
 * to the manager, so it must outlive the elements drawn here.
 */
#include "shell/settings/model_rows.h"

#include <algorithm>

#include "shell/settings/settings_layout.h"
#include "speech/manager/model_row_state.h"
#include "speech/manager/model_settings.h"
#include "speech/model_texts.h"
#include "speech/recogniser/whisper_api.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"
#include "widgets/button.h"

namespace shell::settings {
namespace {

const l10n::ModelTexts& texts() { return l10n::texts<l10n::ModelTexts>(); }

std::string element_id(std::string_view prefix, std::string_view model_id) {
  return std::string(prefix) + std::string(model_id);
}

// Describes the button without drawing it. The action's name and the model id make up the element
// id: for model "m1" a Cancel button gets "model-cancel-m1", so the ids of different rows and
// actions stay apart.
ButtonSpec row_button(ml::ModelRowButton button, bool enabled, const std::string& model_id,
                      ml::ModelManager& manager) {
  // The handlers hold this pointer and their own copy of the model id, because both parameters are
  // references that need not last until the click.
  ml::ModelManager* target = &manager;
  switch (button) {
    case ml::ModelRowButton::Cancel:
      return {element_id("model-cancel-", model_id), std::string(texts().model_button_cancel), enabled,
              [target, model_id](ui::ViewContext&) { cancel_model_download(model_id, target); }};
    case ml::ModelRowButton::Delete:
      return {element_id("model-delete-", model_id), std::string(texts().model_button_delete), enabled,
              [target, model_id](ui::ViewContext&) { target->delete_model(model_id); }};
    // Download is what remains after the switch. None lands there too, but model_row draws an
    // empty element for it and does not call this function.
    case ml::ModelRowButton::Download:
    case ml::ModelRowButton::None:
      break;
  }
  return {element_id("model-download-", model_id), std::string(texts().model_button_download), enabled,
          [target, model_id](ui::ViewContext&) { target->start_download(model_id); }};
}

}  // namespace

// The signature matches ButtonBuilder, which is why the context is taken although this button has
// no use for it.
ui::AnyElement library_button(ButtonSpec spec, ui::ViewContext&) {
  return ui::components::button::Button(std::move(spec.id), std::move(spec.label))
      .with_variant(ui::components::button::ButtonVariant::Secondary)
      .with_size(ui::components::button::ButtonSize::Small)
      .with_disabled(!spec.enabled)
      .with_on_click(std::move(spec.on_click))
      .into_any_element();
}

void cancel_model_download(std::string_view model_id, ml::ModelManager* manager) {
  if (manager == nullptr) {
    return;
  }
  // The action is looked up at the time of the click, not when the row is drawn, since the
  // download may have ended in between. The manager then returns an empty function, and calling
  // that would throw, hence the test.
  if (const std::function<void()> cancel = manager->cancel_action(model_id)) {
    cancel();
  }
}

ui::Div model_row(ui::ViewContext& cx, ml::ModelManager& manager, const ml::Model& model,
                  const ButtonBuilder& build_button) {
  const auto [title, description] = ml::model_description(model.id);
  // The state combines the manager's environment, the model, its current download and whether this
  // build contains the speech recogniser. It yields the status text, the kind of button and
  // whether that is enabled.
  const ml::ModelRowState state = ml::model_row_state(manager.environment(), model, manager.download_state(model.id),
                                                      ml::speech::recogniser_built());
  ui::AnyElement control = state.button == ml::ModelRowButton::None
                               ? ui::div().into_any_element()
                               : build_button(row_button(state.button, state.button_enabled, model.id, manager), cx);
  // The status follows the description in the same text, after a space.
  return settings_row(cx, std::string(title), std::string(description) + " " + state.status, std::move(control));
}

ui::Div gpu_row(ui::ViewContext& cx, ml::ModelManager& manager) {
  ml::ModelManager* target = &manager;
  // The switch reads its position from the model settings on each build and writes back through
  // them, so no copy of the value is kept here.
  return settings_row(cx, std::string(texts().models_gpu_title), std::string(texts().models_gpu_description),
                      ui::kit::switch_control("models-gpu", ml::ModelSettings::gpu(manager),
                                              [target](const bool& on, ui::EventContext&) {
                                                ml::ModelSettings::set_gpu(on, *target);
                                              },
                                              cx));
}

std::vector<ui::AnyElement> model_groups(ui::ViewContext& cx, ml::ModelManager& manager,
                                         const ButtonBuilder& build_button) {
  const std::vector<const ml::Model*> listed = manager.listed_models();
  std::vector<ui::AnyElement> rows;
  for (const ml::Model* model : listed) {
    rows.push_back(model_row(cx, manager, *model, build_button));
  }
  std::vector<ui::AnyElement> groups;
  groups.push_back(settings_group(cx, std::move(rows)));
  // One speech model is enough for the graphics card row, and translation models alone do not
  // bring it. An empty list gives false here, which leaves a single group without rows.
  if (std::ranges::any_of(listed, [](const ml::Model* model) { return model->kind == ml::ModelKind::speech; })) {
    std::vector<ui::AnyElement> gpu;
    gpu.push_back(gpu_row(cx, manager));
    groups.push_back(settings_group(cx, std::move(gpu)));
  }
  return groups;
}

}  // namespace shell::settings
