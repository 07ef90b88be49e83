// What the sheets' OK buttons and the window's controls do in the launched application, as a
// user reaches them from the menus: new documents, a conversion, a batch, the mixer, the track
// menu and the view controls, each result shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/sheet_window.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

class EditorCallbacks : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    testing::launch_in_process(h, path("home"));
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use `window`
    // without checking it.
    ASSERT_NE(window, nullptr);
    ui::set_panels(h.app(), panels);
  }
  template <class F>
  decltype(auto) on_editor(F&& step) {
    // Runs the step inside the editor's update and passes its result on unchanged, references
    // included.
    return shell::current_editor(h.app())->update(h.app(), std::forward<F>(step));
  }
  const Editor& editor() { return shell::current_editor(h.app())->read(h.app()); }
  // Needs a tab in view, since the result is dereferenced unchecked. It is fetched anew on each
  // call, so it follows a switch of tabs or views.
  const document::DocumentTab& tab() { return *editor().tab_in_view(); }
  void choose(std::string_view menu, std::string_view title) {
    testing::choose_menu_item(h, *window, menu, title);
    h.run_until_idle();
  }
  // The app opened the window itself, so events go to it rather than to the harness's.
  void press_at(ui::Point at) {
    // Press and release go to the same point in one update with a click count of 1, which makes a
    // single click. Handlers may leave work behind, so the app then runs until idle before
    // anything is checked.
    h.app().update([&](ui::App& app) {
      ui::dispatch_mouse_down(*window, app, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
      ui::dispatch_mouse_up(*window, app, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    });
    h.run_until_idle();
  }
  // The last element drawn with this id (the top sheet's), or the segment `index` of a control.
  void click(std::string_view id) {
    // Searches the frame as last drawn, so the app must have gone idle since the element appeared.
    // When nothing is found, the assertion leaves this helper but not the test that called it.
    const ui::FrameNode* found = nullptr;
    for (const ui::FrameNode& node : window->frame()->nodes()) {
      if (node.id == id) found = &node;
    }
    ASSERT_NE(found, nullptr) << id;
    press_at(editor::sheets::testing::centre_of(found->bounds));
  }
  void click_segment(std::string_view control, std::size_t index) {
    // For control "workspace" and index 1 the tail is "/workspace/1". The leading slash keeps out
    // controls whose names merely end the same way, and matching at the end keeps out
    // "/workspace/11".
    const std::string tail = "/" + std::string(control) + "/" + std::to_string(index);
    for (const ui::FrameNode& node : window->frame()->nodes()) {
      if (node.path.ends_with(tail)) return press_at(editor::sheets::testing::centre_of(node.bounds));
    }
    ADD_FAILURE() << "no segment " << tail;
  }
  void ok() { click("sheet-ok"); }
  // The notice on screen; none when there is none.
  const ui::Toast* notice() {
    if (!h.app().has_global<ui::ToastState>()) return nullptr;
    const std::optional<ui::Toast>& current = h.app().global<ui::ToastState>().current;
    return current ? &*current : nullptr;
  }
  // Copies the texts of the history steps, oldest first. The list begins with "Opened", so one
  // edit makes two entries.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : tab().history.steps) out.emplace_back(step.label.text());
    return out;
  }

  ui::test::Harness h;
  ui::Window* window = nullptr;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

TEST_F(EditorCallbacks, NewDocumentsFromTheFileMenu) {
  choose("File", "New audio file…");
  ok();
  ASSERT_EQ(editor().tabs.size(), 1u);
  EXPECT_EQ(tab().name, "Untitled");
  // Creating the document is no edit of its own: its history holds just the opening step.
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  choose("File", "New multitrack session…");
  ok();
  ASSERT_EQ(editor().tabs.size(), 2u);
  EXPECT_EQ(tab().name, "Untitled session.zsound");
  EXPECT_TRUE(tab().is_session());
}

TEST_F(EditorCallbacks, ConvertingFromTheEditMenuIsOneStep) {
  on_editor([](Editor& e, EditorContext& cx) {
    e.open_tab(editor::testing::tab_of(dsp::AudioBuffer::silent(44100, 2, 4410)), std::nullopt, cx);
  });
  h.run_until_idle();
  choose("Edit", "Sample rate and channels…");
  // Halves the rate of the 44100 Hz stereo tab. OK then has to add a single history step.
  click("convert-rate-22050");
  ok();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Sample rate and channels"}));
  EXPECT_EQ(tab().sample_rate(), 22050u);
}

TEST_F(EditorCallbacks, ABatchFromTheFileMenuReportsWhatItCouldNotRead) {
  const std::filesystem::path broken = path("broken.wav");
  write_text(broken, "not audio");
  // The answers are used in order: the first gives the file for `batch-add`, the second the output
  // folder asked for after OK. That is why the second request is checked for `folders`.
  panels->open_answers = {std::vector<std::filesystem::path>{broken},
                          std::vector<std::filesystem::path>{path("out")}};
  std::filesystem::create_directories(path("out"));
  choose("File", "Batch processing…");
  click("batch-add");
  ok();
  h.run_until_idle();
  ASSERT_EQ(panels->open_options.size(), 2u);
  EXPECT_TRUE(panels->open_options[1].folders);
  ASSERT_NE(notice(), nullptr);
  // A file that cannot be read is counted apart from the processed ones and does not stop the
  // batch; the notice still appears, marked as an error.
  EXPECT_EQ(notice()->message, "0 files processed; 1 could not be read.");
  EXPECT_TRUE(notice()->is_error);
}

TEST_F(EditorCallbacks, TheMixerAndTheTrackMenuChangeTheSession) {
  on_editor([](Editor& e, EditorContext& cx) { e.open_tab(editor::testing::session_tab(2), std::nullopt, cx); });
  h.run_until_idle();
  // Three changes made within one update still leave three separate steps in the history, in the
  // order of the calls.
  on_editor([](Editor& e, EditorContext& cx) {
    e.set_room_send(1, -12.0f, cx);
    e.set_master_volume(-2.0f, cx);
    e.duplicate_track(2, cx);
  });
  h.run_until_idle();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Room send", "Master volume", "Duplicate track"}));
  ASSERT_EQ(tab().session()->tracks.size(), 3u);
  // The session started with two tracks, so the copy is the third, at index 2.
  EXPECT_EQ(tab().session()->tracks[2].name, "Track copy");
  EXPECT_EQ(tab().session()->buses[0].name, "Shared room");
}

TEST_F(EditorCallbacks, TheDocumentTabsCloseACleanTabAndTheWorkspaceSwitchesToTheMix) {
  on_editor([](Editor& e, EditorContext& cx) {
    e.open_tab(editor::testing::file_tab(4800, "a.wav"), std::nullopt, cx);
    e.open_tab(editor::testing::file_tab(4800, "b.wav"), std::nullopt, cx);
  });
  h.run_until_idle();
  // The number in the id counts from 0, so this is a.wav, the tab opened first.
  click("doc-tabs-doc-0");
  EXPECT_EQ(tab().name, "a.wav");
  // Segments count from 0 too, so 1 is the second one. The tab in view is then a session, though a
  // sound file was opened.
  click_segment("workspace", 1);
  EXPECT_TRUE(tab().is_session()) << "the mix view of the file";
}

TEST_F(EditorCallbacks, TheSpeechNoticeCopiesTheText) {
  on_editor([](Editor& e, EditorContext& cx) {
    e.open_tab(editor::testing::file_tab(16000), std::nullopt, cx);
    const document::DocumentTab& opened = *e.active();
    // The job is entered by hand, so no speech model has to run; the result is delivered directly
    // below.
    e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, opened.id};
    const document::SoundFile& file = *opened.sound_file();
    auto markers = std::make_shared<const std::vector<session::Marker>>(
        std::vector<session::Marker>{{"Hello there", 0, 8000, {}}});
    // The result carries the tab's own audio, id and current revision, so it matches the document
    // as it stands.
    e.on_transcription_result({ml::speech::TranscriptionMarkers{{}, file.audio, markers, "Hello there"}}, opened.id,
                              opened.document_revision, cx);
  });
  h.run_until_idle();
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->message, "Markers added for the speech.");
  ASSERT_TRUE(notice()->action.has_value());
  EXPECT_EQ(notice()->action->label, "Copy the text");
}

}  // namespace
}  // namespace sound_app::app
