#pragma once

// A `SheetStarter` that records what the sheets hand on, each call as one line, with the number of
// sheets open in the window when it ran.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "editor/sheets/sheet_requests.h"
#include "ui/kit/layers.h"

namespace sound_app::editor::sheets::testing {

class RecordingStarter final : public SheetStarter {
 public:
  void start_export(ExportRequest request, ui::Window& window, ui::App&) override {
    EXPECT_EQ(request.window.id, window.id());
    record("start_export", window);
    exports.push_back(std::move(request));
  }
  void start_batch(BatchRequest request, ui::Window& window, ui::App&) override {
    EXPECT_EQ(request.window.id, window.id());
    record("start_batch", window);
    batches.push_back(std::move(request));
  }
  void create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window& window, ui::App&) override {
    record(fmt::format("create_new_file({}, {})", sample_rate, stereo), window);
  }
  void create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, ui::Window& window,
                          ui::App&) override {
    record(fmt::format("create_new_session({}, {}, {})", tracks, sample_rate, podcast), window);
  }
  void convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window& window, ui::App&) override {
    record(fmt::format("convert_document({}, {})", channels, sample_rate), window);
  }
  void finish_conversion(ConversionResult result, ui::Window& window, ui::App&) override {
    record(fmt::format("finish_conversion({})", result.tab_id), window);
  }
  void apply_name(NameKind kind, std::uint64_t target, std::string name, ui::Window& window, ui::App&) override {
    record(fmt::format("apply_name({}, {}, {})", static_cast<int>(kind), target, name), window);
  }
  void insert_generated(GenerateRequest request, ui::Window& window, ui::App&) override {
    record(fmt::format("insert_generated({}, {}, {}, {}, {}, {}, {})", request.digits, request.kind, request.wave,
                       request.colour, request.frequency, request.level, request.seconds),
           window);
  }
  void apply_clip_time(std::uint64_t clip_id, double stretch, double pitch, ui::Window& window, ui::App&) override {
    record(fmt::format("apply_clip_time({}, {}, {})", clip_id, stretch, pitch), window);
  }
  std::vector<session::Marker> active_markers(ui::App&) override { return markers; }

  std::vector<std::string> calls;
  // The window's open sheets as each call ran.
  std::vector<std::size_t> depths;
  std::vector<ExportRequest> exports;
  std::vector<BatchRequest> batches;
  std::vector<session::Marker> markers;

 private:
  void record(std::string call, ui::Window& window) {
    calls.push_back(std::move(call));
    depths.push_back(ui::kit::open_sheet_count(window));
  }
};

}  // namespace sound_app::editor::sheets::testing
