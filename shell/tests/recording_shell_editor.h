#pragma once

// A shell editor that notes each call as a line of text and counts opened documents as a test
// sets them; `gone` answers as without an editor.

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_editor.h"

namespace shell::testing {

class RecordingShellEditor final : public ShellEditor {
 public:
  std::vector<std::string> calls;
  std::uint64_t opened = 0;
  bool gone = false;

  std::optional<std::uint64_t> opened_count(ui::App&) override {
    if (gone) return std::nullopt;
    return opened;
  }
  void open_paths(std::vector<std::filesystem::path> paths, ui::App&) override {
    for (const auto& path : paths) calls.push_back("open " + path.filename().string());
  }
  void new_empty_document(std::uint32_t sample_rate, bool stereo, ui::App&) override {
    calls.push_back(fmt::format("new empty {} Hz {}", sample_rate, stereo ? "stereo" : "mono"));
  }
  void new_podcast_session(ui::App&) override { calls.push_back("new podcast session"); }
  void start_task(std::uint8_t task, ui::App&) override { calls.push_back(fmt::format("task {}", task)); }
  void show_guide_step(learn::ShowMePrepare prepare, ui::components::tour::TourStep card, ui::App&) override {
    static constexpr std::array<std::string_view, 4> kPrepared{"", "fixes ", "markers ", "effects "};
    calls.push_back(fmt::format("{}tour {}: {} / {}", kPrepared.at(static_cast<std::size_t>(prepare)), card.target,
                                card.title, card.body));
  }
};

}  // namespace shell::testing
