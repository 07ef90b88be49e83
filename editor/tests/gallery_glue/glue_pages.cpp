// The editor's questions as the platform shows them (the message box of the Qt panels, grabbed
// offscreen): closing an unsaved tab, saving over a compressed file, unsaved work found at start
// and a missing speech model; and the live input strip at four histories. Under
// <build>/gallery/editor-glue/.

#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/export_format.h"
#include "base/fill_placeholders.h"
#include "editor/tests/editor_doubles.h"
#include "editor/window/input_strip.h"
#include "editor/window/panel_colours.h"
#include "speech/model_texts.h"
#include "texts/lookup.h"
#include "ui/qt/qt_panels.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorDoubles;
namespace document = sound_app::document;
namespace editor = sound_app::editor;
namespace testing = sound_app::editor::testing;

constexpr Size kQuestion{560, 260};
constexpr Size kStrip{640, 96};

// What the question's operation asks on an editor of its own, recorded by the scripted panels.
using Ask = std::function<void(Editor&, EditorContext&)>;

// The message box the Qt panels open for `prompt`, as pixels; dismissed afterwards.
std::optional<Image> grab_message_box(Window& window, Prompt prompt) {
  // The real Qt panels are used here, not the scripted ones of the doubles, because only they open
  // a box that can be grabbed. The answer is ignored, as no button is pressed.
  qt::QtPanels panels;
  panels.prompt(window, std::move(prompt), [](std::optional<std::size_t>) {});
  QMessageBox* box = nullptr;
  // The prompt call does not hand back its box, so it is looked up among the application's
  // top-level widgets. Hidden boxes are passed over, and if several are visible the last one found
  // is taken.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible()) box = found;
  }
  if (!box) return std::nullopt;
  // Fits the box to its text and buttons before the grab, so the picture has the size of its
  // content.
  box->adjustSize();
  // On a little-endian machine this format lies in memory as blue, green, red, alpha, the byte
  // order the image constructor below takes.
  const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A box left open would still be visible when the next cell searches for its own.
  delete box;
  ui::PixelBytes pixels(static_cast<std::size_t>(shot.width()) * static_cast<std::size_t>(shot.height()) * 4);
  // Rows are copied one at a time, so nothing depends on how Qt spaces its scan lines. In a box
  // 400 pixels wide a row takes 1600 bytes, and row 3 starts at byte 4800.
  for (int row = 0; row < shot.height(); ++row) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(shot.width()) * 4,
                shot.constScanLine(row), static_cast<std::size_t>(shot.width()) * 4);
  }
  auto image = Image::from_premultiplied_bgra(static_cast<std::uint32_t>(shot.width()),
                                              static_cast<std::uint32_t>(shot.height()), std::move(pixels));
  if (!image) return std::nullopt;
  return std::move(*image);
}

// The question passes through two sets of panels: the scripted ones record what the editor asks,
// then the newest recorded prompt is opened again as a real message box, and its picture becomes
// the cell.
Cell question_cell(std::string caption, Ask ask) {
  return {std::move(caption), kQuestion, nullptr, nullptr, [ask = std::move(ask)](test::WidgetHarness& h, Size size) {
            auto doubles = std::make_shared<EditorDoubles>();
            Entity<Editor> made = doubles->open_editor(h, {.size = size});
            made.update(h.app(), [&](Editor& e, EditorContext& cx) { ask(e, cx); });
            // Work started by the question's operation gets to run before the recorded prompts are
            // read.
            h.run_until_idle();
            std::optional<Image> shot;
            // If nothing was asked, shot stays empty and the cell shows a bare stage.
            if (!doubles->panels->prompts.empty()) shot = grab_message_box(h.window(), doubles->panels->prompts.back());
            h.render(
                [shot, doubles](ViewContext& cx) {
                  Div page = stage(cx).items_center().justify_center();
                  if (shot) page = std::move(page).child(img(*shot).w(shot->width()).h(shot->height()));
                  return std::move(page).into_any_element();
                },
                size);
          }};
}

// The editor is new, so the tab just opened is at position 0, the one asked to close.
void ask_close(Editor& e, EditorContext& cx) {
  e.open_tab(testing::file_tab(4800, "Interview.wav", true), std::nullopt, cx);
  e.tabs.back().journal_current = false;
  e.request_close_tab(0, cx);
}

