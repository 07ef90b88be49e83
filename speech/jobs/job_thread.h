#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace doc::jobs {

inline constexpr std::size_t kJobThreadStack = 2 * 1024 * 1024;
// Linux keeps thread names of at most 15 bytes.
inline constexpr std::size_t kThreadNameBytes = 15;

using JobBody = std::move_only_function<void()>;

// The system call that starts a thread, replaceable to exercise a failed start.
using ThreadStarter = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// "job: {name}", cut at a character boundary to the bytes a thread name may hold.
std::string job_thread_name(std::string_view job_name);

// Runs `body` once on a new detached thread named job_thread_name(name) with a 2 MiB stack;
// nobody joins it. When the thread cannot start, logs "could not start a job thread: {}" and
// drops the body unrun. A failure that escapes the body is logged, and the thread ends.
void spawn_job_thread(std::string_view job_name, JobBody body, ThreadStarter start = &pthread_create);

}  // namespace doc::jobs
