#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace sound_app::document {

// The name shown for an undo step: a static text (a localised table entry) or
// a text of its own.
class StepLabel {
 public:
  StepLabel(std::string_view static_text) : text_(static_text) {}  // NOLINT: a label is a text
  StepLabel(std::string owned_text) : text_(std::move(owned_text)) {}  // NOLINT

  std::string_view text() const {
    return std::visit([](const auto& text) { return std::string_view(text); }, text_);
  }

 private:
  std::variant<std::string_view, std::string> text_;
};

}  // namespace sound_app::document
