/*
 * Takes the place of the code that carries out what a sheet asks for, so a sheet can be tested by
 * the calls it makes. Calls that come with a window go through `record`; the others write their
 * line and a depth of 0 themselves. `calls` and `depths` therefore grow together, and the same
 * index in both describes one call. Requests too large for a line are also kept whole in their own
 * lists. The questions a sheet asks are answered from public fields that the test can fill
 * beforehand.
 */
#pragma once

// A `SheetStarter` that records what the sheets hand on, each call as one line, with the number of
// sheets open in the window when it ran.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "editor/sheets/sheet_requests.h"
#include "ui/kit/layers.h"

namespace sound_app::editor::sheets::testing {

class RecordingStarter final : public SheetStarter {
 public:
  void start_export(ExportRequest request, ui::Window& window, ui::App&) override {
    // The request carries a window of its own, which must be the one the sheet was shown in. A
    // mismatch fails the test but still records the call.
    EXPECT_EQ(request.window.id, window.id());
    record("start_export", window);
    // The line in `calls` has only the name, so the request's contents are checked here.
    exports.push_back(std::move(request));
  }
  void start_batch(BatchRequest request, ui::Window& window, ui::App&) override {
    EXPECT_EQ(request.window.id, window.id());
    record("start_batch", window);
    batches.push_back(std::move(request));
  }
  void create_new_file(std::uint32_t sample_rate, bool stereo, ui::Window& window, ui::App&) override {
    // Flags are written as words, for example "create_new_file(48000, true)".
    record(fmt::format("create_new_file({}, {})", sample_rate, stereo), window);
  }
  void create_new_session(std::uint64_t tracks, std::uint32_t sample_rate, bool podcast, ui::Window& window,
                          ui::App&) override {
    record(fmt::format("create_new_session({}, {}, {})", tracks, sample_rate, podcast), window);
  }
  void convert_document(std::uint64_t channels, std::uint32_t sample_rate, ui::Window& window, ui::App&) override {
    record(fmt::format("convert_document({}, {})", channels, sample_rate), window);
  }
  void apply_name(NameKind kind, std::uint64_t target, std::string name, ui::Window& window, ui::App&) override {
    // The kind is written as its number, so an expected line has to use the enum's value.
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
  // Hands out a copy, so a sheet that edits its markers leaves the test's list as it was.
  std::vector<session::Marker> active_markers(ui::App&) override { return markers; }
  std::vector<dsp::Favourite> favourites(ui::App&) override { return favourite_list; }
  void toggle_effect_preview(dsp::RackItem item, bool stop, ui::App&) override {
    calls.push_back(fmt::format("toggle_effect_preview({}, {})", item_text(item), stop));
    // There is no window here to count sheets in. The 0 keeps the two lists in step and does not
    // mean that no sheet was open.
    depths.push_back(0);
    // Starting a preview makes `file_previewing` answer true and stopping makes it false, so a
    // sheet that asks again sees the effect of its own call.
    previewing = !stop;
  }
  bool file_previewing(ui::App&) override { return previewing; }
  void put_rack_item(dsp::RackItem item, std::optional<RackOrigin> origin, ui::App&) override {
    // The second part is the index of the entry the item came from, or "none" when no origin is
    // given.
    calls.push_back(fmt::format("put_rack_item({}, {})", item_text(item),
                                origin ? fmt::format("{}", origin->index) : std::string("none")));
    depths.push_back(0);
  }
  void update_track_insert(InsertChange change, ui::App&) override {
    // The line must be written before the change is moved into `inserts` below; afterwards its
    // values could be gone.
    calls.push_back(fmt::format("update_track_insert({}, {}, {})", change.track_id, change.insert_index,
                                fmt::join(change.values, " ")));
    depths.push_back(0);
    inserts.push_back(std::move(change));
  }
  void apply_effect_item(dsp::RackItem item, ui::Window& window, ui::App&) override {
    record(fmt::format("apply_effect_item({})", item_text(item)), window);
  }
  void remove_track_insert(std::uint64_t track_id, std::size_t index, dsp::RackEffectId kind, ui::Window& window,
                           ui::App&) override {
    record(fmt::format("remove_track_insert({}, {}, {})", track_id, index, dsp::rack_effect_text(kind)), window);
  }
  void apply_file_info(document::TagSet info, ui::Window& window, ui::App&) override {
    // The bars keep empty fields visible: a title "Song" alone gives "Song||||0". The picture
    // appears only by its size, and 0 stands for none.
    record(fmt::format("apply_file_info({}|{}|{}|{}|{})", info.title, info.artist, info.album, info.comment,
                       info.picture ? info.picture->view().size() : 0),
           window);
  }

  std::vector<std::string> calls;
  // The window's open sheets as each call ran.
  std::vector<std::size_t> depths;
  std::vector<ExportRequest> exports;
  std::vector<BatchRequest> batches;
  std::vector<session::Marker> markers;
  std::vector<dsp::Favourite> favourite_list;
  std::vector<InsertChange> inserts;
  // What file_previewing answers: set by a preview started here, or by the test.
  bool previewing = false;

 private:
  // One form for all calls that carry an item: text, values, switch. An echo with the values 1.5
  // and 0.25 that is on reads "echo [1.5 0.25] true".
  static std::string item_text(const dsp::RackItem& item) {
    return fmt::format("{} [{}] {}", dsp::rack_effect_text(item.fx), fmt::join(item.values, " "), item.on);
  }
  void record(std::string call, ui::Window& window) {
    calls.push_back(std::move(call));
    // Counted while the call runs, which lets a test tell whether a sheet closed before it handed
    // its request on or only afterwards.
    depths.push_back(ui::kit::open_sheet_count(window));
  }
};

}  // namespace sound_app::editor::sheets::testing
