// The approval question as the editor window shows it: a change that can be undone, one that
// cannot, and an export, in the seven languages and both appearances, under
// <build>/gallery/ai_connect/.

#include <memory>
#include <string>
#include <vector>

#include "ai_connect/approval_view.h"
#include "base/fill_placeholders.h"
#include "texts/lookup.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using shell::ai::approval::ApprovalView;
using sound_app::ai::ToolKind;

std::shared_ptr<const std::string> shared(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// Opens the question over an empty window, asked by Claude about `question` (read in the
// page's language when the cell is drawn).
Cell question(std::string caption, ToolKind kind, bool undoable, std::function<std::string()> question) {
  return {std::move(caption), {600, 300}, [](ViewContext& cx) { return stage(cx).size_full().into_any_element(); },
          [=](test::Harness& h) {
            auto [decision, receiver] = shell::ai::approval::make_decision_channel(h.app());
            shell::ai::approval::open_approval(
                h.window(), ApprovalView{shared("Claude"), shared(question()), shared("Interview.wav"), undoable, kind, decision, {}});
            h.run_until_idle();
          }};
}

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

std::vector<Sheet> approval_sheets() {
  Sheet sheet{"approval", {}};
  sheet.cells.push_back(question("a change that can be undone", ToolKind::Change, true, [] {
    return ui::fill_placeholders(texts().assistant_ripple_delete, {{"start", "0:12.480"}, {"end", "0:15.020"}});
  }));
  sheet.cells.push_back(question("a change that cannot be undone", ToolKind::Change, false, [] {
    return ui::fill_placeholders(texts().assistant_match_loudness, {{"target", "−16 LUFS"}});
  }));
  sheet.cells.push_back(question("an export", ToolKind::Export, false, [] {
    return ui::fill_placeholders(texts().assistant_export, {{"format", "FLAC"}});
  }));
  return {sheet};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "ai_connect", .sheets = approval_sheets});

}  // namespace
}  // namespace ui::gallery
