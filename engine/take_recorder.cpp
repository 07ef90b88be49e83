/*
 * Runs a take's writer on a named thread and winds it down from the owning side. Ending goes in
 * one order: capturing is switched off, the stop flag is raised, then the writer's future is
 * waited on. finish() does this and turns the writer's result and the capture counters into a
 * Take, while destruction and move assignment go through stop_and_wait() and drop the result.
 */
#include "engine/take_recorder.h"

#include <pthread.h>

#include <utility>

namespace sound_app::engine {
namespace {

base::AudioError writer_stopped() {
  return base::AudioError::device("the recording writer stopped unexpectedly");
}

}  // namespace

std::future<TakeWriterResult> start_take_writer(std::move_only_function<TakeWriterResult()> body) {
  // launch::async forces a real thread; a deferred task would run only inside wait() or get().
  return std::async(std::launch::async, [body = std::move(body)]() mutable {
    pthread_setname_np(pthread_self(), "audio-record");
    return body();
  });
}

TakeRecorder& TakeRecorder::operator=(TakeRecorder&& other) noexcept {
  if (this != &other) {
    stop_and_wait();
    path = std::move(other.path);
    writer = std::move(other.writer);
    stop = std::move(other.stop);
    capture = std::move(other.capture);
    sample_rate = other.sample_rate;
    channels = other.channels;
  }
  return *this;
}

TakeRecorder::~TakeRecorder() { stop_and_wait(); }

void TakeRecorder::stop_and_wait() noexcept {
  if (!writer.valid()) return;
  if (capture) capture->active.store(0);
  if (stop) stop->store(true);
  // wait() does not rethrow what the body threw, as get() would; this function is noexcept.
  writer.wait();
}

std::expected<Take, base::AudioError> TakeRecorder::finish() {
  // Whatever happens below, this recorder lets go of its shares.
  const std::shared_ptr<CaptureRecord> record = std::exchange(capture, nullptr);
  const std::shared_ptr<std::atomic<bool>> stop_flag = std::exchange(stop, nullptr);
  std::future<TakeWriterResult> thread = std::exchange(writer, {});

  if (record) {
    record->active.store(0);
  }
  if (stop_flag) {
    stop_flag->store(true);
  }
  if (!thread.valid()) {
    return std::unexpected(writer_stopped());
  }
  TakeWriterResult result = std::unexpected(writer_stopped());
  try {
    result = thread.get();
  } catch (...) {
    return std::unexpected(writer_stopped());
  }
  if (!result) {
    return std::unexpected(std::move(result.error()));
  }
  Take take;
  take.path = path;
  take.frames = result->frames;
  take.end = result->end;
  take.sample_rate = sample_rate;
  take.channels = channels;
  if (record) {
    take.dropped_frames = record->dropped_frames.load();
    // Frame 0 is a valid start, so a separate flag tells whether take_start was set.
    if (record->started.load() != 0) {
      take.start = record->take_start.load();
    }
  }
  return take;
}

}  // namespace sound_app::engine
