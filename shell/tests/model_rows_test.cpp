/*
 * Draws the model rows of the settings page over a small catalogue and a temporary models folder,
 * then checks labels, buttons and their effects on disk. Listing a model through the manager makes
 * it appear, and put() writes its files directly, so a model can look downloaded without a
 * download. Rows reflect the state at the time they are drawn, so after a change a test has to
 * call show() again before it reads the page or the noted buttons.
 */
#include "shell/settings/model_rows.h"

#include <gtest/gtest.h>

#include "base/testing/temp_folder.h"
#include "shell/settings/settings_layout.h"
#include "speech/manager/model_settings.h"
#include "speech/recogniser/whisper_api.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"
#include "texts/language.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

namespace shell::settings {
namespace {

using ml::testing::file_of;
using ml::testing::model_of;
using ml::testing::put_file;

// A Models page over a catalogue of its own: the page's rows and groups with a button builder
// that notes what it was asked for.
class ModelRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    // Three models with one dependency: the picture model names the runtime as the one it needs.
    // The file contents given here have to match those written by put().
    ml::Model speech = model_of("speech-base", {file_of("ggml-base.bin", "speech")});
    speech.kind = ml::ModelKind::speech;
    ml::Model runtime = model_of("runtime", {file_of("r.bin", "rr")});
    runtime.kind = ml::ModelKind::runtime;
    ml::Model picture = model_of("subject", {file_of("p.bin", "pp")}, "runtime");
    picture.kind = ml::ModelKind::subject;
    catalog.model = {speech, runtime, picture};
    // The environment points to the fixture's catalogue instead of copying it, so the catalogue
    // must be filled before the manager is made and must outlive it.
    environment.catalog = &catalog;
    environment.models_dir = folder.path();
    manager = std::make_unique<ml::ModelManager>(host, environment);
  }

  void put(std::string_view id) {
    const ml::Model& model = *ml::find_model(catalog.model, id);
    for (const ml::ModelFile& file : model.file) {
      put_file(folder.path(), model, file, id == "speech-base" ? "speech" : id == "runtime" ? "rr" : "pp");
    }
  }

  void show() {
    // Leaves just the buttons asked for by this drawing, so a comparison does not see those of an
    // earlier one.
    buttons.clear();
    h.render([this](ui::ViewContext& cx) {
      const ButtonBuilder noting = [this](ButtonSpec spec, ui::ViewContext& view) {
        // Noted before the spec is moved into library_button, since its strings cannot be relied
        // on afterwards. The real button is still built, so clicks work.
        buttons.push_back({spec.id.text(), spec.label, spec.enabled});
        return library_button(std::move(spec), view);
      };
      return ui::div().id("page").flex_col().children(model_groups(cx, *manager, noting)).into_any_element();
    });
  }

  struct Noted {
    std::string id;
    std::string label;
    bool enabled;
    bool operator==(const Noted&) const = default;
  };

  // The order matters at destruction: the manager goes before the host, environment, catalogue and
  // folder it was set up with.
  base::testing::TempFolder folder;
  ml::ModelCatalog catalog;
  ml::ModelEnvironment environment;
  ml::testing::ScriptedHost host;
  std::unique_ptr<ml::ModelManager> manager;
  ui::test::Harness h;
  std::vector<Noted> buttons;
};

TEST_F(ModelRowsTest, EachListedModelShowsItsStateAndButton) {
  manager->list("speech-base");
  manager->list("subject");
  put("subject");
  show();
  const std::string page = h.text("page");
  // Depends on the build: without the recogniser the speech row explains why and offers no button,
  // so two buttons are expected below instead of three.
  const std::string not_here = ml::speech::recogniser_built() ? "Not downloaded, 1 MB"
                                                              : "Speech recognition is not part of this build.";
  EXPECT_NE(page.find("Quick speech model"), std::string::npos) << page;
  EXPECT_NE(page.find(not_here), std::string::npos) << page;
  EXPECT_NE(page.find("Downloaded, 1 MB"), std::string::npos) << page;
  EXPECT_NE(page.find("Not downloaded, 1 MB"), std::string::npos) << page;  // the runtime the picture model needs
  std::vector<Noted> expected;
  if (ml::speech::recogniser_built()) {
    expected.push_back({"model-download-speech-base", "Download", true});
  }
  expected.push_back({"model-delete-subject", "Delete", true});
  // The runtime was never listed itself; its row comes from the picture model's need of it.
  expected.push_back({"model-download-runtime", "Download", true});
  EXPECT_EQ(buttons, expected);
}

