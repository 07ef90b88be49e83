/*
 * Builds text elements: AnyElement's string constructor goes through text() to styled_text with no
 * runs, so the whole text keeps the inherited style.
 */
#include "ui/element.h"

namespace ui {

AnyElement::AnyElement(std::string text) : AnyElement(ui::text(std::move(text))) {}

AnyElement text(std::string text) { return styled_text(std::move(text), {}); }

AnyElement styled_text(std::string text, std::vector<TextRun> runs) {
  auto data = std::make_unique<ElementData>();
  data->kind = ElementKind::Text;
  data->text = std::move(text);
  data->runs = std::move(runs);
  return AnyElement(std::move(data));
}

}  // namespace ui
