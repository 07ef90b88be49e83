/*
 * Runs a function on a detached thread that names itself first.
 */
#include "ai_connect/named_thread.h"

#include <pthread.h>

#include <string>
#include <system_error>
#include <thread>

namespace sound_app::ai_connect {

namespace {
// Linux limits a name to 16 bytes with its terminating zero and refuses longer ones.
constexpr std::size_t kSystemNameBytes = 15;
}

bool start_detached_thread(std::string_view name, std::function<void()> body) {
  try {
    std::thread thread([name = std::string(name.substr(0, kSystemNameBytes)), body = std::move(body)] {
#ifdef __APPLE__
      // macOS can name only the calling thread.
      pthread_setname_np(name.c_str());
#else
      pthread_setname_np(pthread_self(), name.c_str());
#endif
      body();
    });
    thread.detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace sound_app::ai_connect
