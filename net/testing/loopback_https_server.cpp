/*
 * Runs a scripted TLS server inside the test process. The constructor makes a key and certificate,
 * writes the certificate out as the clients' authority file and starts an accepting thread; that
 * thread gives each connection a thread of its own, which reads one request, records it and sends
 * the route found for its path. State's mutex guards what these threads share with the test's
 * calls. Shutdown depends on its order: mark stopping, wake the blocked threads, join the
 * acceptor, join the connections, and only then free the TLS context.
 */
#include "net/testing/loopback_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/panic_note.h"
#include "base/testing/temp_folder.h"
#include "net/testing/loopback_socket.h"

namespace sound_app::net::testing {
namespace {

// Plain pointers without a destructor: whoever receives the pair frees both, as the server's
// constructor does once the TLS context holds its own references.
struct KeyAndCertificate {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
};

void add_extension(X509* certificate, int id, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // Issuer and subject are the same certificate because it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value.c_str());
  if (extension == nullptr) {
    base::fatal("the test certificate cannot be made");
  }
  // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it
  // after those already present.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// A self-signed certificate for `name`, which serves as its own authority.
KeyAndCertificate make_certificate(const std::string& name) {
  KeyAndCertificate made;
  made.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  made.certificate = X509_new();
  if (made.key == nullptr || made.certificate == nullptr) {
    base::fatal("the test certificate cannot be made");
  }
  // X.509 counts versions from zero, so 2 means version 3, the one that may carry extensions.
  X509_set_version(made.certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(made.certificate), 1);
  // Valid from an hour ago until a day from now, so a small clock difference does not make it "not
  // yet valid".
  X509_gmtime_adj(X509_getm_notBefore(made.certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(made.certificate), 86400);
  X509_set_pubkey(made.certificate, made.key);
  X509_NAME* subject = X509_get_subject_name(made.certificate);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()),
                             -1, -1, 0);
  X509_set_issuer_name(made.certificate, subject);
  in_addr ip{};
  const bool is_ip = inet_pton(AF_INET, name.c_str(), &ip) == 1;
  add_extension(made.certificate, NID_subject_alt_name, (is_ip ? "IP:" : "DNS:") + name);
  add_extension(made.certificate, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(made.certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
  // Signing comes last because the signature covers every field and extension set above.
  if (X509_sign(made.certificate, made.key, EVP_sha256()) == 0) {
    base::fatal("the test certificate cannot be signed");
  }
  return made;
}

void write_certificate(X509* certificate, const std::filesystem::path& path) {
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr || PEM_write_X509(out, certificate) != 1) {
    base::fatal("the test certificate cannot be written");
  }
  std::fclose(out);
}

std::string status_reason(std::uint16_t status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      // Clients go by the number, so other codes share one word: 410 is sent as "HTTP/1.1 410
      // Status".
      return "Status";
  }
}

}  // namespace

void clear_proxy_environment() {
  for (const char* name : {"ALL_PROXY", "all_proxy", "HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy",
                           "NO_PROXY", "no_proxy"}) {
    ::unsetenv(name);
  }
}

// Binding to port 0 makes the system pick a free port, which getsockname reads back. The socket
// never listens and is closed before the return, so a connection attempt finds no listener there.
std::uint16_t closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    base::fatal("no free loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// The mutex guards stopping, routes, counts, last_requests and open_connections. The settings, the
// authority file's path and the TLS context are set before the acceptor starts and only read while
// threads run. The connections vector grows on the acceptor thread alone, and the destructor reads
// it after joining that thread.
struct LoopbackHttpsServer::State {
  ServerSettings settings;
  base::testing::TempFolder folder;
  std::filesystem::path ca_file;
  SSL_CTX* tls = nullptr;
  LoopbackSocket socket;

  mutable std::mutex mutex;
  std::condition_variable stopping_changed;
  bool stopping = false;
  std::map<std::string, Route, std::less<>> routes;
  std::map<std::string, std::size_t, std::less<>> counts;
  std::map<std::string, std::string, std::less<>> last_requests;
  std::set<int> open_connections;

  std::thread acceptor;
  std::vector<std::thread> connections;

  void accept_loop();
  void serve(int fd);
  void answer(SSL* ssl, const std::string& path);
  bool send_all(SSL* ssl, std::string_view bytes);
  void wait_until_stopping() {
    std::unique_lock lock(mutex);
    // The predicate is checked before sleeping, so a thread that arrives after the notification
    // returns at once instead of waiting forever.
    stopping_changed.wait(lock, [&] { return stopping; });
  }
};

LoopbackHttpsServer::LoopbackHttpsServer(ServerSettings settings) : state_(std::make_unique<State>()) {
  State& state = *state_;
  // A client that hangs up mid-answer must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  state.settings = std::move(settings);
  const KeyAndCertificate made = make_certificate(state.settings.certificate_name);
  state.ca_file = state.folder.path() / "authority.pem";
  write_certificate(made.certificate, state.ca_file);
  state.tls = SSL_CTX_new(TLS_server_method());
  if (state.tls == nullptr || SSL_CTX_use_certificate(state.tls, made.certificate) != 1 ||
      SSL_CTX_use_PrivateKey(state.tls, made.key) != 1) {
    base::fatal("the test server cannot start TLS");
  }
  X509_free(made.certificate);
  EVP_PKEY_free(made.key);

  // Started last, since the new thread may serve a connection at once and needs the TLS context in
  // place.
  state.acceptor = std::thread([&state] { state.accept_loop(); });
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
  State& state = *state_;
  {
    const std::lock_guard lock(state.mutex);
    state.stopping = true;
    // A thread blocked in a TLS read, write or handshake does not watch the flag; shutting its
    // socket down makes that call return. The descriptor stays open here, because its serving
    // thread closes it.
    for (const int fd : state.open_connections) {
      ::shutdown(fd, SHUT_RDWR);
    }
  }
  state.stopping_changed.notify_all();
  state.socket.wake();
  // The acceptor goes first: once it has ended, no thread can be added to the vector walked below.
  state.acceptor.join();
  for (std::thread& connection : state.connections) {
    connection.join();
  }
  SSL_CTX_free(state.tls);
}

void LoopbackHttpsServer::State::accept_loop() {
  for (;;) {
    const int fd = socket.accept_next();
    if (fd < 0) {
      return;
    }
    const std::lock_guard lock(mutex);
    // A connection can be accepted just as the destructor runs. If the destructor has already gone
    // through open_connections, nobody would shut this one down, so it is closed here instead of
    // being served.
    if (stopping) {
      ::close(fd);
      return;
    }
    open_connections.insert(fd);
    connections.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackHttpsServer::State::serve(int fd) {
  // The TCP connection stays open with the client's first handshake message unanswered until the
  // server stops.
  if (!settings.handshake) {
    wait_until_stopping();
  } else if (SSL* ssl = SSL_new(tls); ssl != nullptr) {
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      std::string request;
      std::array<char, 4096> buffer{};
      // The headers may arrive over several reads, so they are gathered until the blank line that
      // ends them, or until 64 KiB have come in. No request body is read.
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int got = SSL_read(ssl, buffer.data(), static_cast<int>(buffer.size()));
        if (got <= 0) {
          break;
        }
        request.append(buffer.data(), static_cast<std::size_t>(got));
      }
      // The path lies between the first two spaces: in "GET /file HTTP/1.1" they are at 3 and 9,
      // which gives the five characters "/file".
      const std::size_t path_start = request.find(' ');
      const std::size_t path_end = request.find(' ', path_start + 1);
      if (path_start != std::string::npos && path_end != std::string::npos) {
        const std::string path = request.substr(path_start + 1, path_end - path_start - 1);
        {
          // Recorded before the answer goes out, so a client that holds its answer finds its
          // request already counted. The stored text leaves out the closing blank line, so its
          // last header has no line end.
          const std::lock_guard lock(mutex);
          ++counts[path];
          last_requests[path] = request.substr(0, request.find("\r\n\r\n"));
        }
        answer(ssl, path);
      }
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
  }
  // Erasing and closing under one lock keeps the destructor from shutting down a descriptor number
  // that the system has already given to something else.
  const std::lock_guard lock(mutex);
  open_connections.erase(fd);
  ::close(fd);
}

bool LoopbackHttpsServer::State::send_all(SSL* ssl, std::string_view bytes) {
  while (!bytes.empty()) {
    // SSL_write takes its length as an int, so a long text goes out in steps of at most 1 MiB.
    const int sent = SSL_write(ssl, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
    if (sent <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void LoopbackHttpsServer::State::answer(SSL* ssl, const std::string& path) {
  // The route is copied under the lock and sent without it, so a slow or stalled transfer blocks
  // neither other connections nor a test that replaces the route.
  Route route;
  {
    const std::lock_guard lock(mutex);
    const auto found = routes.find(path);
    if (found == routes.end()) {
      route.status = 404;
      route.body = "not found";
    } else {
      route = found->second;
    }
  }
  std::ifstream file;
  std::uint64_t length = route.body.size();
  if (route.body_file) {
    file.open(*route.body_file, std::ios::binary);
    std::error_code ignored;
    length = std::filesystem::file_size(*route.body_file, ignored);
  }
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + status_reason(route.status) + "\r\n";
  if (route.location) {
    head += "Location: " + *route.location + "\r\n";
  }
  // The full length is announced even when the route ends early; this is how a client can tell
  // that bytes are missing.
  head += "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  if (!send_all(ssl, head)) {
    return;
  }
  // An unset limit counts as the whole body. With 100,000 bytes and stall_after 1000, the limit is
  // 1000 while the header still says 100,000.
  const std::uint64_t limit = std::min(route.close_after.value_or(length), route.stall_after.value_or(length));
  std::uint64_t sent = 0;
  std::vector<char> piece(1 << 20);
  while (sent < limit) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), limit - sent));
    std::string_view bytes;
    if (route.body_file) {
      file.read(piece.data(), static_cast<std::streamsize>(wanted));
      bytes = std::string_view(piece.data(), static_cast<std::size_t>(file.gcount()));
    } else {
      bytes = std::string_view(route.body).substr(static_cast<std::size_t>(sent), wanted);
    }
    if (bytes.empty() || !send_all(ssl, bytes)) {
      return;
    }
    sent += bytes.size();
  }
  // Returning would close the connection, so a stalled route waits here with its body incomplete.
  // A stall point at or past the end has nothing to hold back and closes normally.
  if (route.stall_after && sent < length) {
    wait_until_stopping();
  }
}

void LoopbackHttpsServer::route(std::string path, Route route) {
  const std::lock_guard lock(state_->mutex);
  // A path that already has a route gets the new one, also while the server runs; answers already
  // being sent keep their copy.
  state_->routes.insert_or_assign(std::move(path), std::move(route));
}

std::string LoopbackHttpsServer::url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(state_->socket.port()) + std::string(path);
}

std::uint16_t LoopbackHttpsServer::port() const { return state_->socket.port(); }

const std::filesystem::path& LoopbackHttpsServer::ca_file() const { return state_->ca_file; }

std::size_t LoopbackHttpsServer::requests(std::string_view path) const {
  const std::lock_guard lock(state_->mutex);
  const auto found = state_->counts.find(path);
  return found == state_->counts.end() ? 0 : found->second;
}

std::string LoopbackHttpsServer::last_request(std::string_view path) const {
  const std::lock_guard lock(state_->mutex);
  const auto found = state_->last_requests.find(path);
  return found == state_->last_requests.end() ? std::string() : found->second;
}

}  // namespace sound_app::net::testing
