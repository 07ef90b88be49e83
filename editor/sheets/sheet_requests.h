#pragma once

// What the export and batch sheets hand on when they are confirmed, and the narrow interface of
// the editor that starts that work.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/export_format.h"
#include "audio/picture.h"
#include "dsp/rack/rack_item.h"
#include "session/session.h"
#include "ui/app.h"

namespace sound_app::editor::sheets {

// The export sheet's choices besides the format and the tags.
struct ExportChoices {
  std::optional<session::LoudnessTarget> loudness_target;
  bool stems = false;
  bool marker_list = false;
  bool chapters = false;
  friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};

// The document's texts that an export writes as tags.
struct ExportTags {
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  friend bool operator==(const ExportTags&, const ExportTags&) = default;
};

struct ExportRequest {
  audio::ExportFormat format;
  std::string preset_id;
  ExportTags tags;
  std::optional<audio::Picture> picture;
  ExportChoices choices;
  ui::WindowHandle window;
};

// The batch sheet's loudness choice, in the order of the loudness targets after "none".
enum class BatchLoudness : std::uint8_t { None, Streaming, Podcast, Broadcast, BroadcastUs, Audiobook };

struct LoudnessRequest {
  bool match = false;
  double target_lufs = 0.0;
  double true_peak_ceiling_db = 0.0;
  friend bool operator==(const LoudnessRequest&, const LoudnessRequest&) = default;
};

// None: no matching and both numbers 0; a target: its loudness and peak ceiling.
LoudnessRequest loudness_request(BatchLoudness choice);

struct BatchRequest {
  LoudnessRequest loudness;
  std::vector<std::string> files;
  std::vector<dsp::RackItem> steps;
  // The output folder: empty, chosen when the batch starts.
  std::string folder;
  std::string name_template;
  audio::ExportFormat format;
  ui::WindowHandle window;
};

// The editor starts the work, inside an update of the sheet's window.
class SheetStarter {
 public:
  virtual ~SheetStarter() = default;
  virtual void start_export(ExportRequest request, ui::Window& window, ui::App& app) = 0;
  virtual void start_batch(BatchRequest request, ui::Window& window, ui::App& app) = 0;
};

}  // namespace sound_app::editor::sheets
