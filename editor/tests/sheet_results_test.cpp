// What the convert, export and batch sheets hand on: a conversion as one undo step, an export's
// choices as the export's request, and a batch into a folder the user picks with its
// notices.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/actions/export_request_of.h"
#include "editor/play/editor_play.h"
#include "editor/sheets/loudness_choices.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// std::get throws when the tab holds a session, so this is for tabs of sound files. The reference
// points into the tab's document, so the tests call it afresh after a step instead of keeping it.
const document::SoundFile& file_of(const document::DocumentTab& tab) {
  return std::get<document::SoundFile>(tab.document().body);
}

TEST(ExportRequestOf, TheChoicesGoOnUnchanged) {
  sheets::ExportRequest chosen{};
  chosen.format = audio::ExportFormat{audio::ExportFormat::Flac{24}};
  chosen.tags = {.title = "Morning", .artist = "Ana", .album = "Shows", .comment = "first take"};
  chosen.picture = audio::Picture{};
  // marker_list is false between two true flags, so a mix-up with either neighbour would show.
  chosen.choices = {.loudness_target = session::LoudnessTarget{-24.0, -2.0}, .stems = true, .marker_list = false,
                    .chapters = true};
  // The sheet's request nests tags and choices; the editor's has them as fields of its own, which
  // is why they are compared one at a time.
  const ExportRequest request = export_request_of(chosen);
  EXPECT_EQ(request.format, chosen.format);
  EXPECT_EQ(request.title, "Morning");
  EXPECT_EQ(request.artist, "Ana");
  EXPECT_EQ(request.album, "Shows");
  EXPECT_EQ(request.comment, "first take");
  EXPECT_TRUE(request.picture.has_value());
  EXPECT_EQ(request.loudness_target, (session::LoudnessTarget{-24.0, -2.0}));
  EXPECT_TRUE(request.stems);
  EXPECT_FALSE(request.marker_list);
  EXPECT_TRUE(request.chapters);
}

// The sheet's loudness byte as the export's target: the five targets, then none.
TEST(ExportRequestOf, TheLoudnessChoiceTable) {
  struct Row {
    std::uint8_t choice;
    std::optional<session::LoudnessTarget> target;
  };
  // The bytes 0 to 4 name targets. 5 is the first value past them and 255 the largest the byte
  // holds; both must give no target instead of reading beyond the table.
  for (const Row& row : {Row{0, session::LoudnessTarget{-14, -1}}, Row{1, session::LoudnessTarget{-16, -1}},
                         Row{2, session::LoudnessTarget{-23, -1}}, Row{3, session::LoudnessTarget{-24, -2}},
                         Row{4, session::LoudnessTarget{-19, -3}}, Row{5, std::nullopt}, Row{255, std::nullopt}}) {
    // Without the cast the byte would be printed as a character.
    SCOPED_TRACE(static_cast<int>(row.choice));
    sheets::ExportRequest chosen{};
    chosen.choices.loudness_target = sheets::loudness_target_of(row.choice);
    EXPECT_EQ(export_request_of(chosen).loudness_target, row.target);
  }
}

struct SheetResults : ::testing::Test {
  EditorFixture fx;
};

TEST_F(SheetResults, ConvertingIsOneStepThatUndoBringsBack) {
  // The arguments are sample rate, channels and frames: one second of stereo silence. The
  // conversion below changes both rate and channel count, so a single undo has to bring both back.
  fx.open(testing::tab_of(dsp::AudioBuffer::silent(44100, 2, 44100)));
  fx.run([](Editor& e, EditorContext& cx) { e.convert_document(1, 48000, cx); });
  const document::DocumentTab& tab = fx.tab(0);
  EXPECT_EQ(tab.history.current_step().label.text(), "Sample rate and channels");
  EXPECT_EQ(file_of(tab).audio->sample_rate, 48000u);
  EXPECT_EQ(file_of(tab).audio->channels.size(), 1u);
  // A tab carries a job label while it is busy; none here means the conversion has finished and
  // let go of the tab.
  EXPECT_FALSE(tab.job_label.has_value());
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(file_of(fx.tab(0)).audio->channels.size(), 2u);
  EXPECT_EQ(file_of(fx.tab(0)).audio->sample_rate, 44100u);
}

TEST_F(SheetResults, ConvertingASessionOrWithoutATabDoesNothing) {
  // Runs before any tab is opened, so there is no active document to convert; the second call then
  // meets a session tab.
  fx.run([](Editor& e, EditorContext& cx) { e.convert_document(1, 48000, cx); });
  fx.open(testing::session_tab(1));
  fx.run([](Editor& e, EditorContext& cx) { e.convert_document(1, 48000, cx); });
  // A newly opened tab already has one step in its history, so a size of 1 means nothing was
  // added.
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  EXPECT_FALSE(fx.tab(0).job_label.has_value());
  EXPECT_TRUE(fx.notices.shown.empty());
}

