#pragma once

// Test doubles of what the play module reaches outside itself, and a player
// whose commands the test reads instead of an audio thread.

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/manual_clock.h"
#include "engine/engine_rings.h"
#include "engine/play/notices.h"
#include "engine/play/play_settings.h"
#include "engine/play/player.h"
#include "engine/strip_meters.h"

namespace sound_app::editor::play::testing {

struct ShownNotice {
  enum class Kind { Error, Plain, WithAction } kind;
  std::string text;
  std::string action_label;
  std::function<void()> action;
};

class RecordingNotices final : public Notices {
 public:
  void error(std::string_view text) override { shown.push_back({ShownNotice::Kind::Error, std::string(text), {}, {}}); }
  void plain(std::string_view text) override { shown.push_back({ShownNotice::Kind::Plain, std::string(text), {}, {}}); }
  void plain_with_action(std::string_view text, std::string_view label, std::function<void()> action) override {
    shown.push_back({ShownNotice::Kind::WithAction, std::string(text), std::string(label), std::move(action)});
  }
  std::vector<ShownNotice> shown;
};

class ScriptedSettings final : public PlaySettings {
 public:
  PlayPreferences preferences() const override { return prefs; }
  std::optional<std::string> audio_device_choices(std::optional<std::uint64_t> key,
                                                  engine::Direction direction) const override {
    asked_keys.emplace_back(key, direction);
    return device;
  }
  void show_settings(std::string_view page) override { pages_shown.emplace_back(page); }
  void mark_lesson_step(std::string_view step) override { lesson_steps.emplace_back(step); }

  PlayPreferences prefs;
  std::optional<std::string> device;
  mutable std::vector<std::pair<std::optional<std::uint64_t>, engine::Direction>> asked_keys;
  std::vector<std::string> pages_shown;
  std::vector<std::string> lesson_steps;
};

// A graph that only travels: a rate and one strip's meters.
class TravellingGraph final : public engine::EngineGraph {
 public:
  explicit TravellingGraph(std::uint32_t rate, std::size_t strips = 1)
      : rate_(rate), meters_(std::make_shared<engine::StripMeters>(strips)) {}
  std::uint32_t sample_rate() const override { return rate_; }
  std::shared_ptr<engine::StripMeters> meters() const override { return meters_; }
  engine::MixGraph* mix_graph() override { return nullptr; }

 private:
  std::uint32_t rate_;
  std::shared_ptr<engine::StripMeters> meters_;
};

// The audio end of a player's rings, read by the test: the player looks like
// one driving a device whose callback never runs.
class CommandTap {
 public:
  explicit CommandTap(engine::EngineRings rings) : end_(std::move(rings)) {}
  ~CommandTap() { drain(); }

  // The commands sent since the last drain, their objects freed.
  std::vector<engine::EngineCommand> drain() {
    std::vector<engine::EngineCommand> sent;
    engine::EngineCommand command;
    while (end_.next_command(command)) {
      engine::release_command_object(command);
      sent.push_back(command);
    }
    return sent;
  }

 private:
  engine::EngineRingAudioEnd end_;
};

struct TappedPlayer {
  std::unique_ptr<CommandTap> tap;
  Player player;
  std::shared_ptr<engine::EngineStatus> status;  // what the test plays audio thread for
};

inline TappedPlayer tapped_player(std::uint32_t rate, const base::Clock& clock) {
  engine::EngineRings rings = engine::make_engine_rings();
  auto tap = std::make_unique<CommandTap>(rings);
  auto status = std::make_shared<engine::EngineStatus>();
  engine::OutputStream output;
  output.status = std::make_shared<engine::StreamStatus>();
  output.handle = std::make_unique<engine::EngineHandle>(std::move(rings), rate, status);
  output.config.rate = rate;
  output.config.channels = 2;
  output.meter.sample_rate = rate;
  return TappedPlayer{std::move(tap), Player(std::move(output), clock), std::move(status)};
}

// Sets an environment variable for the life of the guard.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (before_) {
      ::setenv(name_, before_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

}  // namespace sound_app::editor::play::testing
