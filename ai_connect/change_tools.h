#pragma once

// The five change tools and the export. None changes anything when called: each checks its
// arguments against the document in view, works out exactly what it would do
// and returns that as a request with the question to put to the user. A
// session's loudness match first measures the mix in the background.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "ai_connect/tool_editor.h"
#include "ai_connect/tool_reply.h"
#include "ai_connect/tools.h"
#include "audio/export/export_presets.h"
#include "base/json/value.h"
#include "dsp/rack/rack_item.h"
#include "session/effect.h"
#include "session/session.h"

namespace sound_app::ai {

struct ApprovalQuestion {
  std::string text;      // localised, placeholders filled
  std::string document;  // the name of the tab in view when the call ran
  bool undoable = false;
};

// The tab in view when the call ran: a change applies only to it, and only
// while its document is still the one the request was worked out on.
struct TabIdentity {
  std::uint32_t id = 0;
  std::uint64_t document_revision = 0;
};

struct SelectRequest {
  std::uint64_t start = 0;  // as given: start may lie after end
  std::uint64_t end = 0;
};

struct FileEffectRequest {
  dsp::RackItem item;
  std::string label;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

struct TrackEffectRequest {
  std::string label;
  std::uint64_t track = 0;
  session::Effect effect;
};

struct FileLoudnessRequest {
  dsp::RackItem item;  // match_loudness with the target's loudness and ceiling
};

struct SessionLoudnessRequest {
  double lufs = 0;
  double true_peak_db = 0;
  float gain_db = 0;  // the target less the measured loudness
};

struct CutRequest {
  std::string mode;
  std::string step_label;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

struct MarkerRequest {
  std::string name;
  std::uint64_t at = 0;
  std::uint64_t length = 0;
};

struct ExportRequest {
  audio::ExportPreset preset;
  std::optional<session::LoudnessTarget> loudness;  // none: not loudness-matched
};

using ChangeRequest = std::variant<SelectRequest, FileEffectRequest, TrackEffectRequest, FileLoudnessRequest,
                                   SessionLoudnessRequest, CutRequest, MarkerRequest, ExportRequest>;

struct ChangeAsk {
  ApprovalQuestion question;
  TabIdentity tab;
  ChangeRequest request;
};

// A session's loudness match: `measure` runs off the main thread on its own
// session copy; `ask` turns the measured loudness into the question.
struct MeasureThenAsk {
  std::move_only_function<std::expected<double, ai_connect::ToolError>()> measure;
  std::move_only_function<ChangeAsk(double measured_lufs)> ask;
};

using ChangeOutcome = std::variant<ChangeAsk, ai_connect::ToolError, MeasureThenAsk>;

// In this order: the editor window (`editor` null: "The app's window is not
// open."), the tool by its row's name (a name that is neither a change tool
// nor the export:
// `unknown_tool`), the arguments, the document and its kind, then the values.
ChangeOutcome plan_change_tool(const ToolSpec& tool, const base::json::Value& args, const ToolEditor* editor);

}  // namespace sound_app::ai
