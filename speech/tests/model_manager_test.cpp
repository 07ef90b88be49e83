/*
 * Checks ModelManager and the functions around it: where models are kept, the GPU setting,
 * resolving and deleting models, and the way from a question to a finished download. The manager
 * gets a ScriptedHost, which records prompts, notices, redraws and background tasks, and an
 * environment that points at a temporary folder and a loopback HTTPS server. Download tests answer
 * a recorded prompt or call start_download, then let host_.run_until work until the state is gone
 * or failed. After that they look at notices, waiters and files.
 */
#include "speech/manager/model_manager.h"

#include <gtest/gtest.h>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "net/testing/loopback_https_server.h"
#include "speech/manager/model_resolution.h"
#include "speech/manager/model_settings.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"

namespace ml {
namespace {

using sound_app::net::testing::LoopbackHttpsServer;
using sound_app::net::testing::Route;
using testing::file_of;
using testing::model_of;
using testing::put_file;

TEST(ModelsDirTest, StemOfTheBundleIdentifierBesideTheDataFolder) {
  const std::filesystem::path root = "/home/u/.local/share";
  // The last part of the identifier is replaced by "models", so a.b.c and a.b.d would share
  // a.b.models. An identifier without a dot is kept whole. Without a data folder there is no
  // models folder either.
  EXPECT_EQ(models_dir_for("a.b.c", root), root / "a.b.models");
  EXPECT_EQ(models_dir_for("a.b", root), root / "a.models");
  EXPECT_EQ(models_dir_for("abc", root), root / "abc.models");
  EXPECT_EQ(models_dir_for("hu.zorvik.sound", root), root / "hu.zorvik.models");
  EXPECT_EQ(models_dir_for("a.b", std::nullopt), std::nullopt);
}

class ModelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Proxy variables from the machine that runs the tests could send the loopback requests
    // elsewhere.
    sound_app::net::testing::clear_proxy_environment();
    catalog_.base_url = server_.url("");
    // The order matters: a later test changes model[0] and means "speech-small", and the listing
    // test expects the lines in this order.
    catalog_.model = {
        model_of("speech-small", {file_of("small.bin", kSmall)}),
        model_of("runtime", {file_of("r.bin", "runtime")}),
        model_of("needy", {file_of("n.bin", "needy")}, "runtime"),
        model_of("elsewhere", {file_of("x.bin", "x", "linux-arm64")}),
    };
    // Just this model gets an answer from the server; the others are put on disk by install when a
    // test needs them.
    serve("speech-small", std::string(kSmall));
  }

  // Gives each caller its own copy, so a test can clear or change models_dir without touching
  // other managers. The catalogue is shared through a pointer, so a change to catalog_ is seen by
  // environments made earlier.
  ModelEnvironment environment() const {
    ModelEnvironment environment;
    environment.catalog = &catalog_;
    environment.models_dir = models_dir_;
    environment.bundle_id = "hu.zorvik.sound";
    environment.short_name = "zorvik-sound";
    environment.platform_key = "macos-x86_64";
    environment.ca_file = server_.ca_file();
    return environment;
  }

  // The result of the lookup is used without a test for null, so the id must be one from SetUp.
  const Model& model(std::string_view id) const { return *find_model(catalog_.model, id); }
  // The server path has the same parts as the folder on disk: name, version and file. It covers
  // the first file only, which is enough as the models here have one each.
  std::string path_of(std::string_view id) const {
    const Model& m = model(id);
    return "/" + m.name + "/" + m.version + "/" + m.file[0].name;
  }
  void serve(std::string_view id, std::string body) { server_.route(path_of(id), Route::answer(std::move(body))); }
  void install(std::string_view id, std::string_view content) {
    put_file(models_dir_, model(id), model(id).file[0], content);
  }

  static constexpr std::string_view kSmall = "a small speech model";