// The tab has a path, so saving has a file to write over, and its format is set to MP3 before the
// tab is moved into the editor. Saving then leads to the question about a compressed file.
void ask_lossy(Editor& e, EditorContext& cx) {
  document::DocumentTab tab = testing::file_tab(4800, "Episode 12.mp3", false, std::filesystem::path("/m/Episode 12.mp3"));
  tab.save_format = document::SaveFormat::audio(sound_app::audio::ExportFormat{sound_app::audio::ExportFormat::Mp3{192}});
  e.open_tab(std::move(tab), std::nullopt, cx);
  e.save(e.tabs.back().id, false, nullptr, cx);
}

// Only the document path and the name of each entry are filled in; two entries make the question
// speak of more than one piece of work.
void ask_recovery(Editor& e, EditorContext& cx) {
  std::vector<document::JournalEntry> entries(2);
  entries[0].document = "/kept/1.journal";
  entries[0].info.name = "Interview.wav";
  entries[1].document = "/kept/2.journal";
  entries[1].info.name = "Show.zsound";
  e.offer_recovery(std::move(entries), "Orvandel", nullptr, cx);
}

// The download question as the model manager words it, for the better speech model.
void ask_download(Editor& e, EditorContext& cx) {
  // The prompt is put together here from the shared texts and not by running a download, so it
  // must be kept in step with the way the model manager builds it.
  const auto& texts = l10n::texts<l10n::ModelTexts>();
  Prompt prompt;
  prompt.message = std::string(ml::model_download_question("speech-small"));
  prompt.detail = fill_placeholders(texts.model_download_detail, {{"size", ml::format_download_size(487'601'967)}});
  prompt.buttons = {{std::string(texts.model_button_download), PromptButton::Role::Confirm},
                    {std::string(texts.model_button_cancel), PromptButton::Role::Cancel}};
  // Goes through the app's panels, where question_cell later looks for it. The window is looked up
  // by the editor's own id because the prompt needs the window itself.
  panels(cx.app()).prompt(*cx.app().find_window(e.window.id), std::move(prompt), [](std::optional<std::size_t>) {});
}

// `count` levels of a take: speech-like swells between quiet gaps, now and then a loud burst
// that clips.
std::vector<float> take_levels(std::size_t count) {
  // A swell peaks about every 19 levels, at 0.402 or less. For 8 levels in every 97 the swell is
  // tripled and can pass full scale, where min cuts it: level 104 would be about 1.197 and becomes
  // 1. The first burst, levels 0 to 7, stays just under, at about 0.93.
  std::vector<float> levels(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float swell = std::pow(std::abs(std::sin(static_cast<float>(i) / 6.0f)), 3.0f);
    levels[i] = std::min(1.0f, 0.002f + 0.4f * swell * (i % 97 < 8 ? 3.0f : 1.0f));
  }
  return levels;
}

// The builder copies the levels into the paint callback each time it runs, so it can be run again
// for another picture. The first canvas callback is empty because nothing has to be prepared
// before painting.
Cell strip_cell(std::string caption, std::vector<float> levels) {
  return cell(std::move(caption), kStrip, [levels = std::move(levels)] {
    return div().size_full().p(8).child(
        canvas([](Bounds, ViewContext&) {},
               [levels](Bounds bounds, Painter& painter, ViewContext& cx) {
                 // Colours are read at paint time from the app, so they follow the appearance the
                 // cell is drawn in.
                 const editor::InputStripColours colours{editor::panel_colour(editor::kMeterBackground, cx.app()),
                                                         editor::panel_colour(editor::kSeparator, cx.app()),
                                                         editor::panel_colour(editor::kDanger, cx.app())};
                 editor::draw_input_strip(bounds, editor::newest_input_levels(levels), colours, painter);
               })
            .size_full());
  });
}

// Counts follow the captions at 25 levels a second: 1500 make a minute and 6000 four minutes. The
// strip is 624 pixels wide inside its padding, far fewer than 6000.
std::vector<Sheet> glue_sheets() {
  return {{"questions",
           {question_cell("close an unsaved tab", ask_close), question_cell("save over a compressed file", ask_lossy),
            question_cell("unsaved work found", ask_recovery), question_cell("missing speech model", ask_download)}},
          {"input-strip",
           {strip_cell("no input yet", {}), strip_cell("first second", take_levels(25)),
            strip_cell("a minute", take_levels(1500)), strip_cell("longer than the strip", take_levels(6000))}}};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "editor-glue", .sheets = glue_sheets});

}  // namespace
}  // namespace ui::gallery
