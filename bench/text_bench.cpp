// The windows cut, search and convert the texts of their list rows one row at a time
// (draw records, "yy/mm/dd" dates, odd/even texts), so these run thousands of times per table.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/datetime.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace {

const std::string kRecord = ",01,05,12,23,34,43,";  // a draw record
const std::string kOddEven = "奇数５偶数１";

void BM_MidOfDrawRecord(benchmark::State& state) {
  for (auto _ : state)
    for (std::size_t k = 0; k < 6; ++k) benchmark::DoNotOptimize(kz::text::mid(kRecord, 2 + 3 * k, 2));
}
BENCHMARK(BM_MidOfDrawRecord);

void BM_LenAscii(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::text::len(kRecord));
}
BENCHMARK(BM_LenAscii);

void BM_MidJapanese(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::text::mid(kOddEven, 3, 1));
}
BENCHMARK(BM_MidJapanese);

void BM_InStrJapanese(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::text::inStr(kOddEven, "偶数"));
}
BENCHMARK(BM_InStrJapanese);

void BM_InStrTextComparison(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::text::inStr(kOddEven, "5", 1, true));
}
BENCHMARK(BM_InStrTextComparison);

void BM_ValOfTwoDigits(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::num::val("43"));
}
BENCHMARK(BM_ValOfTwoDigits);

void BM_ParseShortDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kz::dt::parseDate("24/01/08"));
}
BENCHMARK(BM_ParseShortDate);

void BM_FormatShortDate(benchmark::State& state) {
  const auto d = *kz::DateTime::fromParts(2024, 1, 8);
  for (auto _ : state) benchmark::DoNotOptimize(kz::dt::format(d, "yy/mm/dd"));
}
BENCHMARK(BM_FormatShortDate);

}  // namespace
