/*
 * Runs whole model downloads against an HTTPS server on the loopback address and checks the
 * outcome, the requests made and the files left on disk. The fixture registers a job, opens an
 * outcome channel and packs both into a ModelDownload, which download_model_job then works
 * through. Most tests call it on their own thread, so the job is over when the call returns. Those
 * about cancelling a transfer and sharing a file use threads and join them before they collect the
 * outcome. The temporary folder, the server and the job list are new for each test.
 */
#include "speech/download/download_job.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/testing/temp_folder.h"
#include "net/testing/loopback_https_server.h"
#include "speech/models/model_files.h"
#include "speech/tests/model_fixtures.h"

namespace ml {
namespace {

using doc::jobs::JobOutcome;
using sound_app::net::testing::LoopbackHttpsServer;
using sound_app::net::testing::Route;
using testing::file_of;
using testing::model_of;
using testing::put_file;

// Passed to the job as its platform, so the tests choose the same files whatever computer they run
// on.
constexpr std::string_view kHere = "macos-x86_64";

// Holds the two ends a download needs: the server that answers it and the folder it fills. It also
// keeps the receiving end of each outcome, because an outcome sent to a receiver that is gone is
// dropped.
class DownloadJobTest : public ::testing::Test {
 protected:
  // A proxy set in the tester's environment could otherwise stand between the job and the loopback
  // server.
  void SetUp() override { sound_app::net::testing::clear_proxy_environment(); }

  // Must match the address the job builds from its base address: the model's name, not its id,
  // then the version, then the file name.
  std::string path_of(const Model& model, const ModelFile& file) const {
    return "/" + model.name + "/" + model.version + "/" + file.name;
  }
  // Answers the file's path with this body, which need not be the content that the model declares.
  // A path without a route answers 404, and the test of a failed file relies on that.
  void serve(const Model& model, const ModelFile& file, std::string body) {
    server_.route(path_of(model, file), Route::answer(std::move(body)));
  }
  std::size_t requests(const Model& model, const ModelFile& file) const {
    return server_.requests(path_of(model, file));
  }

  // What one job left behind: the outcome taken from the channel, the job itself and the number of
  // notifications waiting at the end.
  struct Run {
    JobOutcome outcome;
    std::shared_ptr<doc::jobs::Job> job;
    std::size_t notifications = 0;
  };

  // Registers the job and keeps its receiver, so the receivers stand in the order of these calls.
  // It reads the base address at the time of the call, which lets a test change the address
  // between two runs.
  ModelDownload download_of(const Model& model, std::optional<Model> needed = std::nullopt) {
    auto job = jobs_.add("download " + model.id);
    auto [sender, receiver] = doc::jobs::make_outcome_channel<JobOutcome>();
    receivers_.push_back(std::make_unique<doc::jobs::OutcomeReceiver<JobOutcome>>(std::move(receiver)));
    return ModelDownload{"zorvik-sound/1.2.1 models", models_dir_, base_url_, model, std::move(needed),
                         std::string(kHere), server_.ca_file(), job, jobs_.notify_sender(), std::move(sender)};
  }

  // Call it only after the job has ended. It takes the outcome without waiting, and a missing one
  // shows as still running. The notifications are drained from the channel that the jobs share, so
  // after two jobs the first call counts those of both.
  Run finish_run(const std::shared_ptr<doc::jobs::Job>& job, doc::jobs::OutcomeReceiver<JobOutcome>& receiver) {
    Run run{receiver.try_take().value_or(JobOutcome::running()), job, 0};
    while (jobs_.notify_receiver().try_receive()) {
      ++run.notifications;
    }
    EXPECT_EQ(job->outcome(), run.outcome) << "the stored outcome is the one sent";
    return run;
  }

  // Runs the job to its end on the calling thread. With cancel_first the flag is set before the
  // job function starts, so the job finds itself cancelled at its first look.
  Run run(const Model& model, std::optional<Model> needed = std::nullopt, bool cancel_first = false) {
    ModelDownload download = download_of(model, std::move(needed));
    // Copied now, because the download is moved into the job function below and must not be read
    // after that.
    auto job = download.job;
    if (cancel_first) {
      jobs_.cancel(job->id());
    }
    download_model_job(std::move(download));
    return finish_run(job, *receivers_.back());
  }