// A conversion's result as its job hands it back: taken while the tab is unchanged, else refused.
TEST_F(SheetResults, AConversionResultIsAppliedOnlyToTheRevisionItStartedFrom) {
  fx.open(testing::file_tab(100));
  const std::uint32_t id = fx.tab(0).id;
  // Taken before any result is handed in. A result carries the revision its job started from, and
  // the handler compares that with the tab's own.
  const std::uint64_t revision = fx.tab(0).document_revision;
  // Plays the part of the finished job by calling the conversion's handler directly. The result is
  // always 17 frames of mono, unlike the tab's 100, so the frame count shows whether it was
  // applied.
  const auto finish = [&](std::uint64_t started_at, std::expected<document::ViewState, std::string> outcome) {
    fx.run([&](Editor& e, EditorContext& cx) {
      const PlayCall call(e, cx);
      play::JobResult converted{std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(8000, 1, 17)),
                                std::make_shared<const std::vector<session::Marker>>(), std::move(outcome)};
      e.play_links->finish_handlers.converted(std::move(converted), {id, started_at, "Sample rate and channels", {}});
    });
  };
  // A revision the tab does not have, as if the document had changed during the job: the good
  // result is dropped and the user is told.
  finish(revision + 1, document::ViewState{});
  EXPECT_EQ(fx.notice_texts(),
            std::vector<std::string>{"The file changed while this was working; nothing was applied."});
  // Here the revision matches but the job failed, and its own error text is the notice.
  finish(revision, std::unexpected("no memory"));
  EXPECT_EQ(fx.notice_texts().back(), "no memory");
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  // The same revision still counts as current, because the two refusals before it left the
  // document alone.
  finish(revision, document::ViewState{});
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Sample rate and channels");
  EXPECT_EQ(file_of(fx.tab(0)).audio->frames(), 17u);
}

// The effect sheet's apply reports its lesson as it starts the job, also when the tab refuses.
TEST_F(SheetResults, ApplyingAnEffectTellsItsLessonAtOnce) {
  fx.open(testing::file_tab(4800));
  struct Row {
    dsp::RackEffectId fx;
    std::vector<std::string> lessons;
  };
  for (const Row& row : {Row{dsp::RackEffectId::FadeOut, {"fade"}}, Row{dsp::RackEffectId::Normalize, {"loudness"}},
                         Row{dsp::RackEffectId::AdaptiveNoise, {"reduce"}}, Row{dsp::RackEffectId::Reverse, {}}}) {
    // The shell collects lessons over the whole test, so the list is emptied for each row.
    fx.shell.lessons.clear();
    // Marks the tab as busy by hand, so the apply below is refused: the notice names this label
    // and the history stays at one step. The lesson must be reported even so, and Reverse has none
    // to report.
    fx.update([](Editor& e, EditorContext&) { e.active()->job_label = "Export"; });
    fx.run([&](Editor& e, EditorContext& cx) { e.apply_effect_item(dsp::RackItem{row.fx, {}, true}, cx); });
    EXPECT_EQ(fx.shell.lessons, row.lessons);
    EXPECT_EQ(fx.notices.shown.back().message, "Working on Export…");
  }
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

// Shares the fixture above and adds a batch with a fixed template and format, so that a test
// chooses just its files and how the folder question is answered.
struct BatchRuns : SheetResults {
  void start(std::vector<std::string> files) {
    sheets::BatchRequest request{};
    request.files = std::move(files);
    request.name_template = "{name}";
    request.format = audio::ExportFormat{audio::ExportFormat::Flac{16}};
    fx.run([&](Editor& e, EditorContext& cx) { e.start_batch(std::move(request), cx); });
  }
  base::testing::TempFolder out;
};

TEST_F(BatchRuns, CancellingTheFolderQuestionRunsNothing) {
  // No answer was queued for the folder panel, which stands for the user cancelling it.
  start({"/nowhere/a.wav"});
  ASSERT_EQ(fx.panels->open_options.size(), 1u);
  const ui::OpenPanelOptions& asked = fx.panels->open_options[0];
  // The question is for one folder and not for files, with no button text of its own. After the
  // cancel neither a notice nor the "start" lesson may appear, as both belong to a batch that
  // really began.
  EXPECT_FALSE(asked.files);
  EXPECT_TRUE(asked.folders);
  EXPECT_FALSE(asked.multiple);
  EXPECT_TRUE(asked.button_text.empty());
  EXPECT_TRUE(fx.notices.shown.empty());
  EXPECT_TRUE(fx.shell.lessons.empty());
}

TEST_F(BatchRuns, ABatchSaysItStartedThenCountsWhatItCouldNotRead) {
  // The answer must be queued before the start, since the question is asked and answered while
  // start() runs.
  fx.panels->open_answers.push_back(std::vector<std::filesystem::path>{out.path()});
  start({"/nowhere/a.wav", "/nowhere/b.wav"});
  ASSERT_EQ(fx.notices.shown.size(), 2u);
  EXPECT_EQ(fx.notices.shown[0], (Toast{"Processing the files…", false}));
  // Neither file can be read, so both count as failed and none as processed. A batch still runs to
  // its end and reports, instead of stopping at the first bad file.
  EXPECT_EQ(fx.notices.shown[1], (Toast{"0 files processed; 2 could not be read.", true}));
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"start"});
}

TEST_F(BatchRuns, TheCountsAreWrittenAsPlainDigits) {
  struct Row {
    std::size_t processed;
    std::size_t failed;
    Toast shown;
  };
  // The handler is called with the counts directly, so no files are needed. The second half of the
  // sentence and the true flag appear when something failed; 0 and 0 is a plain success message.
  // 1500 gets no thousands separator, and 1 keeps the plural "files".
  for (const Row& row : {Row{12, 0, {"12 files processed.", false}},
                         Row{10, 2, {"10 files processed; 2 could not be read.", true}},
                         Row{0, 0, {"0 files processed.", false}}, Row{1500, 0, {"1500 files processed.", false}},
                         Row{1, 1234, {"1 files processed; 1234 could not be read.", true}}}) {
    fx.run([&](Editor& e, EditorContext& cx) { e.on_batch_finished(row.processed, row.failed, cx); });
    EXPECT_EQ(fx.notices.shown.back(), row.shown);
  }
}

}  // namespace
}  // namespace sound_app::editor
