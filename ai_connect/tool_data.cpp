/*
 * Carries a tool's result as compact JSON text or as a tree, behind a shared pointer to a
 * constant, and converts on demand. Conversions are not cached: text() on a tree writes it out on
 * each call, and tree() on text parses it on each call. A fault in the text form is stored like a
 * value and surfaces when the result is read or written.
 */
#include "ai_connect/tool_data.h"

#include <utility>

#include "base/json/parse.h"
#include "base/json/write.h"

namespace sound_app::ai_connect {

namespace json = base::json;

ToolData::ToolData(json::Value tree) : value_(std::make_shared<const json::Value>(std::move(tree))) {}

ToolData::ToolData(std::shared_ptr<const Text> text) : value_(std::move(text)) {}

ToolData ToolData::of_text(json::Result<std::string> compact) {
  return ToolData(std::make_shared<const Text>(std::move(compact)));
}

void ToolData::write_to(json::TextWriter& out) const {
  if (const auto* text = std::get_if<std::shared_ptr<const Text>>(&value_)) {
    out.compact(**text);
  } else {
    // The variant has just two forms, so once the text form is ruled out this get finds the tree.
    out.value(*std::get<std::shared_ptr<const json::Value>>(value_));
  }
}

json::Result<std::string> ToolData::text() const {
  if (const auto* text = std::get_if<std::shared_ptr<const Text>>(&value_)) {
    return **text;
  }
  return json::to_text(*std::get<std::shared_ptr<const json::Value>>(value_));
}

std::size_t ToolData::text_size() const {
  const auto* text = std::get_if<std::shared_ptr<const Text>>(&value_);
  // A stored fault also counts as 0, so 0 does not prove that the value is a tree.
  return text != nullptr && **text ? (**text)->size() : 0;
}

json::Result<json::Value> ToolData::tree() const {
  if (const auto* tree = std::get_if<std::shared_ptr<const json::Value>>(&value_)) {
    return **tree;
  }
  const Text& text = *std::get<std::shared_ptr<const Text>>(value_);
  if (!text) {
    return std::unexpected(text.error());
  }
  return json::parse(*text);
}

bool operator==(const ToolData& left, const ToolData& right) {
  using Text = ToolData::Text;
  const auto* left_text = std::get_if<std::shared_ptr<const Text>>(&left.value_);
  const auto* right_text = std::get_if<std::shared_ptr<const Text>>(&right.value_);
  if (left_text != nullptr && right_text != nullptr) {
    return **left_text == **right_text;
  }
  const auto left_tree = left.tree();
  const auto right_tree = right.tree();
  // Reached when at least one side is a tree. A side whose text holds a fault or does not parse
  // has no tree and makes the comparison false.
  return left_tree && right_tree && *left_tree == *right_tree;
}

}  // namespace sound_app::ai_connect
