// kz-fuzz-seeds OUTDIR DRAWS.csv: writes the seed corpus of every fuzz target, one folder per
// target, from real inputs made by the program's own writers and the loopback servers' pages:
// a default and a full AppData.dat, the bundled history, the notices pages, Date headers, and
// a few hand-made files for the small readers. Inputs found by fuzzing are kept apart, in
// fuzz/corpus/TARGET.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "core/variables.h"
#include "draw_book.h"
#include "platform/text.h"

namespace {

using kz::tools::DrawBook;

struct Seed {
  std::string target;
  std::string name;
  std::string bytes;
};

std::string cp932(const std::string& utf8) {
  auto bytes = kz::text::toCp932(utf8);
  if (!bytes) {
    std::fprintf(stderr, "kz-fuzz-seeds: no CP932 form for a seed\n");
    std::exit(1);
  }
  return *bytes;
}

// A weight file's line: the first weight, then `rest` for the other 42, each followed by "#".
std::string weightLine(const std::string& first, const std::string& rest) {
  std::string line = first + "#";
  for (int n = 2; n <= 43; ++n) line += rest + "#";
  return line;
}

// Every field set away from its default, texts with double-byte characters.
std::string fullSettingsLine() {
  kz::resetState();
  for (const auto& f : kz::settingsFields()) {
    const std::string n = std::to_string(f.number);
    switch (f.var->type) {
      case kz::VarType::Byte: f.var->setNumber(kz::g, f.index, f.number % 200 + 11); break;
      case kz::VarType::Int16: f.var->setNumber(kz::g, f.index, -f.number * 100); break;
      case kz::VarType::Int32: f.var->setNumber(kz::g, f.index, 1000000 + f.number); break;
      case kz::VarType::String: f.var->setText(kz::g, f.index, "21,2" + n.substr(n.size() - 1)); break;
      case kz::VarType::Text: f.var->setText(kz::g, f.index, "語" + n); break;
    }
  }
  return kz::settingsLine();
}

std::string defaultSettingsLine() {
  kz::resetState();
  kz::prcSetDefaultSettings();
  return kz::settingsLine();
}

// The history file of the newest `count` draws, newest first, as the writer leaves it.
std::string historyFile(const DrawBook& book, int count, bool finalLineEnd = true) {
  const auto draws = book.upTo(count);
  std::string text;
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) text += kz::tools::drawRecord(*it) + "\r\n";
  if (!finalLineEnd && !text.empty()) text.resize(text.size() - 2);
  return text;
}

// The draw-table target's input: the newest draw expected (and the pump after which the user
// stops), the Content-Type, and the page the loopback server sends for draws 1..count.
Seed tableSeed(const DrawBook& book, std::string name, std::string numbers, int count,
               const kz::tools::TableStyle& style = {}) {
  return {"draw_table_page", std::move(name),
          numbers + "\n" + kz::tools::DataServer::kShiftJisHtml + "\n" + cp932(book.tablePage(count, style))};
}