TEST_F(ModelRowsTest, DeleteComesBackOnceTheNeedingModelIsGone) {
  manager->list("subject");
  put("subject");
  put("runtime");
  show();
  // Both models are on disk, but the runtime's button is disabled as long as the model that needs
  // it is there.
  EXPECT_EQ(buttons, (std::vector<Noted>{{"model-delete-subject", "Delete", true},
                                         {"model-delete-runtime", "Delete", false}}));
  // A click on the disabled button must have no effect on the files.
  ui::test::click(h, "model-delete-runtime");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "folder-runtime"));

  ui::test::click(h, "model-delete-subject");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "folder-subject"));
  show();
  // The picture model is still listed and offers its download again, which also keeps the
  // runtime's row on the page, now with its button enabled.
  EXPECT_EQ(buttons, (std::vector<Noted>{{"model-download-subject", "Download", true},
                                         {"model-delete-runtime", "Delete", true}}));
}

TEST_F(ModelRowsTest, TheGpuRowComesWithASpeechModelAndItsSwitchIsSaved) {
  // A picture model alone has no use for the setting, so the row is missing until a speech model
  // is listed too.
  manager->list("subject");
  show();
  EXPECT_EQ(h.find("models-gpu"), nullptr);

  manager->list("speech-base");
  show();
  ASSERT_NE(h.find("models-gpu"), nullptr);
  EXPECT_NE(h.text("page").find("Use the graphics card"), std::string::npos);
  EXPECT_NE(h.text("page").find("Speech to text runs faster on most computers."), std::string::npos);
  ui::test::click(h, "models-gpu");
  // The first click writes false, so the setting counts as on when nothing has been saved yet.
  EXPECT_EQ(base::testing::read_file_text(folder.path() / "settings.json"), R"({"gpu":false})");
  EXPECT_FALSE(ml::ModelSettings::gpu(*manager));
  // Drawn again so that the switch holds the saved value; the second click then turns it back on
  // instead of repeating the first.
  show();
  ui::test::click(h, "models-gpu");
  EXPECT_EQ(base::testing::read_file_text(folder.path() / "settings.json"), R"({"gpu":true})");
}

TEST_F(ModelRowsTest, CancellingWithoutAManagerOrADownloadDoesNothing) {
  // Both calls must pass quietly: one has no manager at all, the other a manager with no download
  // for that id. The check below makes sure that cancelling did not create a download state.
  cancel_model_download("speech-base", nullptr);
  cancel_model_download("speech-base", manager.get());
  EXPECT_FALSE(manager->download_state("speech-base").has_value());
}

TEST_F(ModelRowsTest, RowsAndGroupsKeepTheirSizes) {
  h.render([](ui::ViewContext& cx) {
    std::vector<ui::AnyElement> rows;
    // The control is 40 px wide in a group of 400. With 1 px of border and 16 px of padding its
    // right edge lies at 400 - 16 - 1 = 383 from the group's left, and its left edge at 343.
    rows.push_back(settings_row(cx, "First", "About it", ui::div().id("c1").w(40).h(20)).id("row-1"));
    rows.push_back(settings_row(cx, "Second", std::nullopt, ui::div().id("c2").w(40).h(20)).id("row-2"));
    return settings_group(cx, std::move(rows)).id("group").w(400).into_any_element();
  });
  const auto row = h.style("row-1");
  // The style is optional, so this stops the test before an empty one is dereferenced.
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->box.padding.top, 12.0F);
  EXPECT_EQ(row->box.padding.left, 16.0F);
  EXPECT_EQ(row->box.column_gap, 20.0F);
  EXPECT_EQ(row->box.row_gap, 8.0F);
  const auto group = h.style("group");
  ASSERT_TRUE(group.has_value());
  EXPECT_EQ(group->box.radius.top_left, 12.0F);
  EXPECT_EQ(group->box.border_width.bottom, 1.0F);
  // The control follows the text column at the row's right: 16 px of padding, 1 px of border.
  EXPECT_EQ(h.bounds("c1").origin.x + 40, h.bounds("group").origin.x + 400 - 16 - 1);
  // The first row's wrapper draws the line between the rows: the second row starts below it.
  EXPECT_GE(h.bounds("row-2").origin.y, h.bounds("row-1").origin.y + h.bounds("row-1").size.height + 1);
  // Title and description follow each other without a separator in the collected text, and the
  // empty control adds nothing.
  EXPECT_EQ(h.text("row-1"), "FirstAbout it");
}

}  // namespace
}  // namespace shell::settings
