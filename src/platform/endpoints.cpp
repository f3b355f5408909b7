/*
 * Gives the base address of each of the four servers: an override made by setBase wins, else a
 * non-empty environment variable with its final slashes removed, else the loopback default.
 * Overrides live in one mutex-guarded array, while the environment is read anew on each call.
 */
#include "platform/endpoints.h"

#include <array>
#include <cstdlib>
#include <mutex>

namespace kz::endpoints {
namespace {

struct Entry {
  const char* variable;
  const char* fallback;
};

// Ordered as the Endpoint enum, since indexOf uses the enumerator's value as the index.
constexpr std::array<Entry, 4> kEntries = {{
    {"KAZUSORA_DATA_SERVER", "http://127.0.0.1:18080"},
    {"KAZUSORA_PORTAL", "http://127.0.0.1:18081"},
    {"KAZUSORA_MIRROR1", "http://127.0.0.1:18082"},
    {"KAZUSORA_MIRROR2", "http://127.0.0.1:18083"},
}};

std::mutex gMutex;
std::array<std::string, 4> gOverrides;

std::size_t indexOf(Endpoint e) { return static_cast<std::size_t>(e); }

std::string withoutFinalSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

const char* environmentVariable(Endpoint e) { return kEntries[indexOf(e)].variable; }
const char* defaultBase(Endpoint e) { return kEntries[indexOf(e)].fallback; }

std::string base(Endpoint e) {
  {
    std::lock_guard lock(gMutex);
    // An empty override counts as none, which is how setBase with "" goes back.
    if (!gOverrides[indexOf(e)].empty()) return gOverrides[indexOf(e)];
  }
  if (const char* v = std::getenv(environmentVariable(e)); v && *v) return withoutFinalSlash(v);
  return defaultBase(e);
}

void setBase(Endpoint e, std::string address) {
  std::lock_guard lock(gMutex);
  gOverrides[indexOf(e)] = withoutFinalSlash(std::move(address));
}

void resetAll() {
  std::lock_guard lock(gMutex);
  for (auto& o : gOverrides) o.clear();
}

}  // namespace kz::endpoints