  LoopbackHttpsServer server_;
  base::testing::TempFolder folder_;
  std::filesystem::path models_dir_ = folder_.path() / "hu.zorvik.models";
  ModelCatalog catalog_;
  testing::ScriptedHost host_;
};

TEST_F(ModelManagerTest, GpuSettingReadsTrueUnlessTheFileSaysFalse) {
  // The setting is off only when the whole file is one JSON object whose "gpu" is the boolean
  // false. The text "false", an array, an empty file or anything but white space after the object
  // falls back to true.
  const struct {
    const char* what;
    std::optional<std::string> file;
    bool gpu;
  } rows[] = {
      {"no file", std::nullopt, true},
      {"false", R"({"gpu":false})", false},
      {"false with other members and white space", "{\"other\":1, \"gpu\": false}\n\t ", false},
      {"true", R"({"gpu":true})", true},
      {"a text", R"({"gpu":"false"})", true},
      {"an array", R"([false])", true},
      {"empty", "", true},
      {"text after the object", R"({"gpu":false} x)", true},
  };
  for (const auto& row : rows) {
    std::filesystem::remove_all(models_dir_);
    if (row.file) {
      base::testing::write_file(models_dir_ / "settings.json", *row.file);
    }
    // A new manager for each row, so that no value held by the one before can answer for the file.
    const ModelManager manager(host_, environment());
    EXPECT_EQ(ModelSettings::gpu(manager), row.gpu) << row.what;
  }
  ModelEnvironment homeless = environment();
  // Without a models folder there is no file to read, and the default of true applies.
  homeless.models_dir.reset();
  EXPECT_TRUE(ModelSettings::gpu(ModelManager(host_, homeless)));
}

TEST_F(ModelManagerTest, SettingTheGpuWritesTheFileExactlyAndKeepsAFailedWriteInMemory) {
  ModelManager manager(host_, environment());
  ModelSettings::set_gpu(false, manager);
  EXPECT_FALSE(ModelSettings::gpu(manager));
  EXPECT_EQ(base::testing::read_file_text(models_dir_ / "settings.json"), R"({"gpu":false})");
  ModelSettings::set_gpu(true, manager);
  EXPECT_EQ(base::testing::read_file_text(models_dir_ / "settings.json"), R"({"gpu":true})");
  // One redraw for each of the two changes.
  EXPECT_EQ(host_.redraws, 2);

  ModelEnvironment blocked = environment();
  // A plain file stands where a parent folder would be needed, so the settings file cannot be
  // written. The choice must still hold for as long as this manager lives.
  base::testing::write_file(folder_.path() / "a-file", "x");
  blocked.models_dir = folder_.path() / "a-file" / "models";
  ModelManager unwritable(host_, blocked);
  ModelSettings::set_gpu(false, unwritable);
  EXPECT_FALSE(ModelSettings::gpu(unwritable));
}

TEST_F(ModelManagerTest, ListedModelsFollowNeedsOnce) {
  ModelManager manager(host_, environment());
  // "needy" brings "runtime" in directly behind it, so listing "runtime" later adds nothing.
  // "missing" is not in the catalogue and is passed over.
  for (const char* id : {"needy", "missing", "runtime", "speech-small"}) {
    manager.list(id);
  }
  std::vector<std::string> ids;
  for (const Model* m : manager.listed_models()) {
    ids.push_back(m->id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"needy", "runtime", "speech-small"}));
}

