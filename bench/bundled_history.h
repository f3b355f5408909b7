// The bundled draw history (loto6-draws.csv, copied next to the executables) as the program
// holds it: one record per line, newest first, each followed by CR LF.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "platform/services.h"

namespace kz::bench {

inline std::string bundledHistoryText(int& draws) {
  std::ifstream in(kz::executableFolder() + "loto6-draws.csv");
  std::vector<std::string> records;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string field, record = ",";
    std::getline(s, field, ',');  // draw number
    std::getline(s, field, ',');  // date
    for (int k = 0; k < 6; ++k) {
      std::getline(s, field, ',');
      record += kz::num::format00(std::stoi(field)) + ",";
    }
    records.push_back(record);
  }
  draws = static_cast<int>(records.size());
  std::string text;
  for (auto it = records.rbegin(); it != records.rend(); ++it) text += *it + "\r\n";
  return text;
}

}  // namespace kz::bench
