// Model files: verifying a model file (a full SHA-256 read through the check of the model
// files), downloading one from the loopback HTTPS server through the download job, and the
// peer of the download, `curl --cacert … -o` followed by `sha256sum`, against the same server.
// The file is ORV_MODEL_FILE when set (the comparison script hands it the file that the peers
// read), else a generated 64 MiB temporary file. Each download reports the process's peak
// resident size as the counter peak_rss_kib.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/panic_note.h"
#include "base/testing/temp_folder.h"
#include "net/hex_digest.h"
#include "net/sha256.h"
#include "net/testing/loopback_https_server.h"
#include "speech/download/download_job.h"
#include "speech/models/model_files.h"

namespace {

constexpr std::size_t kGeneratedBytes = 64u << 20;

std::string generated_content() {
  std::string bytes(kGeneratedBytes, '\0');
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state);
  }
  return bytes;
}

std::string file_digest(const std::filesystem::path& path) {
  auto file = base::File::open_for_reading(path);
  if (!file) {
    base::fatal("the model file of the benchmark cannot be read");
  }
  sound_app::net::Sha256 hash;
  std::vector<std::uint8_t> buffer(1 << 20);
  while (const auto got = file->read_some(buffer)) {
    if (*got == 0) {
      break;
    }
    hash.update(std::span(buffer).first(*got));
  }
  return sound_app::net::hex_digest(hash.finish());
}

// ORV_MODEL_FILE, or the generated content in a temporary folder of its own, with its catalogue
// record.
class ModelFixture {
 public:
  ModelFixture() {
    if (const char* given = std::getenv("ORV_MODEL_FILE")) {
      path_ = given;
    } else {
      path_ = temporary_.path() / "model.bin";
      base::testing::write_file(path_, generated_content());
    }
    file_.name = "model.bin";
    file_.size = std::filesystem::file_size(path_);
    file_.sha256 = file_digest(path_);
    model_.id = "bench";
    model_.name = "bench";
    model_.version = "1";
    model_.file.push_back(file_);
  }
  const std::filesystem::path& path() const { return path_; }
  const ml::Model& model() const { return model_; }
  std::uint64_t size() const { return file_.size; }
  const std::filesystem::path& scratch() const { return temporary_.path(); }

 private:
  base::testing::TempFolder temporary_;
  std::filesystem::path path_;
  ml::ModelFile file_;
  ml::Model model_;
};

ModelFixture& fixture() {
  static ModelFixture made;
  return made;
}

std::int64_t peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Each iteration checks the file under a version folder of its own (a link to the one file),
// so that no check finds the file already verified.
void BM_VerifyModelFile(benchmark::State& state) {
  ModelFixture& made = fixture();
  const std::filesystem::path models_dir = made.scratch() / "verify";
  ml::Model model = made.model();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.version = "v" + std::to_string(round++);
    std::filesystem::create_directories(models_dir / model.name / model.version);
    std::filesystem::create_symlink(made.path(), models_dir / model.name / model.version / "model.bin");
    state.ResumeTiming();
    const auto verified = ml::verified_model_paths(models_dir, model, ml::kPlatformKey);
    if (!verified) {
      state.SkipWithError(verified.error().message().c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * made.size()));
}
BENCHMARK(BM_VerifyModelFile)->Unit(benchmark::kMillisecond)->Iterations(3);

class ServedModel {
 public:
  ServedModel() {
    sound_app::net::testing::clear_proxy_environment();
    server_.route("/bench/1/model.bin", sound_app::net::testing::Route::file(fixture().path()));
  }
  const sound_app::net::testing::LoopbackHttpsServer& server() const { return server_; }

 private:
  sound_app::net::testing::LoopbackHttpsServer server_;
};

void BM_DownloadModel(benchmark::State& state) {
  ModelFixture& made = fixture();
  ServedModel served;
  const std::filesystem::path models_dir = made.scratch() / "download";
  doc::jobs::Jobs jobs;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(models_dir);
    auto [sender, receiver] = doc::jobs::make_outcome_channel<doc::jobs::JobOutcome>();
    ml::ModelDownload download{"zorvik-sound/1.2.1 models",
                               models_dir,
                               served.server().url(""),
                               made.model(),
                               std::nullopt,
                               std::string(ml::kPlatformKey),
                               served.server().ca_file(),
                               jobs.add("download bench"),
                               jobs.notify_sender(),
                               std::move(sender)};
    state.ResumeTiming();
    ml::download_model_job(std::move(download));
    state.PauseTiming();
    const auto outcome = receiver.try_take();
    while (jobs.notify_receiver().try_receive()) {
    }
    if (!outcome || !outcome->is_done()) {
      state.SkipWithError("the download failed");
      break;
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * made.size()));
  state.counters["peak_rss_kib"] = static_cast<double>(peak_rss_kib());
}
BENCHMARK(BM_DownloadModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CurlDownloadPeer(benchmark::State& state) {
  ModelFixture& made = fixture();
  ServedModel served;
  const std::filesystem::path out = made.scratch() / "curl.bin";
  const std::string command = "curl -s --fail --cacert '" + served.server().ca_file().string() + "' -o '" +
                              out.string() + "' '" + served.server().url("/bench/1/model.bin") +
                              "' && sha256sum '" + out.string() + "' >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("curl or sha256sum failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * made.size()));
}
BENCHMARK(BM_CurlDownloadPeer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