std::vector<Seed> seeds(const DrawBook& book) {
  const int real = book.realCount();
  const std::string shiftJis = std::string(kz::tools::DataServer::kShiftJisHtml) + "\n";
  const std::string plainNotice = cp932(kz::tools::noticePage(book, real));
  const std::string demoNotice = cp932(kz::tools::noticePage(book, real + 3));
  const std::string stopNotice = cp932("Kazusora データサーバー\r\nUrgency stop：KZSTOP1\r\n");
  const std::string loggedNotice = cp932(
      "Kazusoraお知らせ：前のお知らせです。\r\n"
      "Kazusoraお知らせ：このサーバーはデモ用のデータサーバーです。\r\n");
  const kz::DateTime noon = *kz::DateTime::fromParts(2024, 1, 10, 14, 0);

  std::vector<Seed> out = {
      {"settings_file", "default", cp932(defaultSettingsLine())},
      {"settings_file", "full", cp932(fullSettingsLine())},
      {"draw_history", "bundled", historyFile(book, real)},
      {"draw_history", "first_ten_without_final_line_end", historyFile(book, 10, false)},
      {"notice_page", "plain", shiftJis + plainNotice},
      {"notice_page", "demo_notice", shiftJis + demoNotice + '\0' + loggedNotice},
      {"notice_page", "remote_stop", shiftJis + stopNotice},
      {"notice_page", "utf8_page", "text/html; charset=UTF-8\n" + kz::tools::noticePage(book, real + 3)},
      {"notice_page", "root_page", shiftJis + cp932(kz::tools::rootPage())},
      {"date_header", "date_line", "Date: " + kz::tools::httpDate(noon) + "\r\n"},
      {"date_header", "value_only", kz::tools::httpDate(noon.addDays(400).addSeconds(3599))},
      {"date_header", "rfc850", "Wednesday, 10-Jan-24 05:00:00 GMT"},
      {"date_header", "asctime", "Wed Jan 10 05:00:00 2024"},
      {"small_files", "timeout", "20000"},
      {"small_files", "timeout_max", "500000\r\n"},
      {"small_files", "timeout_long", "1234567890\r\nrest"},
      {"small_files", "timeout_blanks", " 1 500 "},
      {"small_files", "user_example", cp932("(例：http://example.jp/sogo.html)\r\n")},
      {"small_files", "user_address", "  http://127.0.0.1:18082/sogo.html  \r\n"},
      {"text", "notice", plainNotice + '\0' + cp932("<BR>")},
      {"text", "demo_notice", demoNotice + '\0' + cp932("お知らせ：")},
      {"text", "history", historyFile(book, 20) + '\0' + ",\r\n"},
      {"text", "wide", cp932("ＡＢＣ　ｶﾀｶﾅ　カタカナ") + '\0' + "abc"},
      {"numbers", "integer", "12"},
      {"numbers", "blanks", " 1 2 "},
      {"numbers", "hex", "&H1F"},
      {"numbers", "octal", "&O777"},
      {"numbers", "exponent", "-3.5e2"},
      {"numbers", "half", "2.5"},
      {"numbers", "double", "1D3"},
      {"datetime", "date", std::string(1, '\0') + "2024/01/10"},
      {"datetime", "short_year", std::string(1, '\1') + "24/01/10"},
      {"datetime", "time", std::string(1, '\4') + "14:00:59"},
      {"datetime", "date_and_time", std::string(1, '\13') + "2024/1/10 14:00:00"},
      {"datetime", "http", std::string(1, '\0') + kz::tools::httpDate(noon)},
      {"weight_file", "ones", weightLine("1", "1")},
      {"weight_file", "crlf_and_more", weightLine("3000", "0") + "\r\n1#2#"},
      {"weight_file", "out_of_range", weightLine("3001", "5")},
      {"weight_file", "letters", weightLine("5a", "5") + "rest"},
      {"memo_files", "marks", "11" + std::string(40, '0') + "1"},
      {"memo_files", "long_marks", std::string(50, '1')},
      {"memo_files", "text", cp932("メモ\r\n二行目\r\n\r\n")},
  };
  // Tables of 80 draws or so: just above the shortest body a page may have, and small enough
  // for a fast run (the real page of every draw is many times longer and no different).
  using Style = kz::tools::TableStyle;
  const Seed tables[] = {
      tableSeed(book, "complete", "80", 80),
      tableSeed(book, "one_row_more", "80", 81),
      tableSeed(book, "one_row_short", "80", 79),
      tableSeed(book, "stopped", "80 40", 80),
      tableSeed(book, "one_digit_numbers", "80", 80, Style{.oneDigit = true}),
      tableSeed(book, "spaced_breaks", "80", 80, Style{.rowEnd = "<br />"}),
      tableSeed(book, "lower_case_tags", "80", 80, Style{.lowerTags = true}),
      tableSeed(book, "no_check_record", "80", 80, Style{.checkRecord = false}),
      tableSeed(book, "short_table", "73", 73),
      tableSeed(book, "padded_body", "80", 80, Style{.bodyLength = 2000}),
      {"draw_table_page", "utf8_page", "80\ntext/html; charset=UTF-8\n" + book.tablePage(80)},
  };
  out.insert(out.end(), std::begin(tables), std::end(tables));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kz-fuzz-seeds OUTDIR DRAWS.csv\n");
    return 2;
  }
  std::string error;
  const auto book = DrawBook::load(argv[2], &error);
  if (!book) {
    std::fprintf(stderr, "kz-fuzz-seeds: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[1];
  for (const Seed& seed : seeds(*book)) {
    std::filesystem::create_directories(out / seed.target);
    std::ofstream file(out / seed.target / seed.name, std::ios::binary | std::ios::trunc);
    file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    if (!file) {
      std::fprintf(stderr, "kz-fuzz-seeds: cannot write %s\n", (out / seed.target / seed.name).c_str());
      return 1;
    }
  }
  return 0;
}
