#pragma once

// The AI Connect session of a test app over a scripted editor window, with
// its data folder in a temporary home, and raw bridge connections that speak
// the socket protocol to its server.

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"
#include "ai_connect/session.h"
#include "ai_connect/tests/scripted_editor_entity.h"
#include "base/json/parse.h"
#include "base/testing/temp_folder.h"
#include "ui/test/harness.h"

namespace sound_app::ai::testing {

inline ai_connect::ServerIdentity session_identity() { return {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}; }

// The data folder lies in `home` while it lives.
class DataHome {
 public:
  DataHome() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) before_ = old;
    ::setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
  }
  ~DataHome() {
    if (before_) {
      ::setenv("XDG_DATA_HOME", before_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

 private:
  base::testing::TempFolder home_;
  std::optional<std::string> before_;
};

class LiveSession {
 public:
  LiveSession() {
    harness.render([](ui::ViewContext&) { return ui::div().id("editor").size_full().into_any_element(); });
    editor_entity = make_current_tool_editor(harness.app(), harness.window().handle(), editor);
    installed = shell::ai::install_ai_session(harness.app(), editor_tool_host(), session_identity());
  }
  ~LiveSession() { installed.on_quit(harness.app()); }
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  ui::App& app() { return harness.app(); }
  const shell::ai::Session& session() { return installed.session.read(app()); }
  ai_connect::AiPaths paths() const { return *ai_connect::AiPaths::for_app(session_identity().bundle_id); }

  void turn(bool on) {
    shell::ai::with_session(on, app());
    harness.run_until_idle();
  }

  // Runs the main queue until `done` holds; false after 10 s.
  template <class Done>
  bool pump_until(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness.run_until_idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Hands a call to the session as a bridge's connection thread would; the
  // call's reply comes to the receiver given back.
  base::Receiver<ai_connect::ToolReply> hand_over(std::uint64_t id, std::string tool, std::string_view args = "{}") {
    auto [sender, receiver] = base::make_channel<ai_connect::ToolReply>();
    ai_connect::AiEvent event{ai_connect::AiEvent::Call{
        ai_connect::ToolCall{"Claude", std::move(tool), *base::json::parse(args), id, std::move(sender), 1}}};
    (void)installed.session.update(app(), [&](shell::ai::Session& s, ui::Context<shell::ai::Session>& cx) {
      s.on_event(std::move(event), cx);
    });
    harness.run_until_idle();
    return std::move(receiver);
  }

  // A connection the server has welcomed, its greeting seen by the session.
  base::File greeted(const std::string& client) {
    auto connection = ai_connect::connect_local(paths().socket_file);
    EXPECT_TRUE(connection.has_value());
    if (!connection) return {};
    const std::string secret = base::testing::read_file_text(paths().secret_file);
    EXPECT_TRUE(ai_connect::write_client_message(connection->fd(), ai_connect::Hello{1, base::Secret(secret), client})
                    .has_value());
    auto welcome = ai_connect::read_server_message(connection->fd());
    EXPECT_TRUE(welcome && std::holds_alternative<ai_connect::Welcome>(*welcome));
    const std::size_t before = session().connections.size();
    EXPECT_TRUE(pump_until([&] { return session().connections.size() > before; }));
    return std::move(*connection);
  }

  void call(const base::File& connection, std::uint64_t id, std::string tool, std::string_view args = "{}") {
    EXPECT_TRUE(ai_connect::write_client_message(connection.fd(),
                                                 ai_connect::Call{id, std::move(tool), *base::json::parse(args)})
                    .has_value());
  }

  // The reply that comes back on `connection`, the main queue running meanwhile.
  std::optional<ai_connect::ToolReply> reply_on(const base::File& connection) {
    const bool readable = pump_until([&] {
      pollfd ready{connection.fd(), POLLIN, 0};
      return ::poll(&ready, 1, 0) == 1;
    });
    if (!readable) return std::nullopt;
    auto message = ai_connect::read_server_message(connection.fd());
    if (!message || !std::holds_alternative<ai_connect::Reply>(*message)) return std::nullopt;
    return std::get<ai_connect::Reply>(*message).result;
  }

  DataHome home;
  ui::test::Harness harness;
  std::shared_ptr<FakeToolEditor> editor = std::make_shared<FakeToolEditor>();
  ui::Entity<ScriptedEditorEntity> editor_entity;
  shell::ai::InstalledAiSession installed;
};

}  // namespace sound_app::ai::testing
