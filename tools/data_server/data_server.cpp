#include "data_server.h"

#include <httplib.h>

#include <chrono>

#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz::tools {
namespace {

constexpr const char* kHost = "127.0.0.1";

// Reason phrase for the error page; any status not listed, such as 301, gets "Error".
const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// The same text serves as title and heading: 404 gives "404 Not Found" twice. It is pure ASCII, so
// its bytes are the same in CP932 and UTF-8.
std::string errorPage(int status) {
  const std::string head = std::to_string(status) + " " + reason(status);
  return "<HTML><HEAD><TITLE>" + head + "</TITLE></HEAD><BODY><H1>" + head +
         "</H1></BODY></HTML>";
}

}  // namespace

// Subtracts Japan's nine hours before formatting, so 13:06 Japan time is written as 04:06 GMT, and
// 08:00 becomes 23:00 of the day before. weekday() is used as 1 for Sunday and month() as 1 for
// January, as the table indices require.
std::string httpDate(DateTime japanTime) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DateTime utc = japanTime.addSeconds(-9 * 3600);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.weekday() - 1],
                utc.day(), kMonths[utc.month() - 1], utc.year(), utc.hour(), utc.minute(),
                utc.second());
  return buf;
}

DataServer::DataServer() { setDateNow(); }

DataServer::~DataServer() { takeDown(); }

std::string DataServer::baseUrl() const {
  return std::string("http://") + kHost + ":" + std::to_string(port_);
}

// Any running instance is taken down first, so start also restarts a server on a new port or the
// same one.
bool DataServer::start(int port) {
  takeDown();
  return listenOn(port);
}

bool DataServer::bringUp() {
  // port_ is 0 until the first successful start, so bringUp cannot listen before start has chosen
  // a port.
  if (isUp()) return true;
  return port_ != 0 && listenOn(port_);
}

bool DataServer::isUp() const {
  std::lock_guard lock(mutex_);
  return server_ != nullptr;
}

