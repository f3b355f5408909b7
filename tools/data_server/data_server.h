// A loopback HTTP server standing in for the program's data server, the public portal and
// the two mirrors. Tests and the scenario runner use it in-process; kz-data-server runs it
// as a program. Pages are given as UTF-8 and served in CP932 with
// "Content-Type: text/html; charset=Shift_JIS", as the real pages are.
#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/datetime.h"

namespace httplib {
class Server;
struct Response;
}

namespace kz::tools {

class DataServer {
 public:
  // The "Date" header of every answer: a text, or nullopt for no header. Called on the
  // server's thread while the client waits for the answer.
  using DateSource = std::function<std::optional<std::string>()>;
  // A page made afresh for each request, as UTF-8.
  using PageSource = std::function<std::string()>;

  static constexpr const char* kShiftJisHtml = "text/html; charset=Shift_JIS";

  DataServer();
  ~DataServer();
  DataServer(const DataServer&) = delete;
  DataServer& operator=(const DataServer&) = delete;

  // Listens on 127.0.0.1 at the port, or at a free port when it is 0. False when the port
  // cannot be bound. The server answers from its own thread until takeDown() or destruction.
  bool start(int port = 0);
  // Stops listening: connections to the port are refused until bringUp().
  void takeDown();
  // Listens again on the same port.
  bool bringUp();
  bool isUp() const;
  int port() const { return port_; }
  std::string baseUrl() const;  // "http://127.0.0.1:PORT", no final "/"

  // Pages by exact path ("/", "/memocopy/"). False when the text holds a character CP932
  // cannot hold; the page is then left as it was.
  bool setPage(const std::string& path, const std::string& utf8, int status = 200);
  void setPageBytes(const std::string& path, std::string bytes,
                    std::string contentType = kShiftJisHtml, int status = 200);
  void setPageSource(const std::string& path, PageSource source, int status = 200);
  // Answers the path with this status and its page text (a short error page when it has none).
  void setStatus(const std::string& path, int status);
  // Holds the answer back for ms milliseconds (a stop of the server ends the wait).
  void setDelay(const std::string& path, int ms);
  // Ways an answer goes wrong, for the tests of the program's HTTP client and its callers.
  // The rest of a misbehaving server (a page of 20 MiB, a wrong charset, bytes that are no
  // CP932, a 301, 404 or 500) is made with setPageBytes, setStatus and setHeader.
  enum class Fault {
    None,
    Silent,   // takes the request and never answers, until the server stops
    Drip,     // sends the headers, then the page one byte per interval
    CutBody,  // announces the whole page, sends its first half and closes the connection
  };
  void setFault(const std::string& path, Fault fault, int dripIntervalMs = 1000);
  // An extra header on the path's answers (a "Location" for a redirect, say).
  void setHeader(const std::string& path, const std::string& name, const std::string& value);
  void removePage(const std::string& path);
  void clearPages();

  // Date header: the current time (the default), a fixed text, none, or a callback.
  void setDateNow();
  void setDateText(std::string text);
  void setDateNone();
  void setDateSource(DateSource source);

  // How many GET requests came for the path since start (or the last reset).
  int requestCount(const std::string& path) const;
  void resetRequestCounts();

 private:
  struct Page {
    int status = 200;
    std::string bytes;
    std::string contentType = kShiftJisHtml;
    PageSource source;
    std::map<std::string, std::string> headers;
  };
  struct Answer {
    int status = 404;
    std::string bytes;
    std::string contentType = kShiftJisHtml;
    std::optional<std::string> date;
    std::map<std::string, std::string> headers;
    int delayMs = 0;
    Fault fault = Fault::None;
    int dripIntervalMs = 0;
  };
  struct FaultSetting {
    Fault fault = Fault::None;
    int dripIntervalMs = 0;
  };
  Answer answerFor(const std::string& path);
  bool listenOn(int port);
  // False when the server stops during the wait.
  bool waitDelay(int ms);
  void serveFaultyBody(httplib::Response& res, Answer a);

  mutable std::mutex mutex_;
  std::condition_variable stopWake_;
  bool stopping_ = false;
  std::map<std::string, Page> pages_;
  std::map<std::string, int> counts_;
  std::map<std::string, int> delays_;
  std::map<std::string, FaultSetting> faults_;
  DateSource date_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// The data server, the portal and the two mirrors on free loopback ports, with the
// program's server addresses (platform/endpoints.h) pointed at them while the object lives.
class LoopbackServers {
 public:
  LoopbackServers() = default;
  ~LoopbackServers();
  LoopbackServers(const LoopbackServers&) = delete;
  LoopbackServers& operator=(const LoopbackServers&) = delete;
  bool start();  // false when a server cannot listen
  DataServer& mirror(int n) { return n == 1 ? mirror1 : mirror2; }

  DataServer dataServer;
  DataServer portal;
  DataServer mirror1;
  DataServer mirror2;
};

// The HTTP date ("Thu, 25 Sep 2025 04:00:00 GMT") of a time given in Japan time (UTC+9).
std::string httpDate(DateTime japanTime);

}  // namespace kz::tools
