// The real draw history bundled with the tests (KZ_SHARED_DRAWS_CSV), as the past-draw
// table tests use it: draw number, date and numbers, and the history text built from it.
#pragma once
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/numbers.h"

namespace kz::testing {

struct RealDraw {
  int number = 0;
  DateTime date;
  std::array<int, 6> n{};
};

// Oldest first, as the file lists them.
inline const std::vector<RealDraw>& realDraws() {
  static const std::vector<RealDraw> draws = [] {
    std::ifstream in(KZ_SHARED_DRAWS_CSV);
    if (!in) throw std::runtime_error("cannot open " KZ_SHARED_DRAWS_CSV);
    std::vector<RealDraw> out;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::stringstream s(line);
      std::string field;
      RealDraw d;
      std::getline(s, field, ',');
      d.number = std::stoi(field);
      std::getline(s, field, ',');
      d.date = *dt::parseDate(field);
      for (int& x : d.n) {
        std::getline(s, field, ',');
        x = std::stoi(field);
      }
      out.push_back(d);
    }
    return out;
  }();
  return draws;
}

// "01,02,03,04,05,06".
inline std::string numbersText(const RealDraw& d) {
  std::string s;
  for (int x : d.n) s += (s.empty() ? "" : ",") + num::format00(x);
  return s;
}

// History text of the newest `count` draws (all when count < 0), newest first, each record
// followed by CR LF.
inline std::string historyText(int count = -1) {
  const auto& all = realDraws();
  const std::size_t n = count < 0 ? all.size() : static_cast<std::size_t>(count);
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += "," + numbersText(all[all.size() - 1 - i]) + ",\r\n";
  return text;
}

}  // namespace kz::testing