bool DataServer::listenOn(int port) {
  auto server = std::make_unique<httplib::Server>();
  // One request per connection, as the program opens a new one for each request; a
  // client that never sends is dropped quickly so that a stop never waits long.
  server->set_keep_alive_max_count(1);
  server->set_read_timeout(2, 0);
  // Address reuse only: a port another server holds must fail to bind, not be shared.
  server->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Runs for every request before routing and always returns Handled, so every path and method
  // reaches this code without any registered route.
  server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    Answer a = answerFor(req.path);
    // The delay and the Silent wait both happen on the worker thread before any byte is written. A
    // stop ends either one at once through waitDelay, and Silent repeats 60-second waits until one
    // returns false.
    if (a.delayMs > 0) waitDelay(a.delayMs);
    if (a.fault == Fault::Silent) {
      while (waitDelay(60000)) {
      }
    }
    res.status = a.status;
    // Headers are set before the method check, so a 405 answer still carries the Date and the
    // path's extra headers.
    if (a.date) res.set_header("Date", *a.date);
    for (const auto& [name, value] : a.headers) res.set_header(name.c_str(), value);
    if (req.method != "GET" && req.method != "HEAD") {
      res.status = 405;
      res.set_content(errorPage(405), kShiftJisHtml);
    } else if (a.fault == Fault::Drip || a.fault == Fault::CutBody) {
      serveFaultyBody(res, std::move(a));
    } else {
      res.set_content(std::move(a.bytes), a.contentType.c_str());
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  // With port 0 the system picks the port, and bind_to_any_port returns it. On either failure the
  // new server is dropped, and port_, server_ and the thread keep their state.
  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port(kHost);
    if (bound <= 0) return false;
  } else if (!server->bind_to_port(kHost, port)) {
    return false;
  }
  {
    // stopping_ is reset under the same lock that publishes server_, so the new server's waits are
    // not ended by the previous takeDown's flag.
    std::lock_guard lock(mutex_);
    stopping_ = false;
    port_ = bound;
    server_ = std::move(server);
  }
  httplib::Server* raw = server_.get();
  thread_ = std::thread([raw] { raw->listen_after_bind(); });
  // A stop that came before the accept loop began would be lost, so wait for it.
  while (!raw->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void DataServer::takeDown() {
  // The server is moved out under the lock, so isUp turns false at once and a second takeDown
  // returns early. stop and join run outside the lock because handlers still need the mutex.
  std::unique_ptr<httplib::Server> server;
  {
    std::lock_guard lock(mutex_);
    if (!server_) return;
    stopping_ = true;
    server = std::move(server_);
  }
  // The waits are woken first so that delayed, silent and dripping handlers return and free their
  // workers. Without this, they would hold up the join for their full timeout.
  stopWake_.notify_all();
  server->stop();
  if (thread_.joinable()) thread_.join();
}

// wait_for hands back the predicate's stopping_, so true means the whole time passed and false
// means a stop came. With ms of 0 it only checks the flag.
bool DataServer::waitDelay(int ms) {
  std::unique_lock lock(mutex_);
  return !stopWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// The page announced whole: dripped one byte per interval, or cut after its first half (a
// provider that gives up closes the connection).
void DataServer::serveFaultyBody(httplib::Response& res, Answer a) {
  // The body is held in a shared_ptr because httplib keeps the provider lambda and calls it after
  // this Answer is gone.
  auto body = std::make_shared<std::string>(std::move(a.bytes));
  const bool drip = a.fault == Fault::Drip;
  const int interval = a.dripIntervalMs;
  // The whole length is announced, so the client expects every byte even when fewer arrive.
  res.set_content_provider(
      body->size(), a.contentType,
      [this, body, drip, interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // httplib calls the provider again with offset advanced by what was written, and returning
        // false ends the connection. Drip writes one byte per call after each wait, so a 10-byte
        // page takes ten intervals.
        if (drip) {
          if (!waitDelay(interval)) return false;
          sink.write(body->data() + offset, 1);
          return true;
        }
        // Writes from offset up to half in one call and refuses the next call. A 10-byte page
        // announced as 10 sends bytes 0 to 4; an 11-byte page also sends 5.
        const std::size_t half = body->size() / 2;
        if (offset >= half) return false;
        sink.write(body->data() + offset, half - offset);
        return true;
      });
}

// Copies this path's settings under the lock and calls the date and page callbacks only after
// releasing it, so a callback may call this server's setters without deadlock. Every request is
// counted, for any method and for unknown paths too.
DataServer::Answer DataServer::answerFor(const std::string& path) {
  Page page;
  bool found = false;
  DateSource date;
  int delay = 0;
  FaultSetting fault;
  {
    std::lock_guard lock(mutex_);
    ++counts_[path];
    if (auto it = pages_.find(path); it != pages_.end()) {
      page = it->second;
      found = true;
    }
    date = date_;
    if (auto d = delays_.find(path); d != delays_.end()) delay = d->second;
    if (auto f = faults_.find(path); f != faults_.end()) fault = f->second;
  }
  Answer a;
  a.date = date ? date() : std::nullopt;
  a.delayMs = delay;
  a.fault = fault.fault;
  a.dripIntervalMs = fault.dripIntervalMs;
  // An unknown path still gets the Date header, the delay and the fault, with status 404 from
  // Answer's default.
  if (!found) {
    a.bytes = errorPage(404);
    return a;
  }
  a.status = page.status;
  a.contentType = page.contentType;
  a.headers = page.headers;
  if (page.source) {
    // A made page that CP932 cannot hold is served as the UTF-8 it is.
    const std::string utf8 = page.source();
    auto bytes = text::toCp932(utf8);
    a.bytes = bytes ? std::move(*bytes) : utf8;
  } else {
    a.bytes = std::move(page.bytes);
  }
  return a;
}

// Converts before storing, so text that CP932 cannot hold leaves the stored page untouched.
bool DataServer::setPage(const std::string& path, const std::string& utf8, int status) {
  auto bytes = text::toCp932(utf8);
  if (!bytes) return false;
  setPageBytes(path, std::move(*bytes), kShiftJisHtml, status);
  return true;
}

// Clears source so that the stored bytes are served; headers added with setHeader are kept.
void DataServer::setPageBytes(const std::string& path, std::string bytes, std::string contentType,
                              int status) {
  std::lock_guard lock(mutex_);
  Page& p = pages_[path];
  p.status = status;
  p.bytes = std::move(bytes);
  p.contentType = std::move(contentType);
  p.source = nullptr;
}

void DataServer::setPageSource(const std::string& path, PageSource source, int status) {
  std::lock_guard lock(mutex_);
  Page& p = pages_[path];
  p.status = status;
  p.bytes.clear();
  p.contentType = kShiftJisHtml;
  p.source = std::move(source);
}

// Only a new path gets the error page as its body. An existing page keeps its body, content type
// and source and changes only its status.
void DataServer::setStatus(const std::string& path, int status) {
  std::lock_guard lock(mutex_);
  auto [it, added] = pages_.try_emplace(path);
  if (added) {
    auto bytes = text::toCp932(errorPage(status));
    it->second.bytes = bytes ? *bytes : errorPage(status);
  }
  it->second.status = status;
}

void DataServer::setDelay(const std::string& path, int ms) {
  std::lock_guard lock(mutex_);
  if (ms > 0) delays_[path] = ms;
  else delays_.erase(path);
}

void DataServer::setFault(const std::string& path, Fault fault, int dripIntervalMs) {
  std::lock_guard lock(mutex_);
  if (fault == Fault::None) faults_.erase(path);
  else faults_[path] = {fault, dripIntervalMs};
}

void DataServer::setHeader(const std::string& path, const std::string& name,
                           const std::string& value) {
  std::lock_guard lock(mutex_);
  // Creates the page when it is missing, with status 200 and an empty body.
  pages_[path].headers[name] = value;
}

void DataServer::removePage(const std::string& path) {
  std::lock_guard lock(mutex_);
  // The path's delay, fault and request count remain.
  pages_.erase(path);
}

// Request counts and the date source survive; headers go with their pages.
void DataServer::clearPages() {
  std::lock_guard lock(mutex_);
  pages_.clear();
  delays_.clear();
  faults_.clear();
}

void DataServer::setDateNow() {
  setDateSource([] { return std::optional<std::string>(httpDate(makeSystemClock()->now())); });
}

void DataServer::setDateText(std::string text) {
  setDateSource([text = std::move(text)] { return std::optional<std::string>(text); });
}

void DataServer::setDateNone() { setDateSource(nullptr); }

void DataServer::setDateSource(DateSource source) {
  std::lock_guard lock(mutex_);
  date_ = std::move(source);
}

int DataServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

void DataServer::resetRequestCounts() {
  std::lock_guard lock(mutex_);
  counts_.clear();
}

// When one server fails, the earlier ones stay up with their endpoints set; the destructor still
// resets them all.
bool LoopbackServers::start() {
  using endpoints::Endpoint;
  const std::pair<DataServer*, Endpoint> all[] = {{&dataServer, Endpoint::DataServer},
                                                  {&portal, Endpoint::Portal},
                                                  {&mirror1, Endpoint::Mirror1},
                                                  {&mirror2, Endpoint::Mirror2}};
  for (auto [server, endpoint] : all) {
    if (!server->start()) return false;
    endpoints::setBase(endpoint, server->baseUrl());
  }
  return true;
}

// Members are destroyed after this body runs, so each DataServer takes itself down after the
// endpoints are reset.
LoopbackServers::~LoopbackServers() { endpoints::resetAll(); }

}  // namespace kz::tools
