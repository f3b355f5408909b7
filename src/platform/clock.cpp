#include <chrono>

#include "platform/services.h"

namespace kz {
namespace {

// Days from the program's zero date (1899-12-30) to the Unix epoch.
constexpr std::int64_t kEpochDays = 25569;
// Japan keeps UTC+9 all year, so no zone database is needed.
constexpr std::int64_t kJapanOffsetSeconds = 9 * 3600;

class SystemClock : public Clock {
 public:
  DateTime now() override {
    const auto unixSecs = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return DateTime{unixSecs + kJapanOffsetSeconds + kEpochDays * 86400};
  }
  std::uint64_t monotonicNanos() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
};

}  // namespace

std::shared_ptr<Clock> makeSystemClock() { return std::make_shared<SystemClock>(); }

}  // namespace kz
