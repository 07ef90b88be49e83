/*
 * Puts both sides the shell talks to into one object: the host's answers about the application and
 * the content of the home screen, which `home_content` reaches by returning the object itself. The
 * entry, preset and template lists are built afresh on each call and share the one stored request
 * runner, so its choice at construction decides where all three send their requests. Documents and
 * editors are looked up through the `ui::App` passed in.
 */
#pragma once

// Orvandel's implementation of the shell's host and content interfaces. Every answer is a
// constant or is read from the current editor when asked; the settings' device rows list the
// audio devices it holds.

#include <memory>
#include <utility>

#include "app/lazy_audio_devices.h"
#include "app/start_entries.h"
#include "shell/app_host.h"

namespace sound_app::app {

class OrvandelHost final : public shell::AppHost, public shell::AppContent {
 public:
  OrvandelHost() = default;
  // The start screen's entries hand their requests to `start_requests` instead of the editor.
  explicit OrvandelHost(StartRequestRunner start_requests) : start_requests_(std::move(start_requests)) {}

  // AppHost.
  void handle_quit_request(ui::App& app) override;
  bool with_current_editor(ui::App& app, const shell::EditorStep& step) override;
  bool uses_documents() const override { return true; }
  bool has_recent_documents(ui::App& app) override;
  void clear_recent_documents(ui::App& app) override;
  std::vector<shell::AppSettingsPage> settings_pages() const override;
  std::string_view text(std::size_t index) const override;
  // The reference points at the host, so it must not be kept longer than the host lives. It is
  // also const, which is why each AppContent override below has to be const.
  const shell::AppContent& home_content() const override { return *this; }
  std::vector<ui::AnyElement> settings_rows(std::string_view page, ui::ViewContext& cx) override;

  // AppContent.
  std::uint16_t content_revision() const override { return 103; }
  ui::Rgba brand_color() const override;
  std::string_view craft_name() const override;
  std::vector<shell::HomeEntry> built_in_entries() const override { return start_tasks(start_requests_); }
  std::vector<shell::HomeEntry> new_document_presets() const override {
    // The `app::` is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function.
    return app::new_document_presets(start_requests_);
  }
  std::shared_ptr<shell::EditorStep> new_callbacks() const override;
  std::string_view custom_format_label() const override;
  std::vector<shell::HomeEntry> templates() const override { return start_templates(start_requests_); }
  std::vector<shell::home::Sample> samples() const override { return shell::home::built_in_samples(); }
  std::vector<shell::learn::Guide> guides() const override { return shell::learn::built_in_guides(); }
  std::optional<ui::AnyElement> guide_extra_element(std::string_view, ui::ViewContext&) const override {
    return std::nullopt;
  }
  std::vector<std::string_view> openable_extensions() const override;
  std::vector<std::string> recent_documents(ui::App& app) const override;
  bool with_editor(ui::App& app, const shell::EditorStep& step) const override;
  void open_paths(std::vector<std::filesystem::path> paths, ui::App& app) const override;
  shell::ThumbnailReader thumbnail_reader() const override;
  std::optional<shell::ThumbnailOverride> thumbnail_override(const std::filesystem::path&) const override {
    return std::nullopt;
  }
  bool can_open_path(const std::filesystem::path& path) const override;
  bool reduce_motion_applies() const override { return true; }
  std::optional<std::string> start_subtitle() const override { return std::nullopt; }
  bool shows_start_extras() const override { return false; }
  std::vector<shell::HomeEntry> start_notices() const override { return {}; }
  // A literal lives as long as the program, so the returned view cannot dangle as one of a local
  // string would.
  std::string_view app_icon() const override { return "icons/audio-waveform.svg"; }
  void forget_recent(const std::filesystem::path& path, ui::App& app) const override;

 private:
  LazyAudioDevices audio_devices_;
  // Used by the default constructor; the other constructor replaces it.
  StartRequestRunner start_requests_ = run_start_request;
};

// The host as the shell's global holds it.
std::shared_ptr<OrvandelHost> make_orvandel_host();

}  // namespace sound_app::app
