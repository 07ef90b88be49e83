#pragma once

// A JACK server of its own on the dummy driver, which keeps real time, for tests that play and
// record through real device streams.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/device_streams.h"
#include "engine/portaudio_library.h"

extern char** environ;

namespace sound_app::engine::testing {

// A JACK server of its own name on the dummy driver, for the test's lifetime.
class DummyJackServer {
 public:
  DummyJackServer() : name_("orv-soak-" + std::to_string(::getpid())) {
    std::vector<std::string> args = {"jackd", "--no-realtime", "-n", name_, "-d", "dummy",
                                     "-r", "48000", "-p", "1024", "-C", "2", "-P", "2"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    started_ = ::posix_spawnp(&pid_, "jackd", nullptr, nullptr, argv.data(), environ) == 0;
    ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
  }
  ~DummyJackServer() {
    if (started_) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  DummyJackServer(const DummyJackServer&) = delete;
  DummyJackServer& operator=(const DummyJackServer&) = delete;
  bool started() const { return started_; }

 private:
  std::string name_;
  pid_t pid_ = 0;
  bool started_ = false;
};

// Points ALSA at the tests' configuration without a device, so that PortAudio's ALSA host finds
// no card and the server's device is the only one; false without ORV_SOURCE_DIR.
inline bool use_no_alsa_device() {
  const char* source = std::getenv("ORV_SOURCE_DIR");
  if (source == nullptr) return false;
  const std::string alsa = std::string(source) + "/engine/tests/data/alsa-no-device.conf";
  ::setenv("ALSA_CONFIG_PATH", alsa.c_str(), 1);
  return true;
}

struct JackLibrary {
  std::unique_ptr<PortAudioLibrary> library;
  std::optional<std::string> device_id;  // the server's device, once PortAudio sees it
};

// PortAudio with the server's device: the server takes a moment to come up, and PortAudio sees
// JACK only once it has, so this opens the library again until it does (ten seconds at most).
inline JackLibrary open_jack_library() {
  using namespace std::chrono_literals;
  JackLibrary found;
  for (int attempt = 0; attempt < 100 && !found.device_id; ++attempt) {
    found.library.reset();
    auto opened = PortAudioLibrary::open();
    if (!opened) return found;
    found.library = std::move(*opened);
    if (auto devices = found.library->devices()) {
      for (const auto& device : *devices) {
        if (device->host() == "jack") found.device_id = device_id("jack", device->uid().value_or(""));
      }
    }
    if (!found.device_id) std::this_thread::sleep_for(100ms);
  }
  return found;
}

}  // namespace sound_app::engine::testing
