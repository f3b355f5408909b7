// Test doubles of the platform services.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/files.h"

#include "platform/services.h"

namespace kz {

// A clock that stands still unless moved.
class TestClock : public Clock {
 public:
  explicit TestClock(DateTime t) : t_(t) {}
  DateTime now() override { return t_; }
  std::uint64_t monotonicNanos() override { return ticks_ += 1000; }
  void set(DateTime t) { t_ = t; }
  void advance(std::int64_t seconds) { t_ = t_.addSeconds(seconds); }
 private:
  DateTime t_;
  std::uint64_t ticks_ = 0;
};

// A seeded deterministic generator; reseedFromTimer() moves it on deterministically.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed = 1) { seed_(seed); }
  double next() override;
  void reseedFromTimer() override;
  void seed(std::uint64_t s) { seed_(s); }
 private:
  void seed_(std::uint64_t s);
  std::uint64_t state_ = 0;
  std::uint64_t reseeds_ = 0;
};

// Records every desktop call; never touches the real desktop.
class RecordingDesktop : public Desktop {
 public:
  bool clipboardClear() override { clipboard.clear(); calls.push_back("clipboardClear"); return true; }
  bool clipboardSetText(std::string_view t) override { clipboard = t; calls.push_back("clipboardSetText"); return true; }
  bool openUrl(std::string_view u) override { calls.push_back("openUrl " + std::string(u)); return true; }
  bool openFolder(std::string_view p) override { calls.push_back("openFolder " + std::string(p)); return true; }
  bool startCalculator() override { calls.push_back("startCalculator"); return true; }
  bool soundOpen(std::string_view p) override { calls.push_back("soundOpen " + std::string(p)); return true; }
  bool soundPlayFromStart() override { calls.push_back("soundPlay"); return true; }
  bool soundStop() override { calls.push_back("soundStop"); return true; }
  void soundClose() override { calls.push_back("soundClose"); }
  void beep() override { calls.push_back("beep"); }
  std::string clipboard;
  std::vector<std::string> calls;
};

// Answers each address with the result given for it (no answer for the others) and
// records every request.
class FakeHttp : public Http {
 public:
  struct Request {
    std::string url;
    long timeoutMs;
  };
  HttpResult get(std::string_view url, long timeoutMs) override {
    requests.push_back({std::string(url), timeoutMs});
    auto it = answers.find(std::string(url));
    return it == answers.end() ? HttpResult{} : it->second;
  }
  std::map<std::string, HttpResult> answers;
  std::vector<Request> requests;
};

// An instance lock that answers as told.
class FakeInstanceLock : public InstanceLock {
 public:
  Result acquire(const std::string&) override {
    return otherInstanceRunning ? Result::OtherInstance : noLock ? Result::NoLock : Result::Taken;
  }
  void release() override {}
  bool otherInstanceRunning = false;
  bool noLock = false;  // no lock can be taken in the folder
};

// A disk on which every write fails at one step (platform/files.h), while the object lives:
// the temporary file cannot be made, the disk fills up part-way, the flush or the rename
// fails (a write in place meets all but the rename). Only paths holding `pathPart` fail (all
// when it is empty); the writes that failed are counted.
class FailingDisk {
 public:
  explicit FailingDisk(files::SaveStep step, std::string pathPart = "") {
    files::setSaveFault([this, step, part = std::move(pathPart)](files::SaveStep at, const std::string& path) {
      if (at != step || path.find(part) == std::string::npos) return false;
      ++failures;
      return true;
    });
  }
  ~FailingDisk() { files::setSaveFault(nullptr); }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;
  int failures = 0;
};

}  // namespace kz
