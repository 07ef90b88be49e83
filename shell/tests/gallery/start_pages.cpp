// The start screen's pages as an editor window shows them with no document open, the search
// results, the welcome sheet and the first step of its tour, in the seven languages and both
// appearances, under <build>/gallery/start/.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/home/welcome_sheet.h"
#include "shell/learn/guides.h"
#include "shell/tests/start_screen_fixtures.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using shell::home::view::StartPage;
using shell::home::view::StartScreen;
using shell::testing::StartHost;

// The two sizes of the home page. The smaller one is also handed to cards_cut_when_narrow, which
// decides from a cell's size what may be cut there.
constexpr Size kWide{1440, 900};
constexpr Size kSmall{900, 700};
// The other pages at the gallery sheet's width, so that they show whole.
constexpr Size kPage{1100, 760};
// 2024-06-12 10:00 UTC; the recent documents were changed an hour, a day and months before.
constexpr std::int64_t kNow = 1718186400;

// What one cell shows. The defaults are a full home page for a user already welcomed; scene_with
// changes single fields from there.
struct Scene {
  bool welcomed = true;
  bool recent = true;
  bool templates = true;
  bool samples = true;
  StartPage page = StartPage::Home;
  // An empty query leaves the search field untouched.
  std::string query;
  bool tour = false;
  // The id of a guide from built_in_guides, of use together with StartPage::Learn.
  std::optional<std::string> open_guide = std::nullopt;
};

// Tasks, presets and guides are the same in every scene. Templates, samples and recent documents
// are left empty when the scene turns them off, which brings up the empty state of that page.
void fill(StartHost& host, const Scene& scene) {
  shell::testing::StartContent& content = host.content;
  content.tasks = shell::testing::nine_tasks(content);
  content.presets = shell::testing::three_presets(content);
  content.guide_list = shell::learn::built_in_guides();
  // A step that does nothing: the pictures need it to be present, not to act.
  content.custom = std::make_shared<shell::EditorStep>([](sound_app::editor::Editor&, sound_app::editor::EditorContext&) {});
  if (scene.templates) {
    content.template_list.push_back(content.entry("template-podcast", "Podcast episode",
                                                  "Host, guest, music lowered under speech, sound effects, at podcast loudness.",
                                                  "podcast episode host guest", "icons/mic.svg"));
  }
  if (scene.samples) {
    content.sample_list = shell::home::built_in_samples();
  }
  if (scene.recent) {
    // These files need not exist, because start_cell replaces the lookup of their status. The
    // extensions matter: they select the age each document is shown with.
    content.recent = {"/home/ann/Music/interview take 2.wav", "/home/ann/Podcast/episode 12.zsound",
                      "/home/ann/Music/voice memo.m4a", "/home/ann/Desktop/ringtone.mp3",
                      "/home/ann/Music/archive.tar.gz"};
  }
}