  // Lists what lies in the folder for unfinished transfers. If that folder is missing, the error
  // is ignored and the loop sees no entries, so an empty result can also mean that there is no
  // folder.
  std::vector<std::string> partial_files() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(models_dir_ / ".partial", ignored)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The order of these members matters: the base address is made from the server and the models
  // folder from the temporary folder, so each has to follow what it is made from. The models
  // folder is only named here and not created, which the test of an early cancel depends on.
  LoopbackHttpsServer server_;
  std::string base_url_ = server_.url("");
  base::testing::TempFolder folder_;
  std::filesystem::path models_dir_ = folder_.path() / "models";
  doc::jobs::Jobs jobs_;
  std::vector<std::unique_ptr<doc::jobs::OutcomeReceiver<JobOutcome>>> receivers_;
};

// Follows two missing files from the server to their final places, the first big enough to report
// progress along the way.
TEST_F(DownloadJobTest, FetchesVerifiesAndPlacesEveryMissingFile) {
  const Model model = model_of("m", {file_of("a.bin", std::string(200'000, 'a')), file_of("b.bin", "bee")});
  serve(model, model.file[0], std::string(200'000, 'a'));
  serve(model, model.file[1], "bee");
  const Run result = run(model);
  EXPECT_EQ(result.outcome, JobOutcome::done());
  EXPECT_EQ(result.job->progress(), 1.0F);
  EXPECT_GE(result.notifications, 3u) << "progress along the way, 1.0 again after the outcome, and the end";
  EXPECT_EQ(base::testing::read_file_text(model_file_path(models_dir_, model, model.file[1])), "bee");
  EXPECT_TRUE(partial_files().empty());
  // The counter is compared before and after the check. If it stays the same, the files were not
  // read again to work out their digests.
  const std::uint64_t reads = verified_file_reads();
  EXPECT_TRUE(verified_model_paths(models_dir_, model, kHere).has_value());
  EXPECT_EQ(verified_file_reads(), reads) << "downloaded files count as verified";
  EXPECT_NE(server_.last_request(path_of(model, model.file[0])).find("User-Agent: zorvik-sound/1.2.1 models"),
            std::string::npos);
}

// No route is set, so a needless request would end the job with a 404 as well as raise the count.
// The folder for unfinished transfers is made even though nothing is fetched.
TEST_F(DownloadJobTest, PresentFilesAreNotFetchedAgain) {
  const Model model = model_of("m", {file_of("a.bin", "aaa")});
  put_file(models_dir_, model, model.file[0], "aaa");
  const Run result = run(model);
  EXPECT_EQ(result.outcome, JobOutcome::done());
  EXPECT_EQ(result.job->progress(), 1.0F);
  EXPECT_EQ(requests(model, model.file[0]), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(models_dir_ / ".partial"));
}

// The single notification is the one for the end, and the models folder must not have been
// created.
TEST_F(DownloadJobTest, ACancelBeforeTheStartTouchesNothing) {
  const Model model = model_of("m", {file_of("a.bin", "aaa")});
  const Run result = run(model, std::nullopt, true);
  EXPECT_EQ(result.outcome, JobOutcome::cancelled());
  EXPECT_EQ(result.notifications, 1u);
  EXPECT_FALSE(std::filesystem::exists(models_dir_));
}

TEST_F(DownloadJobTest, NeededFilesComeFirstAndCountTowardsTheSameProgress) {
  const Model runtime = model_of("runtime", {file_of("r.bin", "rr")});
  const Model model = model_of("m", {file_of("a.bin", "aa")}, "runtime");
  serve(runtime, runtime.file[0], "rr");
  serve(model, model.file[0], "aa");
  EXPECT_EQ(run(model, runtime).outcome, JobOutcome::done());
  EXPECT_EQ(requests(runtime, runtime.file[0]), 1u);
  EXPECT_EQ(requests(model, model.file[0]), 1u);

  // Removes only the model's own folder. The second run then finds the runtime's file in place and
  // fetches one file, so the counts go to 1 and 2.
  std::filesystem::remove_all(models_dir_ / model.name);
  EXPECT_EQ(run(model, runtime).outcome, JobOutcome::done());
  EXPECT_EQ(requests(runtime, runtime.file[0]), 1u) << "the needed model is present now";
  EXPECT_EQ(requests(model, model.file[0]), 2u);
}

// The second file has no route and gets a 404. The third has one, so its count of 0 shows that the
// job stopped at the failure and did not go on to the next file.
TEST_F(DownloadJobTest, AFailedFileEndsTheJobAndKeepsWhatWasPlaced) {
  const Model model = model_of("m", {file_of("1.bin", "one"), file_of("2.bin", "two"), file_of("3.bin", "three")});
  serve(model, model.file[0], "one");
  serve(model, model.file[2], "three");
  const Run result = run(model);
  EXPECT_EQ(result.outcome, JobOutcome::failed("download: the server answered 404"));
  EXPECT_TRUE(model_file_present(models_dir_, model, model.file[0]));
  EXPECT_FALSE(std::filesystem::exists(model_file_path(models_dir_, model, model.file[1])));
  EXPECT_EQ(requests(model, model.file[2]), 0u);
  EXPECT_TRUE(partial_files().empty());
}

// The model declares 100,000 bytes, and the bodies have 100,001, 99,999, 100,000 of another
// letter, and none. Each ends with the same message and leaves neither a partial nor a placed
// file.
TEST_F(DownloadJobTest, BodiesOfAnotherSizeOrDigestAreDamaged) {
  const std::string content(100'000, 'c');
  const struct {
    const char* what;
    std::string body;
  } rows[] = {
      {"one byte longer", content + "x"},
      {"shorter", content.substr(1)},
      {"the right size with another digest", std::string(100'000, 'd')},
      {"empty", ""},
  };
  for (const auto& row : rows) {
    const Model model = model_of("m", {file_of("c.bin", content)});
    // Replaces the route of the row before. That row placed no file, so the job has to fetch again
    // each time.
    serve(model, model.file[0], row.body);
    EXPECT_EQ(run(model).outcome, JobOutcome::failed("the model file c.bin does not match its checksum")) << row.what;
    EXPECT_TRUE(partial_files().empty()) << row.what;
    EXPECT_FALSE(std::filesystem::exists(model_file_path(models_dir_, model, model.file[0]))) << row.what;
  }
}

// The file on disk has 3 bytes and the declared one 5. The difference in size is enough for the
// job to treat it as missing and write over it.
TEST_F(DownloadJobTest, AFileOfTheWrongSizeIsReplaced) {
  const Model model = model_of("m", {file_of("a.bin", "fresh")});
  put_file(models_dir_, model, model.file[0], "old");
  serve(model, model.file[0], "fresh");
  EXPECT_EQ(run(model).outcome, JobOutcome::done());
  EXPECT_EQ(base::testing::read_file_text(model_file_path(models_dir_, model, model.file[0])), "fresh");
}

TEST_F(DownloadJobTest, LeavesOtherTemporaryFilesAlone) {
  const Model model = model_of("m", {file_of("a.bin", "aaa")});
  serve(model, model.file[0], "aaa");
  // Differs from this job's own temporary names only after the file name, where the process id and
  // a number follow. A job that cleared the folder by the common beginning would delete it.
  const std::filesystem::path other = models_dir_ / ".partial" / "folder-m-1-a.bin.1-0.part";
  base::testing::write_file(other, "someone else's");
  EXPECT_EQ(run(model).outcome, JobOutcome::done());
  EXPECT_EQ(base::testing::read_file_text(other), "someone else's");
}

// The server stops after 40,000 of 100,000 bytes and keeps the connection open, so the job can end
// only by noticing the cancel while it waits for data.
TEST_F(DownloadJobTest, ACancelDuringAStalledTransferEndsIt) {
  const std::string content(100'000, 's');
  const Model model = model_of("m", {file_of("s.bin", content)});
  server_.route(path_of(model, model.file[0]), Route::answer(content).stalling_after(40'000));
  ModelDownload download = download_of(model);
  auto job = download.job;
  // The lambda is mutable because it moves the download out of its own capture.
  std::jthread worker([download = std::move(download)]() mutable { download_model_job(std::move(download)); });
  // Waits until some bytes have been counted, so the cancel arrives in the middle of the transfer
  // and not before it.
  while (job->progress() == 0.0F) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  jobs_.cancel(job->id());
  // The outcome is taken without waiting, so the thread has to end first.
  worker.join();
  const Run result = finish_run(job, *receivers_.back());
  EXPECT_EQ(result.outcome, JobOutcome::cancelled());
  EXPECT_GT(job->progress(), 0.0F);
  EXPECT_LT(job->progress(), 1.0F);
  EXPECT_TRUE(partial_files().empty());
}

TEST_F(DownloadJobTest, FolderAndAddressFailures) {
  const Model model = model_of("m", {file_of("a.bin", "aaa")});
  // A plain file stands where the job needs a folder, so the folder cannot be made. Only the
  // beginning of the message is compared, as the rest comes from the system.
  base::testing::write_file(models_dir_ / ".partial", "a plain file");
  const Run blocked = run(model);
  ASSERT_NE(blocked.outcome.failure(), nullptr);
  EXPECT_TRUE(blocked.outcome.failure()->starts_with("file: ")) << *blocked.outcome.failure();
  // Clears the way again, or the runs below would fail for the same reason.
  std::filesystem::remove(models_dir_ / ".partial");

  // The same path on the same port, but over plain HTTP. A transfer that began over HTTPS must
  // refuse to follow there.
  const std::string plain = "http://127.0.0.1:" + std::to_string(server_.port()) + path_of(model, model.file[0]);
  server_.route(path_of(model, model.file[0]), Route::redirect(plain));
  const Run redirected = run(model);
  ASSERT_NE(redirected.outcome.failure(), nullptr);
  EXPECT_TRUE(redirected.outcome.failure()->starts_with("download: network: ")) << *redirected.outcome.failure();

  base_url_ = "http://127.0.0.1:" + std::to_string(server_.port());
  EXPECT_EQ(run(model).outcome, JobOutcome::failed("download: an update file is not offered over HTTPS"));

  // The base address is still the plain HTTP one, yet the platform is what gets reported, so that
  // check comes before the one on the address.
  const Model elsewhere = model_of("e", {file_of("x", "x", "linux-arm64")});
  EXPECT_EQ(run(elsewhere).outcome, JobOutcome::failed("the model e is not made for this computer"));
}

// Both jobs need the same large file at the same time. One request in all shows that one job
// waited for the other and then used the file it had placed.
TEST_F(DownloadJobTest, TwoJobsNeedingOneFileFetchItOnce) {
  const std::string content(3'000'000, 'r');
  const Model runtime = model_of("runtime", {file_of("r.bin", content)});
  const Model first = model_of("first", {file_of("f.bin", "f")}, "runtime");
  const Model second = model_of("second", {file_of("s.bin", "s")}, "runtime");
  serve(runtime, runtime.file[0], content);
  serve(first, first.file[0], "f");
  serve(second, second.file[0], "s");
  // Both downloads are prepared before a thread starts, because preparing one changes the
  // fixture's lists. The order also decides that the first job belongs to the first receiver.
  ModelDownload one = download_of(first, runtime);
  ModelDownload two = download_of(second, runtime);
  auto jobs = std::vector{one.job, two.job};
  {
    std::jthread a([d = std::move(one)]() mutable { download_model_job(std::move(d)); });
    std::jthread b([d = std::move(two)]() mutable { download_model_job(std::move(d)); });
  }
  EXPECT_EQ(finish_run(jobs[0], *receivers_[0]).outcome, JobOutcome::done());
  EXPECT_EQ(finish_run(jobs[1], *receivers_[1]).outcome, JobOutcome::done());
  EXPECT_EQ(requests(runtime, runtime.file[0]), 1u);
  EXPECT_EQ(base::testing::read_file_text(model_file_path(models_dir_, runtime, runtime.file[0])), content);
  EXPECT_TRUE(partial_files().empty());
}

// The name is made of the model's folder, its version, the file name, the process id and a last
// part that differs between two calls. So neither two transfers in one process nor two processes
// write to the same file.
TEST(TemporaryDownloadPathTest, EveryTransferGetsItsOwnName) {
  const Model model = model_of("m", {file_of("a.bin", "a")});
  const auto first = temporary_download_path("/models", model, model.file[0]);
  const auto second = temporary_download_path("/models", model, model.file[0]);
  EXPECT_NE(first, second);
  const std::string prefix = "folder-m-1-a.bin." + std::to_string(::getpid()) + "-";
  EXPECT_EQ(first.parent_path(), std::filesystem::path("/models/.partial"));
  EXPECT_TRUE(first.filename().string().starts_with(prefix)) << first;
  EXPECT_TRUE(first.filename().string().ends_with(".part")) << first;
}

}  // namespace
}  // namespace ml
