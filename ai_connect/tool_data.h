#pragma once

// The structured result of a tool call as it travels with its output. The app's
// large answers are written once as compact JSON text, which the reply message
// takes as it is; a tree (the bridge's reading of a reply, a small answer built
// as one) is written out when the message is. Copies share the value.

#include <memory>
#include <string>
#include <variant>

#include "base/json/error.h"
#include "base/json/text_writer.h"
#include "base/json/value.h"

namespace sound_app::ai_connect {

class ToolData {
 public:
  // A tree, taken as it is.
  ToolData(base::json::Value tree);  // NOLINT(google-explicit-constructor)

  // Compact text as TextWriter::take() returns it; a fault is the reply
  // message's fault once it is written.
  static ToolData of_text(base::json::Result<std::string> compact);

  // Adds the value to a message being written.
  void write_to(base::json::TextWriter& out) const;
  // The compact text; a tree is written out.
  [[nodiscard]] base::json::Result<std::string> text() const;
  // The size of the text, or 0 for a tree (not written out yet).
  std::size_t text_size() const;
  // The value as a tree; text is read.
  [[nodiscard]] base::json::Result<base::json::Value> tree() const;

  // Equal values, whichever form each holds.
  friend bool operator==(const ToolData& left, const ToolData& right);

 private:
  using Text = base::json::Result<std::string>;
  explicit ToolData(std::shared_ptr<const Text> text);

  std::variant<std::shared_ptr<const Text>, std::shared_ptr<const base::json::Value>> value_;
};

}  // namespace sound_app::ai_connect
