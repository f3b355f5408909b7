// The draws the loopback servers publish: the bundled real draws, then generated sample
// draws on the draw days after the last real one, and the pages made from them.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_server.h"
#include "platform/datetime.h"

namespace kz::tools {

struct Draw {
  int number = 0;
  DateTime date;
  std::array<int, 6> numbers{};  // ascending
  int bonus = 0;
  bool generated = false;
};

// --- A small stand-in for the program's draw schedule --------------------------------------
// Draws on Mondays and Thursdays, none on 12/31, 01/01-01/03 nor 2020/01/04-06.
bool isDrawDay(DateTime date);
// The number of the newest draw whose result counts as published at this Japan time:
// a result is out from 13:06 of the day after its draw; 1151 draws up to 2017/02/25.
int publishedDrawCount(DateTime japanNow);

// A generated draw: six different numbers 1..43 ascending and a bonus apart from them,
// the same for the same number every time.
Draw generatedDraw(int number, DateTime date);
// ",07,12,20,23,27,29," as the draw table and the history file write a draw.
std::string drawRecord(const Draw& d);

// How a draw-table page is written, for pages that put the program's checks to the test.
// The oldest row, draw 1, is the record the program looks for to know the page is genuine.
struct TableStyle {
  bool oneDigit = false;     // numbers below 10 without their leading zero ("7"), draw 1's row kept
  bool lowerTags = false;    // every tag in lower case ("<p>", "<br>")
  bool checkRecord = true;   // false: draw 1's numbers written in descending order
  std::string rowEnd = "<BR>";  // what follows each row ("<br />")
  int bodyLength = -1;       // 0 or more: the body filled with blanks after the rows, or cut, to this length
};

class DrawBook {
 public:
  explicit DrawBook(std::vector<Draw> real);  // numbered 1..N in order
  // Reads "draw,date,n1,...,n6,bonus" lines; nullopt (and the reason) when unusable.
  static std::optional<DrawBook> load(const std::string& csvPath, std::string* error = nullptr);

  int realCount() const { return static_cast<int>(real_.size()); }
  const std::vector<Draw>& real() const { return real_; }
  // Draws 1..count, oldest first: the real ones, then generated ones on the next draw days.
  std::vector<Draw> upTo(int count) const;
  // The draw-table page of draws 1..count: the table between "<P>" and "</P>", newest
  // first, each row followed by "<BR>" and nothing else, so that the "<BR>" count is count.
  // A style writes the same table differently.
  std::string tablePage(int count, const TableStyle& style = {}) const;

 private:
  std::vector<Draw> real_;
};

// --- The demo sites ------------------------------------------------------------------------
using JapanNow = std::function<DateTime()>;

std::string rootPage();
std::string helpPage();
// The notices page: plain text; when draws after the real ones are served it carries a
// notice saying so, otherwise neither keyword.
std::string noticePage(const DrawBook& book, int count);

// Which draws a served table lists: draws 1 to count, or without a count draws 1 to the
// newest published at the clock plus offset (so "one draw short" stays so as the clock moves).
struct TableRows {
  std::optional<int> count;
  int offset = 0;
};
// Serves the draw-table page at the path, made afresh for each request.
void serveTable(DataServer& server, const std::string& path, std::shared_ptr<const DrawBook> book, JapanNow now,
                TableRows rows = {}, TableStyle style = {});

// The data server: "/" (Date), "/memocopy/", "/loto6/sogo.html", "/loto6/shiyouhou.html";
// the pages follow the clock, so the table grows at 13:06 on Tuesdays and Fridays.
void serveDataServerSite(DataServer& server, std::shared_ptr<const DrawBook> book, JapanNow now);
// The public portal: "/" with a Date header.
void servePortalSite(DataServer& server, JapanNow now);
// A mirror: "/sogo.html".
void serveMirrorSite(DataServer& server, std::shared_ptr<const DrawBook> book, JapanNow now);

}  // namespace kz::tools
