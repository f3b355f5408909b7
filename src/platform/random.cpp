#include <atomic>
#include <chrono>

#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz {
namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// The splitmix64 finaliser: a bijection, so different inputs never give the same output.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t splitmixNext(std::uint64_t& state) { return mix(state += kGolden); }

// 53 random bits scaled into [0, 1); never reaches 1.
double toUnit(std::uint64_t x) { return static_cast<double>(x >> 11) * 0x1.0p-53; }

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256** seeded through splitmix64, as its authors recommend.
class SystemRandom : public Random {
 public:
  SystemRandom() { reseedFromTimer(); }

  double next() override {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return toUnit(result);
  }

  void reseedFromTimer() override {
    // The timer alone repeats within one tick; the counter makes every reseed differ.
    const auto nanos = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t count = counter_.fetch_add(1, std::memory_order_relaxed) + 1;
    std::uint64_t seed = mix(nanos) ^ (count * kGolden);
    for (auto& word : s_) word = splitmixNext(seed);
  }

 private:
  static inline std::atomic<std::uint64_t> counter_{0};
  std::uint64_t s_[4] = {};
};

}  // namespace

std::shared_ptr<Random> makeSystemRandom() { return std::make_shared<SystemRandom>(); }

void SeededRandom::seed_(std::uint64_t s) {
  state_ = s;
  reseeds_ = 0;
}

double SeededRandom::next() { return toUnit(splitmixNext(state_)); }

void SeededRandom::reseedFromTimer() {
  ++reseeds_;
  state_ = mix(state_ ^ (reseeds_ * kGolden));
}

}  // namespace kz