TEST_F(ModelManagerTest, StartUpOffersTheSpeechModelsOnceAndListsInTheBackground) {
  ModelManager manager(host_, environment());
  // Listed before start-up, so the test shows that registering keeps this entry in its place and
  // adds just the two others.
  manager.list("speech-small");
  manager.register_local_models();
  manager.register_local_models();
  // listed() returns plain ids, also those that this catalogue does not have, unlike
  // listed_models(), which returns records.
  EXPECT_EQ(manager.listed(), (std::vector<std::string>{"speech-small", "speech-base", "speech-best"}));
  // The ids are added once, but each of the two calls hands a task to the background. Nothing is
  // written until a task runs, which the test does by hand.
  ASSERT_EQ(host_.background.size(), 2u);
  host_.background[0]();
  // The listing names the whole catalogue, including the model for another platform, and not just
  // the models listed in the manager.
  EXPECT_EQ(base::testing::read_file_text(models_dir_ / ".catalogues" / "hu.zorvik.sound.txt"),
            "folder-speech-small/1\nfolder-runtime/1\nfolder-needy/1\nfolder-elsewhere/1\n");

  ModelEnvironment homeless = environment();
  homeless.models_dir.reset();
  host_.background.clear();
  // With no models folder there is nowhere to write a listing, so no task is handed over.
  ModelManager(host_, homeless).register_local_models();
  EXPECT_TRUE(host_.background.empty());
}

TEST_F(ModelManagerTest, DownloadedMeansEveryFileOfTheModelAndWhatItNeeds) {
  const ModelEnvironment env = environment();
  EXPECT_FALSE(is_model_downloaded(env, "needy"));
  install("needy", "needy");
  EXPECT_FALSE(is_model_downloaded(env, "needy")) << "the needed model is missing";
  install("runtime", "runtime");
  EXPECT_TRUE(is_model_downloaded(env, "needy"));
  // No file of this model is for the platform. An "every file is present" check over an empty set
  // would be true, so this case has to be refused on its own.
  EXPECT_FALSE(is_model_downloaded(env, "elsewhere"));
  EXPECT_FALSE(is_model_downloaded(env, "unknown"));
}

TEST_F(ModelManagerTest, TheEntryPointsUseTheInstalledEnvironment) {
  // The calls below that take no environment use the one installed here, so this must come first.
  install_model_environment(environment());
  EXPECT_EQ(models_dir(), models_dir_);
  EXPECT_FALSE(is_model_downloaded("speech-small"));
  install("speech-small", kSmall);
  EXPECT_TRUE(is_model_downloaded("speech-small"));
  const auto resolved = resolve_model_files("speech-small");
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->paths, std::vector{models_dir_ / "folder-speech-small/1/small.bin"});
  // This model needs no other, so the path of a needed model stays empty.
  EXPECT_EQ(resolved->needed_path, std::nullopt);
}

TEST_F(ModelManagerTest, ResolvingRemovesADamagedNeededModelAndRecordsTheRequestedId) {
  const ModelEnvironment env = environment();
  install("needy", "needy");
  // Same length as the right content, so the file passes the size check and fails on its digest.
  install("runtime", "RUNTIME");
  base::testing::CapturedLog log(base::log::Level::Warn);
  const auto resolved = resolve_model_files(env, "needy");
  // The error names the damaged file, although it belongs to the needed model and not to the one
  // asked for.
  EXPECT_EQ(resolved, std::unexpected(Error::damaged("r.bin")));
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[WARN shell::ml] runtime: the model file r.bin does not match its checksum; removed"}));
  // The whole folder of the damaged model goes, so it counts as not downloaded and can be fetched
  // again. The intact model that needs it is kept.
  EXPECT_FALSE(std::filesystem::exists(models_dir_ / "folder-runtime"));
  EXPECT_TRUE(std::filesystem::exists(models_dir_ / "folder-needy"));
  // The damage is recorded under the id that the caller asked for, since that is the one a caller
  // knows to ask about.
  EXPECT_TRUE(take_damaged_model("needy"));
  EXPECT_FALSE(take_damaged_model("runtime"));

  install("runtime", "runtime");
  const auto intact = resolve_model_files(env, "needy");
  ASSERT_TRUE(intact.has_value());
  EXPECT_EQ(intact->paths, std::vector{models_dir_ / "folder-needy/1/n.bin"});
  EXPECT_EQ(intact->needed_path, models_dir_ / "folder-runtime/1/r.bin");

  EXPECT_EQ(resolve_model_files(env, "unknown"), std::unexpected(Error::not_installed("unknown")));
  EXPECT_EQ(resolve_model_files(env, "speech-small"), std::unexpected(Error::not_installed("speech-small")));
  ModelEnvironment homeless = env;
  homeless.models_dir.reset();
  // "needy" is intact on disk at this point, so the error comes from the missing folder setting
  // alone.
  EXPECT_EQ(resolve_model_files(homeless, "needy"), std::unexpected(Error::unavailable("no data folder")));
}

