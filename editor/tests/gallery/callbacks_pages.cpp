// The notices that the window's callbacks end in, each made by the real callback on a real
// editor and shown over its window: Fix my recording's figures, a busy tab, imported and
// unreadable marker lists and a refused sound, under <build>/gallery/editor-callbacks-a/.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/actions/signal_generator.h"
#include "editor/tests/editor_doubles.h"
#include "widgets/testing/gallery.h"
#include "widgets/toast.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
namespace document = sound_app::document;
namespace dsp = sound_app::dsp;
namespace sheets = sound_app::editor::sheets;
namespace testing = sound_app::editor::testing;

constexpr Size kSize{760, 420};

struct CellState {
  EditorDoubles doubles;
  base::testing::TempFolder folder;
};

using Act = std::function<void(CellState&, Editor&, EditorContext&)>;

// Pink noise with a 60 Hz hum, four seconds of it.
document::DocumentTab hummed_take() {
  sheets::GenerateRequest pink;
  pink.kind = 1;
  pink.colour = 1;
  pink.level = -20.0f;
  pink.seconds = 4.0f;
  dsp::AudioBuffer audio = *sound_app::editor::generate_signal(pink, 48000, 1);
  for (std::size_t k = 0; k < audio.frames(); ++k) {
    audio.channels[0][k] += 0.1f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 60.0 * k / 48000.0));
  }
  return testing::tab_of(std::move(audio), {}, "Interview.wav");
}

// The editor runs `act` on the take, and the first notice it gave shows over its window.
Cell notice_cell(std::string caption, Act act) {
  return {std::move(caption), kSize, nullptr, nullptr,
          [state = std::make_shared<CellState>(), act = std::move(act)](test::WidgetHarness& h, Size size) {
            Entity<Editor> editor = state->doubles.open_editor(h, {.size = size});
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
              e.show_panels = false;
              e.open_tab(hummed_take(), std::nullopt, cx);
            });
            h.run_until_idle();
            editor.update(h.app(), [&](Editor& e, EditorContext& cx) { act(*state, e, cx); });
            h.run_until_idle();
            const auto& shown = state->doubles.notices.shown;
            if (shown.empty()) return;
            h.app().update([&](App& app) {
              show_toast({.message = shown.front().message, .action = std::nullopt, .is_error = shown.front().error}, app);
            });
            // The notice's entrance starts with the frame that first draws it: one step to that
            // frame, one past its end.
            h.advance(std::chrono::milliseconds(200));
            h.advance(std::chrono::milliseconds(200));
          }};
}

void import_list(CellState& state, const std::string& text, Editor& e, EditorContext& cx) {
  const std::filesystem::path list = state.folder.path() / "markers.txt";
  std::ofstream(list) << text;
  e.import_marker_list(list, cx);
}

std::vector<Sheet> callback_sheets() {
  return {{"callback-notices",
           {notice_cell("fixed", [](CellState&, Editor& e, EditorContext& cx) { e.fix_recording(cx); }),
            notice_cell("busy",
                        [](CellState&, Editor& e, EditorContext& cx) {
                          e.fix_recording(cx);
                          e.fix_recording(cx);
                        }),
            notice_cell("markers added",
                        [](CellState& s, Editor& e, EditorContext& cx) { import_list(s, "Intro\t0:01\nEnd\t0:03\n", e, cx); }),
            notice_cell("markers unreadable",
                        [](CellState& s, Editor& e, EditorContext& cx) { import_list(s, "Intro\n", e, cx); }),
            notice_cell("duration refused", [](CellState&, Editor& e, EditorContext& cx) {
              sheets::GenerateRequest tone;
              tone.seconds = -1.0f;
              e.insert_generated(tone, cx);
            })}}};
}

[[maybe_unused]] const bool registered =
    register_pages({.folder = "editor-callbacks-a", .rank = 30, .sheets = callback_sheets});

}  // namespace
}  // namespace ui::gallery