Cell start_cell(std::string caption, Size size, Scene scene) {
  // The coach card's entrance runs on the clock.
  std::function<void(test::Harness&)> act = nullptr;
  // The tour is started in the open function below, and only its cell needs the clock moved on;
  // the other scenes keep a null act.
  if (scene.tour) act = [](test::Harness& h) { h.advance(std::chrono::seconds(1)); };
  return {std::move(caption), size, [](ViewContext& cx) { return stage(cx).into_any_element(); }, std::move(act),
          [scene](test::WidgetHarness& h, Size at) {
            auto host = std::make_shared<StartHost>();
            fill(*host, scene);
            // The filled host and the preferences are set as globals before the screen is opened,
            // so that its first frame already sees them. The welcomed preference is what separates
            // the welcome scene from the plain home page.
            h.app().set_global(shell::AppHostGlobal{host});
            shell::prefs::Preferences preferences;
            preferences.welcomed = scene.welcomed;
            h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
            auto screen = shell::testing::open_start_screen(h, at, [&](StartScreen& s) {
              s.page = scene.page;
              // The clock is fixed, and the file times below are counted back from the same
              // moment, so the ages shown are the same on every run.
              s.system.wall_clock = [] { return kNow; };
              s.system.file_status = [](const std::filesystem::path& path) -> shell::home::FileStatus {
                // Ages in seconds: .zsound gets 86400, one day; .m4a gets 9000000, about 104 days;
                // all else gets 3300, which is 55 minutes. The extension is only the last part, so
                // archive.tar.gz counts as .gz and falls under the 55 minutes.
                const std::int64_t ago = path.extension() == ".zsound" ? 86400 : path.extension() == ".m4a" ? 9000000 : 3300;
                return shell::home::Known{shell::home::ModifiedAt{kNow - ago, 0}};
              };
            });
            if (!scene.query.empty()) {
              // The text goes in through the field's own state, as set_text needs a view context;
              // the notification then tells whoever observes the field that it changed.
              screen.update(h.app(), [&](StartScreen& s, Context<StartScreen>&) {
                s.search_input.update(h.app(), [&](kit::TextInputState& input, Context<kit::TextInputState>& in) {
                  ViewContext cx(h.window(), h.app());
                  input.set_text(scene.query, cx);
                  in.notify();
                });
              });
            }
            if (scene.open_guide) {
              screen.read(h.app()).learn_panel.update(
                  h.app(), [&](shell::learn::LearnPanel& panel, Context<shell::learn::LearnPanel>& pc) {
                    // The selection is written directly, without a click, so the panel must be
                    // notified by hand to be drawn again.
                    panel.selected = scene.open_guide;
                    pc.notify();
                  });
            }
            if (scene.tour) {
              screen.update(h.app(), [&](StartScreen& s, Context<StartScreen>&) {
                s.tour.update(h.app(), [&](components::tour::Tour& tour, Context<components::tour::Tour>& tc) {
                  tour.start(shell::home::view::start_tour_steps(), h.window(), tc);
                });
              });
            }
            // Lets the notifications from the changes above take effect before the cell's act runs
            // or its picture is taken.
            h.run_until_idle();
          },
          shell::testing::cards_cut_when_narrow(size)};
}

// Applies one change to a default Scene, so that each call below names only what differs. The
// change must accept a Scene by reference; one taking a copy would have no effect.
template <typename Change>
Scene scene_with(Change change) {
  Scene scene;
  change(scene);
  return scene;
}

std::vector<Sheet> start_sheets() {
  std::vector<Sheet> sheets;
  sheets.push_back({"home", {start_cell("1440 × 900", kWide, {}), start_cell("900 × 700", kSmall, {})}});
  sheets.push_back({"home-empty-recent", {start_cell("no recent documents", kPage, scene_with([](Scene& s) { s.recent = false; }))}});
  sheets.push_back({"templates",
                    {start_cell("one template", kPage, scene_with([](Scene& s) { s.page = StartPage::Templates; })),
                     start_cell("no templates", kPage, scene_with([](Scene& s) {
                       // Both fields are needed: the page has to be the templates page, and its
                       // list has to be empty.
                       s.templates = false;
                       s.page = StartPage::Templates;
                     }))}});
  sheets.push_back({"samples", {start_cell("the six samples", kPage, scene_with([](Scene& s) { s.page = StartPage::Samples; }))}});
  sheets.push_back({"learn",
                    {start_cell("guide list", kPage, scene_with([](Scene& s) { s.page = StartPage::Learn; })),
                     start_cell("a guide open", kPage, scene_with([](Scene& s) {
                                  s.page = StartPage::Learn;
                                  s.open_guide = "noise";
                                }))}});
  // One query that matches built-in content and one that matches nothing, for the two faces of the
  // results page.
  sheets.push_back({"search",
                    {start_cell("results", kPage, scene_with([](Scene& s) { s.query = "voice"; })), start_cell("nothing found", kPage, scene_with([](Scene& s) { s.query = "zzz"; }))}});
  sheets.push_back({"welcome", {start_cell("first launch", kPage, scene_with([](Scene& s) { s.welcomed = false; }))}});
  sheets.push_back({"tour", {start_cell("step 1", kPage, scene_with([](Scene& s) { s.tour = true; }))}});
  return sheets;
}

// Registers at static initialisation and passes the sheets as a function. The id under
// cut_by_design holds for the whole folder, while the allowance from cards_cut_when_narrow is set
// for each cell.
[[maybe_unused]] const bool registered = register_pages({.folder = "start", .sheets = start_sheets,
                                                         .cut_by_design = {"start-search-field.hint"}});

}  // namespace
}  // namespace ui::gallery
