#pragma once

// A content for the start screen whose lists a test sets, that notes the documents it is asked
// to open and the entries whose actions ran, the host that hands it out, and the application's
// nine tasks and three presets.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/app_host.h"
#include "shell/recent_documents.h"

namespace shell::testing {

class StartContent final : public AppContent {
 public:
  std::vector<HomeEntry> tasks;
  std::vector<HomeEntry> presets;
  std::vector<HomeEntry> template_list;
  std::vector<home::Sample> sample_list;
  std::vector<learn::Guide> guide_list;
  std::vector<HomeEntry> tools;
  std::vector<std::string> recent;
  std::shared_ptr<EditorStep> custom;
  bool welcome = true;
  ThumbnailReader reader;
  std::map<std::string, ThumbnailOverride> overrides;  // by path
  // What the screen asked to open, one list per request; and the ids of the actions that ran.
  mutable std::vector<std::vector<std::filesystem::path>> opened;
  mutable std::vector<std::string> ran;

  std::uint16_t content_revision() const override { return 0; }
  ui::Rgba brand_color() const override { return {0.133F, 0.647F, 0.353F, 1}; }
  std::string_view craft_name() const override { return "audio editing"; }
  std::vector<HomeEntry> built_in_entries() const override { return tasks; }
  std::vector<HomeEntry> new_document_presets() const override { return presets; }
  std::shared_ptr<EditorStep> new_callbacks() const override { return custom; }
  std::string_view custom_format_label() const override { return {}; }
  std::vector<HomeEntry> templates() const override { return template_list; }
  std::vector<home::Sample> samples() const override { return sample_list; }
  std::vector<learn::Guide> guides() const override { return guide_list; }
  std::optional<ui::AnyElement> guide_extra_element(std::string_view, ui::ViewContext&) const override {
    return std::nullopt;
  }
  std::vector<std::string_view> openable_extensions() const override { return {"wav"}; }
  std::vector<std::string> recent_documents(ui::App&) const override { return recent; }
  // Notes the id of the entry whose step it was asked to run; runs nothing.
  bool with_editor(ui::App&, const EditorStep& step) const override {
    for (const auto& [known, id] : steps) {
      if (known.get() == &step) ran.push_back(id);
    }
    return true;
  }
  void open_paths(std::vector<std::filesystem::path> paths, ui::App&) const override { opened.push_back(std::move(paths)); }
  ThumbnailReader thumbnail_reader() const override { return reader; }
  std::optional<ThumbnailOverride> thumbnail_override(const std::filesystem::path& path) const override {
    const auto found = overrides.find(path.string());
    if (found == overrides.end()) return std::nullopt;
    return found->second;
  }
  // Names ending in ".wav" alone, so that a test can tell this rule from the application's.
  bool can_open_path(const std::filesystem::path& path) const override { return path.extension() == ".wav"; }
  bool reduce_motion_applies() const override { return welcome; }
  std::optional<std::string> start_subtitle() const override { return std::nullopt; }
  bool shows_start_extras() const override { return false; }
  std::vector<HomeEntry> start_notices() const override { return tools; }
  std::string_view app_icon() const override { return "icons/audio-waveform.svg"; }
  // As the application does: through the current editor's list.
  void forget_recent(const std::filesystem::path& path, ui::App& app) const override { forget_recent_file(app, path); }

  // An entry whose action notes its id in `ran`.
  HomeEntry entry(std::string id, std::string title, std::string subtitle = {}, std::string keywords = {},
                  std::string icon = "icons/mic.svg") {
    auto step = std::make_shared<const EditorStep>([](sound_app::editor::Editor&, sound_app::editor::EditorContext&) {});
    steps.emplace_back(step, id);
    return {std::move(id), std::move(title), std::move(subtitle), std::move(keywords), std::move(icon), step};
  }

 private:
  std::vector<std::pair<std::shared_ptr<const EditorStep>, std::string>> steps;
};

class StartHost final : public AppHost {
 public:
  StartContent content;
  int cleared = 0;

  void handle_quit_request(ui::App&) override {}
  bool with_current_editor(ui::App&, const EditorStep&) override { return false; }
  bool uses_documents() const override { return true; }
  bool has_recent_documents(ui::App&) override { return !content.recent.empty(); }
  void clear_recent_documents(ui::App&) override {
    content.recent.clear();
    ++cleared;
  }
  std::vector<AppSettingsPage> settings_pages() const override { return {}; }
  std::string_view text(std::size_t) const override { return {}; }
  const AppContent& home_content() const override { return content; }
  std::vector<ui::AnyElement> settings_rows(std::string_view, ui::ViewContext&) override { return {}; }
};

// A sample without a picture whose file, Song.mp3, holds no bytes.
inline home::Sample sample(std::string id, std::string title, std::string summary = {}) {
  return home::Sample::make(id, std::move(title), std::move(summary), {}, "Song.mp3", {}, {});
}

// Nine tasks in the application's order, each noting its id.
inline std::vector<HomeEntry> nine_tasks(StartContent& content) {
  return {content.entry("clean-podcast", "Clean up a podcast", "Hum, clicks and noise out, a clear voice at podcast loudness.",
                        "repair restore enhance essential sound", "icons/brush-cleaning.svg"),
          content.entry("voiceover", "Record a voiceover", "Straight from the microphone, trimmed and ready to send.",
                        "record microphone narration", "icons/mic.svg"),
          content.entry("interview", "Cut an interview", "Mark the good parts and take out the rest.",
                        "edit cut trim markers", "icons/scissors.svg"),
          content.entry("ringtone", "Make a ringtone", "Pick the best 30 seconds of a song and fade them out.",
                        "crop fade mp3 m4r", "icons/bell.svg"),
          content.entry("noise", "Remove background noise", "Teach the app what the noise sounds like and take it away.",
                        "noise reduction denoise hiss", "icons/wind.svg"),
          content.entry("loudness", "Match loudness for streaming", "Measure, then bring it to -14 LUFS with safe peaks.",
                        "lufs normalize spotify youtube", "icons/gauge.svg"),
          content.entry("music-under-speech", "Mix music under speech",
                        "Music that gets quieter on its own whenever someone talks.", "ducking multitrack mix",
                        "icons/music.svg"),
          content.entry("batch", "Process many files", "The same effects and loudness on a whole folder.",
                        "batch convert many files", "icons/layers.svg"),
          content.entry("tone", "Make a test tone", "Tones, noise, silence or phone dial tones.", "generate sine noise dtmf",
                        "icons/audio-waveform.svg")};
}

// The three presets in the application's order.
inline std::vector<HomeEntry> three_presets(StartContent& content) {
  return {content.entry("voice", "Voice recording", "Mono, 48 kHz", "mono speech", "icons/mic.svg"),
          content.entry("music", "Music", "Stereo, 44.1 kHz", "stereo song", "icons/music.svg"),
          content.entry("session", "Multitrack session", "Several tracks, mixed", "multitrack mix", "icons/audio-lines.svg")};
}

}  // namespace shell::testing
