// The cost of a log record through the facade into the file logger: one the
// level filter drops and one written to standard error (here /dev/null) and to
// app.log, from 1 and 8 threads.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/file_logger.h"
#include "base/testing/temp_folder.h"

namespace {

struct LoggerFixture {
  LoggerFixture() {
    null_fd = ::open("/dev/null", O_WRONLY);
    logger = std::make_shared<base::log::FileLogger>(
        null_fd, [] { return base::log::local_time_text(::time(nullptr)); });
    logger->open_log_file(folder / "logs");
    previous = base::log::replace_logger(logger);
    base::log::set_max_level(base::log::Level::Info);
  }
  ~LoggerFixture() {
    base::log::replace_logger(previous);
    logger.reset();
    ::close(null_fd);
  }

  base::testing::TempFolder folder;
  int null_fd = -1;
  std::shared_ptr<base::log::FileLogger> logger;
  std::shared_ptr<base::log::Logger> previous;
};

LoggerFixture& fixture() {
  static LoggerFixture instance;
  return instance;
}

void BM_FilteredRecord(benchmark::State& state) {
  fixture();
  int value = 0;
  for (auto _ : state) {
    ORV_LOG_DEBUG("sound_app::engine::render", "block {} of {} rendered", value, 4096);
    benchmark::DoNotOptimize(++value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilteredRecord)->Threads(1)->Threads(8)->UseRealTime();

void BM_WrittenRecord(benchmark::State& state) {
  fixture();
  int value = 0;
  for (auto _ : state) {
    ORV_LOG_INFO("sound_app::engine::render", "block {} of {} rendered", value++, 4096);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrittenRecord)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
