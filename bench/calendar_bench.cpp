// The data-count window recomputes the expected newest draw on every load, and the table
// fills look up the lunar date of every listed draw.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/draw_schedule.h"
#include "core/lunar_calendar.h"

namespace {

void BM_ExpectedLatestDrawNumber(benchmark::State& state) {
  const auto now = *kz::DateTime::fromParts(2026, 12, 31, 14, 0);
  for (auto _ : state) benchmark::DoNotOptimize(kz::expectedLatestDrawNumber(now));
}
BENCHMARK(BM_ExpectedLatestDrawNumber);

void BM_MoonAgeOf900DrawDates(benchmark::State& state) {
  std::vector<std::string> dates;
  auto d = *kz::DateTime::fromParts(2017, 2, 27);
  for (int i = 0; i < 900; ++i, d = d.addDays(i % 2 ? 3 : 4)) dates.push_back(kz::dt::format(d, "yyyy/mm/dd"));
  for (auto _ : state)
    for (const auto& date : dates) benchmark::DoNotOptimize(kz::moonAgeOfDate(date));
}
BENCHMARK(BM_MoonAgeOf900DrawDates);

}  // namespace
