/*
 * Checks the row that model_row_state works out for a model: status text, button and enabled flag.
 * Tests put files of small made-up models into a temporary folder, and the state helper passes
 * that folder and the catalogue in through the shared environment. The row follows what is on
 * disk, so the same model gives another row once files are added or removed. The interface
 * language is set back before each test because the expected texts are English.
 */
#include "speech/manager/model_row_state.h"

#include <gtest/gtest.h>

#include "speech/model_texts.h"
#include "speech/tests/model_fixtures.h"
#include "texts/language.h"

namespace ml {
namespace {

using testing::file_of;
using testing::model_of;
using testing::put_file;

// A catalogue of a speech model in two files, a runtime and a picture model that needs it,
// and a model only for another computer, in a models folder of their own.
class ModelRowStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    speech = model_of("speech-x", {file_of("a.bin", big), file_of("b.bin", "bbbb")});
    speech.kind = ModelKind::speech;
    runtime = model_of("runtime", {file_of("r.bin", "rr")});
    runtime.kind = ModelKind::runtime;
    picture = model_of("picture", {file_of("p.bin", "pp")}, "runtime");
    picture.kind = ModelKind::subject;
    elsewhere = model_of("elsewhere", {file_of("e.bin", "e", "another-platform")});
    elsewhere.kind = ModelKind::subject;
    catalog.model = {speech, runtime, picture, elsewhere};
    // The environment keeps the address of the catalogue, which holds copies of the models, so
    // changing speech or picture after this point does not change the catalogue.
    environment.catalog = &catalog;
    environment.models_dir = folder.path();
  }

  ModelRowState state(const Model& model, std::optional<DownloadState> download = std::nullopt, bool built = true) {
    return model_row_state(environment, model, download, built);
  }
  // Gives each file of the model the same content, which suits the models of one file; the two
  // files of speech differ and are put there one by one.
  void put_all(const Model& model, std::string_view content) {
    for (const ModelFile& file : model.file) {
      put_file(folder.path(), model, file, content);
    }
  }

  const std::string big = std::string(2'500'000, 'a');
  base::testing::TempFolder folder;
  ModelCatalog catalog;
  ModelEnvironment environment;
  Model speech, runtime, picture, elsewhere;
};

TEST_F(ModelRowStateTest, StatusAndButtonByState) {
  const std::string full_size = format_download_size(2'500'004);
  // Only the 4 bytes of b.bin are missing below, so the two sizes must read differently, or a row
  // showing just the remaining bytes would pass as well.
  ASSERT_NE(full_size, format_download_size(4));
  put_file(folder.path(), speech, speech.file[0], big);  // one of two files there

  struct Case {
    std::optional<DownloadState> download;
    ModelRowState expected;
  };
  // Percentages are rounded, with an exact half going to the even number: 0.125 is exactly 12.5
  // and gives 12, while 0.995 gives 100 before the download is over. A failed download reads like
  // one not yet begun, without its error text.
  const std::vector<Case> cases = {
      {Downloading{0.0F}, {"Downloading 0%", ModelRowButton::Cancel, true}},
      {Downloading{0.125F}, {"Downloading 12%", ModelRowButton::Cancel, true}},
      {Downloading{0.135F}, {"Downloading 14%", ModelRowButton::Cancel, true}},
      {Downloading{0.995F}, {"Downloading 100%", ModelRowButton::Cancel, true}},
      {DownloadFailed{"network: down"}, {"Not downloaded, " + full_size, ModelRowButton::Download, true}},
      {std::nullopt, {"Not downloaded, " + full_size, ModelRowButton::Download, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(state(speech, c.download), c.expected);
  }

  put_file(folder.path(), speech, speech.file[1], "bbbb");
  EXPECT_EQ(state(speech), (ModelRowState{"Downloaded, " + full_size, ModelRowButton::Delete, true}));
  EXPECT_EQ(state(elsewhere), (ModelRowState{"Not available on this computer", ModelRowButton::None, true}));

  // Without a models folder even a model whose files are still on disk counts as not available.
  environment.models_dir.reset();
  EXPECT_EQ(state(speech), (ModelRowState{"Not available on this computer", ModelRowButton::None, true}));
}

TEST_F(ModelRowStateTest, ANeededModelCannotBeDeletedWhileItsUserIsThere) {
  put_all(runtime, "rr");
  put_all(picture, "pp");
  // The picture model needs the runtime, so Delete stays visible but disabled. The 2 bytes show as
  // 1 MB, the smallest size given.
  EXPECT_EQ(state(runtime), (ModelRowState{"Downloaded, 1 MB", ModelRowButton::Delete, false}));
  // The needed model's size does not count in the row of the one needing it.
  EXPECT_EQ(state(picture).status, "Downloaded, 1 MB");
  // With its user's folder gone the runtime can be deleted again, with no other call in between.
  std::filesystem::remove_all(folder.path() / picture.name);
  EXPECT_EQ(state(runtime), (ModelRowState{"Downloaded, 1 MB", ModelRowButton::Delete, true}));
}

TEST_F(ModelRowStateTest, WithoutSpeechRecognitionSpeechModelsSaySoAndKeepOnlyDelete) {
  const std::string text = "Speech recognition is not part of this build.";
  // With none of its files there, the model has nothing to delete and gets no button, not even
  // Download.
  EXPECT_EQ(state(speech, std::nullopt, false), (ModelRowState{text, ModelRowButton::None, true}));
  put_file(folder.path(), speech, speech.file[0], big);
  put_file(folder.path(), speech, speech.file[1], "bbbb");
  EXPECT_EQ(state(speech, std::nullopt, false), (ModelRowState{text, ModelRowButton::Delete, true}));
  // Other kinds are not concerned.
  EXPECT_EQ(state(runtime, std::nullopt, false).button, ModelRowButton::Download);
}

TEST_F(ModelRowStateTest, OwnSizeCountsTheFilesForThisComputer) {
  Model mixed = model_of("mixed", {file_of("any", "123"), file_of("here", "45", std::string(kPlatformKey)),
                                   file_of("there", "6789", "another-platform")});
  // A file without a platform counts everywhere: 3 bytes of "any" and 2 of "here" make 5, and the
  // 4 bytes for the other platform are left out.
  EXPECT_EQ(model_own_size(mixed, kPlatformKey), 5u);
}

}  // namespace
}  // namespace ml
