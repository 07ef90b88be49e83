#pragma once

// What the sheets hand on when they are confirmed, and the narrow interface of the editor that
// does that work.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/export_format.h"
#include "audio/picture.h"
#include "document/document_value.h"
#include "dsp/rack/favourites.h"
#include "dsp/rack/rack_effect_id.h"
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

// What the name sheet names; the values are those the editor's callers pass.
enum class NameKind : std::uint64_t { Track = 0, Marker = 1, Favourite = 2 };

// The generate sheet's values: the digits as typed, the chosen kind, wave and noise colour, and
// the three slider values (Hz, dB, s).
struct GenerateRequest {
  std::string digits;
  std::uint64_t kind = 0;
  std::uint64_t wave = 0;
  std::uint64_t colour = 0;
  float frequency = 0;
  float level = 0;
  float seconds = 0;
  friend bool operator==(const GenerateRequest&, const GenerateRequest&) = default;
};

// A rack item as the effect sheet took it: its place in the active tab's rack and what it held.
struct RackOrigin {
  std::size_t index = 0;
  dsp::RackItem item;
  friend bool operator==(const RackOrigin&, const RackOrigin&) = default;
};

// A live change of a track's insert: the insert at `insert_index`, while it still holds `kind`,
// takes `effect`, which `values` describe.
struct InsertChange {
  std::uint64_t track_id = 0;
  std::size_t insert_index = 0;
  session::Effect effect;
  std::vector<float> values;
  dsp::RackEffectId kind = dsp::RackEffectId::NoiseReduction;
};

// The editor does the work, inside an update of the sheet's window.
class SheetStarter {
 public:
  virtual ~SheetStarter() = default;
  virtual void start_export(ExportRequest request, ui::Window& window, ui::App& app) = 0;
  virtual void start_batch(BatchRequest request, ui::Window& window, ui::App& app) = 0;
  // Remembers the rate and layout for the next new file and opens an empty one in a new tab.
  virtual void create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window& window, ui::App& app) = 0;
  // The podcast template, or a plain session of `tracks` tracks, in a new tab.
  virtual void create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, ui::Window& window,
                                  ui::App& app) = 0;
  // Converts the active file in the background, as one undo step once the job ends.
  virtual void convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window& window,
                                ui::App& app) = 0;
  // `target`: a track's id or a marker's index; not read for a favourite.
  virtual void apply_name(NameKind kind, std::uint64_t target, std::string name, ui::Window& window,
                          ui::App& app) = 0;
  virtual void insert_generated(GenerateRequest request, ui::Window& window, ui::App& app) = 0;
  virtual void apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, ui::Window& window,
                               ui::App& app) = 0;
  // The marker list of the active document as it is now; empty without one.
  virtual std::vector<session::Marker> active_markers(ui::App& app) = 0;
  // The editor's favourites as they are now, built-in presets first.
  virtual std::vector<dsp::Favourite> favourites(ui::App& app) = 0;

  // The effect sheet's calls while it stays open, inside the click's update. `stop`: the
  // Preview button read "Stop preview".
  virtual void toggle_effect_preview(dsp::RackItem item, bool stop, ui::App& app) = 0;
  // Whether a preview of the active file plays now.
  virtual bool file_previewing(ui::App& app) = 0;
  // Replaces the rack item the sheet came from while it is unchanged, else appends.
  virtual void put_rack_item(dsp::RackItem item, std::optional<RackOrigin> origin, ui::App& app) = 0;
  virtual void update_track_insert(InsertChange change, ui::App& app) = 0;
  // After the sheet closed.
  virtual void apply_effect_item(dsp::RackItem item, ui::Window& window, ui::App& app) = 0;
  // Removes the insert while it still holds `kind`.
  virtual void remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind,
                                   ui::Window& window, ui::App& app) = 0;
  virtual void apply_file_info(document::TagSet info, ui::Window& window, ui::App& app) = 0;
};

}  // namespace sound_app::editor::sheets
