/*
 * Each starter pairs a job body with the finish handler for its kind and passes both to the
 * executor through `run_job`. The request moves into the body, which runs on the worker; the
 * context moves into the continuation, so the worker never touches it.
 */
#include "engine/play/job_runners.h"

#include <utility>

namespace sound_app::editor::play {
namespace {

// `handlers` is captured by reference and must outlive every continuation that can still run. The
// executor stores both callables in `std::function`, so requests and contexts have to be copyable.
template <class Result, class Body, class Finish>
void run_job(Executor& executor, Body body, FinishHandlers& handlers, Finish finish, JobContext context) {
  run_then<Result>(executor, std::move(body),
                   [&handlers, finish, context = std::move(context)](Result result) mutable {
                     (handlers.*finish)(std::move(result), std::move(context));
                   });
}

}  // namespace

void start_operation_job(Executor& executor, FinishHandlers& handlers, ApprovedChange question,
                         OperationRequest request, JobContext context) {
  // Both questions run the same job; only the handler that receives the result differs.
  const auto finish = question == ApprovedChange::First ? &FinishHandlers::first_approved_change
                                                        : &FinishHandlers::second_approved_change;
  // The body moves its request out when it runs, so it is good for one run only.
  run_job<JobResult>(
      executor, [request = std::move(request)]() mutable { return run_operation_job(std::move(request)); },
      handlers, finish, std::move(context));
}

void start_rack_job(Executor& executor, FinishHandlers& handlers, RackRequest request, JobContext context) {
  run_job<JobResult>(
      executor, [request = std::move(request)]() mutable { return run_rack_job(std::move(request)); }, handlers,
      &FinishHandlers::rack_applied, std::move(context));
}

void start_convert_job(Executor& executor, FinishHandlers& handlers, ConvertRequest request, JobContext context) {
  run_job<JobResult>(
      executor, [request = std::move(request)]() mutable { return convert_job(std::move(request)); }, handlers,
      &FinishHandlers::converted, std::move(context));
}

void start_repair_job(Executor& executor, FinishHandlers& handlers, RepairRequest request, JobContext context) {
  // Unlike the other jobs, this one delivers bare samples or an audio error, without markers or a
  // view. The slot is a shared pointer, so the job works on the same object as its other holders.
  run_job<RepairResult>(
      executor,
      [request = std::move(request)] {
        return dsp::suggest_repair_job(request.file, request.target_index, request.slot, request.apply);
      },
      handlers, &FinishHandlers::repair_suggested, std::move(context));
}

void start_spectral_job(Executor& executor, FinishHandlers& handlers, SpectralRequest request,
                        JobContext context) {
  run_job<JobResult>(
      executor, [request = std::move(request)]() mutable { return spectral_region_job(std::move(request)); },
      handlers, &FinishHandlers::spectral_edited, std::move(context));
}

}  // namespace sound_app::editor::play
