#pragma once

// What the assistant's tools see of the editor window in view: its document
// tabs, the active one and the play position. The editor window implements it
// on its editor; every call is on the main thread and lasts only for that call.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "document/history/document_tab.h"

namespace sound_app::ai {

class ToolEditor {
 public:
  virtual ~ToolEditor() = default;

  virtual std::span<const document::DocumentTab> tabs() const = 0;
  virtual std::optional<std::size_t> active_index() const = 0;
  // The playhead of the document in view, in its frames.
  virtual std::uint64_t play_position() const = 0;
};

// The active tab when the active index lies inside the tab list, else nullptr.
const document::DocumentTab* tab_in_view(const ToolEditor& editor);

}  // namespace sound_app::ai
