/*
 * Starts a detached thread for a job body and hands the body over in a heap-allocated Launch. The
 * caller owns the Launch until the start succeeds, and run_job owns and frees it from then on.
 */
#include "speech/jobs/job_thread.h"

#include <exception>
#include <memory>

#include "base/io_error.h"
#include "base/log.h"

namespace doc::jobs {
namespace {

constexpr const char* kLogTarget = "doc::jobs";

struct Launch {
  std::string name;
  JobBody body;
};

void set_own_thread_name(const std::string& name) {
#ifdef __APPLE__
  pthread_setname_np(name.c_str());
#else
  pthread_setname_np(pthread_self(), name.c_str());
#endif
}

void* run_job(void* argument) {
  const std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
  set_own_thread_name(launch->name);
  // An exception that left a thread's start function would end the whole process.
  try {
    launch->body();
  } catch (const std::exception& failure) {
    ORV_LOG_ERROR(kLogTarget, "the job thread {} ended by a failure: {}", launch->name, failure.what());
  } catch (...) {
    ORV_LOG_ERROR(kLogTarget, "the job thread {} ended by a failure", launch->name);
  }
  return nullptr;
}

}  // namespace

std::string job_thread_name(std::string_view job_name) {
  std::string name = "job: ";
  name += job_name;
  if (name.size() <= kThreadNameBytes) {
    return name;
  }
  // The name is longer than 15 bytes here, so name[15] exists. Bytes of the form 10xxxxxx continue
  // a UTF-8 character: if one fills bytes 14 and 15, the cut steps back from 15 to 14 and drops it
  // whole.
  std::size_t cut = kThreadNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  name.resize(cut);
  return name;
}

void spawn_job_thread(std::string_view job_name, JobBody body, ThreadStarter start) {
  auto launch = std::make_unique<Launch>(Launch{job_thread_name(job_name), std::move(body)});
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kJobThreadStack);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int failure = start(&thread, &attributes, &run_job, launch.get());
  pthread_attr_destroy(&attributes);
  if (failure != 0) {
    ORV_LOG_ERROR(kLogTarget, "could not start a job thread: {}", base::IoError::from_errno(failure));
    return;
  }
  // The new thread may have freed the Launch already, so the pointer is given up without touching
  // the object.
  static_cast<void>(launch.release());
}

}  // namespace doc::jobs