TEST_F(ModelManagerTest, DeletingRemovesEveryVersionAndRedraws) {
  ModelManager manager(host_, environment());
  install("speech-small", kSmall);
  // Version 0 is not in the catalogue; it goes because the folder of the model is removed as a
  // whole.
  base::testing::write_file(models_dir_ / "folder-speech-small" / "0" / "old.bin", "old");
  manager.delete_model("speech-small");
  EXPECT_FALSE(std::filesystem::exists(models_dir_ / "folder-speech-small"));
  manager.delete_model("speech-small");
  manager.delete_model("unknown");
  // Each call redraws, also the second one, which finds no folder, and the one with an unknown id.
  EXPECT_EQ(host_.redraws, 3);
}

class DownloadFollowTest : public ModelManagerTest {
 protected:
  // No state means that the download succeeded, was cancelled or was never started, so this is
  // true before a start as well. Call it only after a download was started, and check the result
  // separately.
  bool finished(const ModelManager& manager, std::string_view id) const {
    const auto state = manager.download_state(id);
    return !state || std::holds_alternative<DownloadFailed>(*state);
  }
};

TEST_F(DownloadFollowTest, AFinishedDownloadTellsTheUserAndWakesItsWaiters) {
  ModelManager manager(host_, environment());
  std::vector<std::pair<bool, WindowHandle>> woken;
  manager.ask_to_download("speech-small", 1, [&](bool ready, WindowHandle window) { woken.emplace_back(ready, window); });
  ASSERT_EQ(host_.prompts.size(), 1u);
  // The file has 20 bytes and is shown as 1 MB, so a small download does not appear as 0 MB.
  EXPECT_EQ(host_.prompts[0].prompt,
            (Prompt{"Download the better speech model?",
                    "1 MB, once. It then works offline on this computer, and nothing you open leaves it.",
                    {"Download", "Cancel"}}));
  EXPECT_TRUE(manager.is_asking("speech-small"));
  // The answer is an index into the buttons of the prompt: 0 is Download, 1 is Cancel.
  host_.prompts[0].answered(0);
  EXPECT_FALSE(manager.is_asking("speech-small"));
  // The state is set at once by the answer, before the host runs anything, so a redraw straight
  // after it already shows the download.
  EXPECT_EQ(manager.download_state("speech-small"), DownloadState(Downloading{0.0F}));
  // Window 2 joins the waiters of the running download, and gets its answer from that download
  // below.
  manager.ask_to_download("speech-small", 2, [&](bool ready, WindowHandle window) { woken.emplace_back(ready, window); });
  EXPECT_EQ(host_.prompts.size(), 1u) << "the running download answers the second question";
  ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); }));
  EXPECT_EQ(manager.download_state("speech-small"), std::nullopt);
  EXPECT_EQ(host_.notices, (std::vector<Notice>{{"Better speech model is ready.", false}}));
  // Both waiters are told of the result in the order in which they asked.
  EXPECT_EQ(woken, (std::vector<std::pair<bool, WindowHandle>>{{true, 1}, {true, 2}}));
  // There is nothing to cancel once the download has ended, so callers must test the action before
  // calling it.
  EXPECT_EQ(manager.cancel_action("speech-small"), nullptr);
  EXPECT_TRUE(is_model_downloaded(environment(), "speech-small"));
  // The first part of the User-Agent is the short_name of the environment.
  EXPECT_NE(server_.last_request(path_of("speech-small")).find("User-Agent: zorvik-sound/1.2.1 models\r\n"),
            std::string::npos);
  // A finished job stays in the list, so the snapshot can still be read after the end.
  const auto jobs = manager.jobs()->snapshot();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "download speech-small");
}

