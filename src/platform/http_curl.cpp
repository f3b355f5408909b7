// HTTP GET through libcurl's multi interface, so that the wait can be bounded by the
// program's one time-out per phase rather than by libcurl's one-second progress ticks.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/end_request.h"
#include "platform/http_text.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz {
namespace {

// A body larger than this is no page the program could use; it is treated as no answer.
constexpr std::size_t kMaxBodyBytes = 16u << 20;
constexpr int kPollStepMs = 20;

using SteadyClock = std::chrono::steady_clock;

void globalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isWebAddress(std::string_view url) {
  const std::string head = text::toLower(url.substr(0, 8));
  return head.starts_with("http://") || head.starts_with("https://");
}

struct Transfer {
  std::string body;
  bool tooLarge = false;
  std::optional<std::string> date;
  std::string contentType;
  SteadyClock::time_point lastActivity;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t->lastActivity = SteadyClock::now();
  if (t->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t->lastActivity = SteadyClock::now();
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new header block (after an interim answer such as 100): only the last one counts.
    t->date.reset();
    t->contentType.clear();
    return n;
  }
  auto field = http::headerField(line);
  if (!field) return n;
  if (field->name == "date") t->date = std::move(field->value);
  else if (field->name == "content-type") t->contentType = std::move(field->value);
  return n;
}

// Proxies from the environment still apply, but never to the loopback servers.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* var : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(var); v && *v) {
      list += ',';
      list += v;
    }
  }
  return list;
}

class CurlHttp : public Http {
 public:
  CurlHttp() { globalInitOnce(); }

  HttpResult get(std::string_view url, long timeoutMs) override {
    HttpResult result;
    if (!isWebAddress(url) || timeoutMs <= 0) return result;
    const std::string address(url);
    const std::string noProxy = noProxyList();

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
      if (easy) curl_easy_cleanup(easy);
      if (multi) curl_multi_cleanup(multi);
      return result;
    }
    Transfer t;
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Each of resolve/connect, send and receive may take the whole time-out, and no more.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs * 4);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kazusora");
    curl_multi_add_handle(multi, easy);

    const auto limit = std::chrono::milliseconds(timeoutMs);
    std::optional<SteadyClock::time_point> connectedAt;
    CURLcode code = CURLE_OPERATION_TIMEDOUT;
    bool done = false;
    while (!done) {
      int running = 0;
      if (curl_multi_perform(multi, &running) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
        break;
      }
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
          code = msg->data.result;
          done = true;
        }
      }
      if (done || running == 0) break;
      // The program is told to end: no answer, so that its shutdown runs now, not after the time-out.
      if (endRequested()) {
        code = CURLE_ABORTED_BY_CALLBACK;
        break;
      }

      // Once connected, a silent server is given the time-out and no more.
      const auto now = SteadyClock::now();
      if (!connectedAt) {
        curl_off_t connectTime = 0;
        if (curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK &&
            connectTime > 0) {
          connectedAt = now;
          t.lastActivity = now;
        }
      } else if (now - std::max(*connectedAt, t.lastActivity) > limit) {
        code = CURLE_OPERATION_TIMEDOUT;
        break;
      }
      curl_multi_poll(multi, nullptr, 0, kPollStepMs, nullptr);
    }

    if (code == CURLE_OK && !t.tooLarge) {
      result.answered = true;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
      result.dateHeader = t.date;
      result.text = http::bodyText(t.body, http::charsetOf(t.contentType));
      result.body = std::move(t.body);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    return result;
  }
};

}  // namespace

std::shared_ptr<Http> makeCurlHttp() { return std::make_shared<CurlHttp>(); }

}  // namespace kz
