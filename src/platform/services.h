// The platform services the program uses, each a small interface with a real
// implementation and a test double. `services()` holds the ones in use; main() and the
// test fixtures install them, everything else only calls through them.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"

namespace kz {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() = 0;                 // Japan time (UTC+9), whatever the machine's zone
  virtual std::uint64_t monotonicNanos() = 0; // high-resolution timer for reseeding
};

class Random {
 public:
  virtual ~Random() = default;
  virtual double next() = 0;          // [0, 1)
  virtual void reseedFromTimer() = 0; // never reproduces the previous state, even in one tick
  // 1..n as the windows draw it: floor(next() * n) + 1.
  std::int64_t between1And(std::int64_t n) { return static_cast<std::int64_t>(next() * n) + 1; }
};

struct HttpResult {
  bool answered = false;   // any HTTP answer came (an error page counts)
  long status = 0;         // kept, never looked at by the program
  // Body decoded by the Content-Type charset (UTF-8 when none). Bytes that are no UTF-8
  // read as U+FFFD; a body that does not decode in another named charset gives "".
  std::string text;
  std::string body;        // raw bytes
  std::optional<std::string> dateHeader;  // the "Date" header, when present
};

class Http {
 public:
  virtual ~Http() = default;
  // Synchronous GET of an http or https address; anything else returns an empty result
  // without touching the network. timeoutMs bounds resolve+connect, and then each silence
  // of the server; the whole request never takes more than four times it. Redirects are
  // not followed; a body over 16 MiB counts as no answer. Once the program is told to end
  // (platform/end_request.h) a request gives up at once without an answer.
  virtual HttpResult get(std::string_view url, long timeoutMs) = 0;
};

// Helper programs are started without a shell and not waited for. Every call fails
// quietly (false) where the desktop lacks what it needs, as on a build machine. The sound
// calls never wait on the sound system: the real desktop hands them to a thread of their own
// (platform/sound_thread.h), so their true says the cue was asked for, not that it is heard.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual bool clipboardClear() = 0;
  virtual bool clipboardSetText(std::string_view utf8) = 0;
  virtual bool openUrl(std::string_view url) = 0;
  virtual bool openFolder(std::string_view path) = 0;
  virtual bool startCalculator() = 0;
  virtual bool soundOpen(std::string_view path) = 0;  // the sound cue file
  virtual bool soundPlayFromStart() = 0;
  virtual bool soundStop() = 0;
  virtual void soundClose() = 0;
  // Waits up to `bound` for the sound calls made so far to be done; false when the sound
  // system is still at one (it hangs), so that the process must end without waiting on it.
  virtual bool soundSettled(std::chrono::milliseconds) { return true; }
  virtual void beep() = 0;
};

// One running instance per program folder; the OS releases the lock when the process dies.
class InstanceLock {
 public:
  // OtherInstance: another instance holds the lock. NoLock: none could be taken in that folder,
  // so whether another instance runs there cannot be told.
  enum class Result { Taken, OtherInstance, NoLock };
  virtual ~InstanceLock() = default;
  virtual Result acquire(const std::string& programFolder) = 0;
  virtual void release() = 0;
};

struct Services {
  std::shared_ptr<Clock> clock;
  std::shared_ptr<Random> random;
  std::shared_ptr<Http> http;
  std::shared_ptr<Desktop> desktop;
  std::shared_ptr<InstanceLock> instanceLock;
  std::string programFolder;  // with its final "/"
};

Services& services();

// The real implementations.
std::shared_ptr<Clock> makeSystemClock();
std::shared_ptr<Random> makeSystemRandom();
std::shared_ptr<Http> makeCurlHttp();
std::shared_ptr<Desktop> makeSystemDesktop();
std::shared_ptr<InstanceLock> makeFileInstanceLock();
std::string executableFolder();  // the folder of the running executable, with its final "/"
// The folder of the user's files, with its final "/": $KAZUSORA_HOME, else $XDG_DATA_HOME/kazusora
// (an absolute XDG_DATA_HOME only), else ~/.local/share/kazusora; created when missing.
std::string userProgramFolder();
// The same choice over any environment lookup, without creating anything.
std::string userProgramFolderFrom(const std::function<const char*(const char*)>& env);
// Copies each named file of `from` into `to` where `to` lacks it or holds an older copy (by
// modification time), leaving every other file alone; returns the names copied.
std::vector<std::string> refreshShippedFiles(const std::string& from, const std::string& to,
                                             const std::vector<std::string>& names);

}  // namespace kz
