/*
 * Stands in for the editor window by keeping its state in plain public members, which a test fills
 * before a call and reads afterwards. Reads come straight from those members, and requests are
 * appended to lists in the order they arrive. Nothing here runs a job or an export by itself.
 */
#pragma once

// The editor window as the tools see it, over real document tabs. What an
// approved change asks of it is recorded; processing jobs and exports wait
// until the test finishes them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ai_connect/tool_editor.h"

namespace sound_app::ai::testing {

struct FakeToolEditor final : ToolEditor {
  struct Notice {
    std::string text;
    bool error = false;
    bool operator==(const Notice&) const = default;
  };
  struct Job {
    std::uint32_t tab = 0;
    std::vector<dsp::RackStep> chain;
    document::ViewState view;
    std::string label;
    // The job owns its reply, so the caller hears nothing until the test takes the job from the
    // list and answers through it.
    ProcessingReply reply;
  };
  struct Export {
    audio::ExportPreset preset;
    std::optional<session::LoudnessTarget> loudness;
    PendingReply reply;
  };

  std::vector<document::DocumentTab> open;
  // An index into open, handed out unchecked; the test must keep it in range or leave it empty.
  std::optional<std::size_t> active;
  std::uint64_t playhead = 0;

  std::vector<std::pair<std::uint64_t, std::uint64_t>> selections;
  std::vector<std::uint32_t> changed_tabs;
  std::vector<Notice> notices;
  std::vector<Job> jobs;
  std::vector<Export> exports;

  std::span<const document::DocumentTab> tabs() const override { return open; }
  std::optional<std::size_t> active_index() const override { return active; }
  std::uint64_t play_position() const override { return playhead; }

  // The same vector that tabs() shows, so edits are visible there at once. Adding a tab to open
  // can move the storage and leave earlier spans dangling.
  std::span<document::DocumentTab> tabs_to_edit() override { return open; }
  // Only recorded: the tab's own selection stays as it was, unlike the play position, which the
  // next play_position() call returns.
  void set_selection(std::uint64_t start, std::uint64_t end) override { selections.emplace_back(start, end); }
  void set_play_position(std::uint64_t frame) override { playhead = frame; }
  void document_changed(std::uint32_t tab_id) override { changed_tabs.push_back(tab_id); }
  void show_notice(std::string text, bool error) override { notices.push_back({std::move(text), error}); }
  void start_processing_job(std::uint32_t tab_id, std::vector<dsp::RackStep> chain, document::ViewState view,
                            std::string label, ProcessingReply reply) override {
    jobs.push_back({tab_id, std::move(chain), std::move(view), std::move(label), std::move(reply)});
  }
  void start_export(audio::ExportPreset preset, std::optional<session::LoudnessTarget> loudness,
                    PendingReply reply) override {
    exports.push_back({preset, loudness, std::move(reply)});
  }
};

}  // namespace sound_app::ai::testing
