/*
 * Connects the sheets' narrow interface to the real editor, so that a sheet needs to know only
 * SheetStarter. The object holds nothing but a weak handle, and each call looks the editor up
 * afresh, so it may outlive the editor without keeping it alive.
 */
#pragma once

// The editor behind its sheets: each call the sheets make runs the editor's operation of the
// same name inside an update of the editor, and nothing once the editor has gone.

#include <optional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"

namespace sound_app::editor {

// The sheets' close_and_finish takes this object as a weak pointer, so someone else has to own it
// through a shared_ptr for as long as confirms should work.
class SheetStarterOfEditor final : public sheets::SheetStarter {
 public:
  explicit SheetStarterOfEditor(ui::WeakEntity<Editor> editor) : editor_(std::move(editor)) {}

  void start_export(sheets::ExportRequest request, ui::Window& window, ui::App& app) override;
  void start_batch(sheets::BatchRequest request, ui::Window& window, ui::App& app) override;
  void create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window& window, ui::App& app) override;
  void create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, ui::Window& window,
                          ui::App& app) override;
  void convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window& window, ui::App& app) override;
  void apply_name(sheets::NameKind kind, std::uint64_t target, std::string name, ui::Window& window,
                  ui::App& app) override;
  void insert_generated(sheets::GenerateRequest request, ui::Window& window, ui::App& app) override;
  void apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, ui::Window& window,
                       ui::App& app) override;
  std::vector<session::Marker> active_markers(ui::App& app) override;
  std::vector<dsp::Favourite> favourites(ui::App& app) override;
  void toggle_effect_preview(dsp::RackItem item, bool stop, ui::App& app) override;
  bool file_previewing(ui::App& app) override;
  void put_rack_item(dsp::RackItem item, std::optional<sheets::RackOrigin> origin, ui::App& app) override;
  void update_track_insert(sheets::InsertChange change, ui::App& app) override;
  void apply_effect_item(dsp::RackItem item, ui::Window& window, ui::App& app) override;
  void remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind, ui::Window& window,
                           ui::App& app) override;
  void apply_file_info(document::TagSet info, ui::Window& window, ui::App& app) override;

 private:
  // The one way in for calls that change the editor. The result of the listener is dropped, so a
  // caller never learns whether the body ran; a call that needs an answer has to read through
  // editor_ itself.
  template <typename Body>
  void run(ui::App& app, Body&& body) {
    (void)Editor::listener(editor_, app, std::forward<Body>(body));
  }

  // Weak on purpose of lifetime: a strong handle here would keep a closed editor alive for as long
  // as this object exists.
  ui::WeakEntity<Editor> editor_;
};

}  // namespace sound_app::editor
