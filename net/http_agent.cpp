/*
 * Fetches an address over HTTPS with libcurl and hands the status and the body, piece by piece, to
 * the caller's reader. Each get builds a Transfer on its stack, and the curl callbacks record
 * there when bytes last came and why they broke off. Curl reports a broken-off transfer as a plain
 * failure, so get looks at those flags before curl's own result code. The curl handle lives as
 * long as the agent and serves one get at a time.
 */
#include "net/http_agent.h"

#include <curl/curl.h>

#include <fmt/format.h>

#include <mutex>

#include "base/panic_note.h"

namespace sound_app::net {
namespace {

// Global set-up must come before any handle is made; call_once makes agents built on several
// threads at once wait for the same single run.
void initialise_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      base::fatal("the HTTPS client cannot start");
    }
  });
}

using SteadyClock = std::chrono::steady_clock;

struct Transfer {
  const AnswerReader* reader;
  const std::atomic<bool>* cancel;
  CURL* curl;
  std::chrono::milliseconds stall_limit;
  // Starts when the Transfer is built, so the time spent connecting and waiting for the first
  // header counts towards the stall limit.
  SteadyClock::time_point last_byte = SteadyClock::now();
  bool status_given = false;
  bool stopped = false;
  bool cancelled = false;
  bool stalled = false;
  std::uint16_t status = 0;

  std::uint16_t response_code() const {
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<std::uint16_t>(code);
  }

  // Reports the status once, ahead of the first body piece. When the reader declines it, stopped
  // is set so that get returns an answer and not an error.
  bool give_status() {
    status_given = true;
    status = response_code();
    if (reader->on_status && !reader->on_status(status)) {
      stopped = true;
      return false;
    }
    return true;
  }
};

// The headers are not read, but their arrival counts as progress, redirects included.
std::size_t receive_header(char*, std::size_t size, std::size_t count, void* user) {
  static_cast<Transfer*>(user)->last_byte = SteadyClock::now();
  return size * count;
}

std::size_t receive_piece(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.last_byte = SteadyClock::now();
  const std::size_t length = size * count;
  // Curl does not pass on the bodies of redirects it follows, so the code at the first piece is
  // that of the final response.
  if (!transfer.status_given && !transfer.give_status()) {
    return CURL_WRITEFUNC_ERROR;
  }
  if (transfer.reader->on_piece &&
      !transfer.reader->on_piece(std::span(reinterpret_cast<const std::uint8_t*>(data), length))) {
    transfer.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

// Called often while bytes flow and about once a second while none do.
int poll_transfer(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  // The flag may be set from another thread. It guards no other data, so relaxed order is enough.
  if (transfer.cancel != nullptr && transfer.cancel->load(std::memory_order_relaxed)) {
    transfer.cancelled = true;
    return 1;
  }
  // Measures the gap since the last bytes, not the total time, so a slow but steady download is
  // never cut off here.
  if (SteadyClock::now() - transfer.last_byte > transfer.stall_limit) {
    transfer.stalled = true;
    return 1;
  }
  return 0;
}

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// With no headers the list is null, which curl takes as no extra headers.
HeaderList header_list(std::span<const std::string_view> headers) {
  curl_slist* list = nullptr;
  for (const std::string_view header : headers) {
    // Curl copies the string, so the temporary may go. The result is kept apart from list because
    // null means failure.
    curl_slist* longer = curl_slist_append(list, std::string(header).c_str());
    if (longer == nullptr) {
      base::fatal("the HTTPS client is out of memory");
    }
    list = longer;
  }
  return HeaderList(list);
}

}  // namespace

// Sole owner of the curl handle; a copy would clean it up twice.
struct HttpAgent::Handle {
  Handle() : curl(curl_easy_init()) {
    if (curl == nullptr) {
      base::fatal("the HTTPS client cannot start");
    }
  }
  ~Handle() { curl_easy_cleanup(curl); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  CURL* curl;
};

HttpAgent::HttpAgent(HttpAgentSettings settings) : settings_(std::move(settings)) {
  initialise_curl_once();
  handle_ = std::make_unique<Handle>();
}
// Defaulted here, where Handle is a complete type, as unique_ptr needs to destroy it. An agent
// that was moved from has no handle and must not call get.
HttpAgent::HttpAgent(HttpAgent&&) noexcept = default;
HttpAgent& HttpAgent::operator=(HttpAgent&&) noexcept = default;
HttpAgent::~HttpAgent() = default;

std::expected<Answer, UpdateError> HttpAgent::get(std::string_view address, const AnswerReader& reader,
                                                  const std::atomic<bool>* cancel,
                                                  std::span<const std::string_view> headers) {
  CURL* curl = handle_->curl;
  // Clears the options of the previous get but keeps open connections and the DNS cache for reuse.
  curl_easy_reset(curl);
  Transfer transfer{&reader, cancel, curl, settings_.stall_limit};
  char error_text[CURL_ERROR_SIZE] = {};
  const std::string url(address);
  const std::string ca_file = settings_.ca_file ? settings_.ca_file->string() : std::string();

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  // Keeps curl from using signals for its timeouts, which would be unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, settings_.allow_local_http ? "http,https" : "https");
  // Applies even when plain http is allowed for the first address: a redirect has to lead to
  // https. A sixth redirect fails the transfer.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!ca_file.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
    // With a CA file given, the default certificate directory is switched off, so it adds no
    // further roots.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connect_limit.count()));
  if (!settings_.user_agent.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERAGENT, settings_.user_agent.c_str());
  }
  const HeaderList extra_headers = header_list(headers);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, extra_headers.get());
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, receive_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receive_piece);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl calls the progress function only with this set to 0; otherwise neither cancelling nor the
  // stall limit would work.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, poll_transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  // The buffer and the header list die with this call while the handle lives on, so it must not
  // keep pointers to them.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  if (transfer.cancelled) {
    return std::unexpected(UpdateError::cancelled());
  }
  if (transfer.stalled) {
    return std::unexpected(UpdateError::network(
        fmt::format("nothing arrived for {:g} s", std::chrono::duration<double>(settings_.stall_limit).count())));
  }
  // A reader that has had enough is a success: the answer carries the status and is marked as
  // stopped.
  if (transfer.stopped) {
    return Answer{transfer.status, true};
  }
  if (code != CURLE_OK) {
    return std::unexpected(UpdateError::network(error_text[0] != '\0' ? error_text : curl_easy_strerror(code)));
  }
  // An empty body never reaches receive_piece, so the reader hears the status here. It can still
  // decline, which the returned flag shows.
  if (!transfer.status_given) {
    transfer.give_status();
  }
  return Answer{transfer.status, transfer.stopped};
}

HttpAgent build_http_agent(std::string_view user_agent, bool allow_local_http,
                           std::optional<std::filesystem::path> ca_file) {
  HttpAgentSettings settings;
  settings.ca_file = std::move(ca_file);
  settings.user_agent = std::string(user_agent);
  settings.allow_local_http = allow_local_http;
  return HttpAgent(std::move(settings));
}

}  // namespace sound_app::net