TEST_F(DownloadFollowTest, ASecondStartChangesNothing) {
  // The answer stops after 3 bytes, so the first download is still running when the second start
  // arrives. With a full answer it might be over by then.
  server_.route(path_of("speech-small"), Route::answer(std::string(kSmall)).stalling_after(3));
  ModelManager manager(host_, environment());
  manager.start_download("speech-small");
  manager.start_download("speech-small");
  manager.start_download("unknown");
  EXPECT_EQ(manager.jobs()->snapshot().size(), 1u);
  // The stalled answer does not complete, so the test ends the download by cancelling it.
  manager.cancel_action("speech-small")();
  ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); }));
}

TEST_F(DownloadFollowTest, ACancelShowsNothingAndWakesWaitersUnready) {
  // The server sends 100,000 of 200,000 bytes and stalls. Progress can rise above zero but the
  // download cannot finish, so the cancel meets one that is running.
  const std::string content(200'000, 'c');
  // The record must match the longer body, or its size and digest would still be those of the
  // small content.
  catalog_.model[0].file[0] = file_of("small.bin", content);
  server_.route(path_of("speech-small"), Route::answer(content).stalling_after(100'000));
  ModelManager manager(host_, environment());
  std::vector<bool> woken;
  manager.start_download("speech-small");
  manager.ask_to_download("speech-small", 2, [&](bool ready, WindowHandle) { woken.push_back(ready); });
  EXPECT_TRUE(host_.prompts.empty()) << "a running download counts as an open question";
  ASSERT_TRUE(host_.run_until([&] {
    const auto state = manager.download_state("speech-small");
    // std::get throws if the state holds a failure, so a download that fails early ends the test
    // here instead of using up the wait.
    return state && std::get<Downloading>(*state).progress > 0.0F;
  }));
  manager.cancel_action("speech-small")();
  ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); }));
  // Unlike a failure, a cancel leaves no notice and no failed state behind. The waiter still gets
  // its answer, with false, so it does not wait for ever.
  EXPECT_TRUE(host_.notices.empty());
  EXPECT_EQ(manager.download_state("speech-small"), std::nullopt);
  EXPECT_EQ(manager.cancel_action("speech-small"), nullptr);
  EXPECT_EQ(woken, std::vector<bool>{false});
}

TEST_F(DownloadFollowTest, FailuresAreRecordedAndShownAsErrors) {
  // The state keeps the message of the error as it is. The notice puts "The download did not
  // finish: " before it, except for damage, which has a sentence of its own. The damaged body has
  // 13 bytes instead of 20 and is still reported as a checksum mismatch.
  const struct {
    const char* what;
    Route route;
    std::string message;
    std::string notice;
  } rows[] = {
      {"damaged", Route::answer("not the model"), "the model file small.bin does not match its checksum",
       "The file arrived damaged and was thrown away. Try again."},
      {"404", Route::answer("", 404), "download: the server answered 404",
       "The download did not finish: download: the server answered 404"},
  };
  for (const auto& row : rows) {
    server_.route(path_of("speech-small"), row.route);
    host_.notices.clear();
    // A new manager for each row, so its job numbers start again and the retry below is number 2
    // in both rows.
    ModelManager manager(host_, environment());
    manager.start_download("speech-small");
    ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); })) << row.what;
    EXPECT_EQ(manager.download_state("speech-small"), DownloadState(DownloadFailed{row.message})) << row.what;
    EXPECT_EQ(host_.notices, (std::vector<Notice>{{row.notice, true}})) << row.what;

    server_.route(path_of("speech-small"), Route::answer(std::string(kSmall)));
    manager.start_download("speech-small");
    // A failed state does not block a new start, as a running one does; it is replaced at once.
    EXPECT_EQ(manager.download_state("speech-small"), DownloadState(Downloading{0.0F})) << "a failure may restart";
    EXPECT_EQ(manager.jobs()->snapshot().back().id, 2u);
    ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); }));
    // The retry has installed the model, and the next row must begin without it.
    std::filesystem::remove_all(models_dir_);
  }
}

