/*
 * Launches the application from a bridge process without tying the two together. The path of the
 * running executable decides how: on macOS an enclosing bundle is handed to the system's open
 * command, otherwise the process table is searched for a running copy before the same executable
 * is spawned. Nothing reports back whether the launch worked.
 */
#include "ai_connect/app_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "ai_connect/named_thread.h"
#include "ai_connect/peer_check.h"
#include "platform/peer_credentials.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace sound_app::ai_connect {

namespace {

// The process table also holds entries that are not processes, such as "self" and "meminfo".
bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The arguments of a process, from its NUL-separated command line.
std::vector<std::string> arguments_of(const std::filesystem::path& cmdline) {
  std::ifstream in(cmdline, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t at = 0;
  while (at < text.size()) {
    // The min turns a missing final NUL into the end of the text. For "app\0--mcp\0", 10 bytes
    // long, end is 3 and then 9, and at reaches 10, which stops the loop with two arguments.
    const std::size_t end = std::min(text.find('\0', at), text.size());
    arguments.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return arguments;
}

// Runs `program` with `arguments` in a session of its own, its standard streams
// on /dev/null; a thread waits for its end so that it leaves no zombie.
void spawn_detached(const std::string& program, std::vector<std::string> arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
#ifdef POSIX_SPAWN_SETSID
  // A session of its own keeps terminal signals meant for the bridge, such as an interrupt, away
  // from the application.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
  arguments.insert(arguments.begin(), program);
  // These pointers lead into the strings of arguments, so that vector must not change until
  // posix_spawn has returned.
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = -1;
  // posix_spawn returns the error number itself, with 0 for success, and does not report through
  // errno.
  const int failed = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (failed == 0) {
    (void)start_detached_thread("ai-connect-reap", [child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    });
  }
}

}  // namespace

// Climbs one folder at a time: /A/Demo.app/Contents/MacOS/demo passes demo, MacOS and Contents and
// returns /A/Demo.app.
std::optional<std::filesystem::path> find_app_bundle(const std::filesystem::path& executable) {
  for (std::filesystem::path at = executable; !at.empty(); at = at.parent_path()) {
    const std::string name = at.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.substr(dot + 1) == "app") {
      return at;
    }
    // The root is its own parent, so without this test the climb from an absolute path would never
    // end.
    if (at == at.parent_path()) {
      break;
    }
  }
  return std::nullopt;
}

bool runs_as_app(const std::filesystem::path& executable, const std::filesystem::path& processes) {
  std::error_code error;
  // With the error code given, a folder that cannot be opened yields an empty range, and the
  // answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(processes, error)) {
    const std::string pid = entry.path().filename().string();
    struct stat info {};
    // The owner of a process's folder is the user it runs as; copies run by other users do not
    // count.
    if (!all_digits(pid) || ::stat(entry.path().c_str(), &info) != 0 || info.st_uid != ::geteuid()) {
      continue;
    }
    std::error_code link_error;
    const std::filesystem::path program = std::filesystem::read_symlink(entry.path() / "exe", link_error);
    // The link cannot be read when, for example, the process has ended since the folder was
    // listed.
    if (link_error || !same_components(program, executable)) {
      continue;
    }
    const std::vector<std::string> arguments = arguments_of(entry.path() / "cmdline");
    // A copy without any argument is the application too; only "--mcp" in first place marks a
    // bridge, such as the caller itself.
    if (arguments.size() < 2 || arguments[1] != "--mcp") {
      return true;
    }
  }
  return false;
}

void start_app() {
  auto executable = platform::current_executable();
  if (!executable) {
    return;
  }
#ifdef __APPLE__
  // No search for a running copy is needed here, since open brings a running application forward
  // instead of starting a second one.
  if (const auto bundle = find_app_bundle(*executable)) {
    spawn_detached("/usr/bin/open", {bundle->string()});
    return;
  }
#endif
  if (runs_as_app(*executable)) {
    return;
  }
  spawn_detached(*executable, {});
}

}  // namespace sound_app::ai_connect