// Has the signature of pthread_create, so it can be passed to the manager in its place. It starts
// no thread and returns EAGAIN, the error for a lack of resources.
int refuse_to_start(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

TEST_F(DownloadFollowTest, AJobThreadThatCannotStartEndsWithoutAResult) {
  base::testing::CapturedLog log(base::log::Level::Error);
  ModelManager manager(host_, environment(), &refuse_to_start);
  // The state is set to running before a thread exists, so a failed start has to be turned into a
  // failed download. Otherwise it would look as if it were running for ever and block each later
  // start.
  manager.start_download("speech-small");
  ASSERT_TRUE(host_.run_until([&] { return finished(manager, "speech-small"); }));
  EXPECT_EQ(manager.download_state("speech-small"), DownloadState(DownloadFailed{"the job ended without a result"}));
  EXPECT_EQ(host_.notices,
            (std::vector<Notice>{{"The download did not finish: the job ended without a result", true}}));
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DownloadFollowTest, OneQuestionForManyWaitersAndACancelWakesThemAll) {
  ModelManager manager(host_, environment());
  std::vector<WindowHandle> woken;
  // Shared by all waiters of this test: nothing is downloaded here, so none of them may be told
  // that the model is ready.
  const auto note = [&](bool ready, WindowHandle window) {
    EXPECT_FALSE(ready);
    woken.push_back(window);
  };
  manager.ask_to_download("speech-small", 1, note);
  manager.ask_to_download("speech-small", 2, note);
  manager.ask_to_download("speech-small", 3, note);
  EXPECT_EQ(host_.prompts.size(), 1u);
  // One prompt is open for three windows; the second and third calls add a waiter and no prompt.
  EXPECT_EQ(manager.waiter_count("speech-small"), 3u);
  host_.prompts[0].answered(1);
  // A waiter whose window has closed is dropped without a call, so the count falls to 0 although
  // two were woken.
  EXPECT_EQ(woken, (std::vector<WindowHandle>{1, 2})) << "window 3 is not open";
  EXPECT_EQ(manager.waiter_count("speech-small"), 0u);
  EXPECT_FALSE(manager.is_asking("speech-small"));
  // No download was started, and there is no job list before that. Callers must test the pointer.
  EXPECT_EQ(manager.jobs(), nullptr);

  host_.prompts.clear();
  manager.ask_to_download("speech-small", 1, note);
  // No answer at all is treated like button 1. The two windows woken before and this one make 3.
  host_.prompts.at(0).answered(std::nullopt);
  EXPECT_EQ(woken.size(), 3u) << "a prompt that went away counts as Cancel";
}

TEST_F(DownloadFollowTest, NothingIsAskedForADownloadedOrForeignModel) {
  ModelManager manager(host_, environment());
  install("speech-small", kSmall);
  // The three calls cover a model that is on disk, one for another platform and an unknown id.
  // None may open a prompt.
  manager.ask_to_download("speech-small", 1);
  manager.ask_to_download("elsewhere", 1);
  manager.ask_to_download("unknown", 1);
  EXPECT_TRUE(host_.prompts.empty());
  // No waiter may be kept in these cases either, since no download would come along to wake it.
  EXPECT_EQ(manager.waiter_count("speech-small") + manager.waiter_count("elsewhere"), 0u);
}

}  // namespace
}  // namespace ml
