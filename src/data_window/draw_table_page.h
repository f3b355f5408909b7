// The draw-table page the history is refreshed from, as values: which addresses are asked,
// how one fetched page is judged, and how its table becomes the text of 出目データ.txt.
// Nothing here touches a window, a file or the network; the refresh (draw_table_refresh.h)
// is the shell that fetches, shows and saves.
//
// A usable page holds the check record somewhere, at least as many "<BR>" (any case) as
// draws are expected, and its table between the first "<P>" and the first "</P>" (upper
// case): one record per row, newest first, rows ended by "<BR>" or "<BR />", one-digit
// numbers allowed (",5,").
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_schedule.h"

namespace kz::data_window {

// Draw 1. Only a genuine draw table carries it, so an error or portal page that happens to
// have enough line breaks is never taken for one.
inline constexpr std::string_view DrawTableCheckRecord = ",02,08,10,13,27,30,";
inline constexpr std::string_view kDataServerTablePath = "/loto6/sogo.html";
inline constexpr std::string_view kMirrorTablePath = "/sogo.html";
// A table shorter than this (in characters, before the numbers are widened) is taken for a
// page that broke off.
inline constexpr std::size_t kMinTableBodyLength = 1700;

// True when the user's own address replaces the built-in ones: not the bare "http://",
// holding a ".", longer than 11 characters.
bool usesOwnAddress(std::string_view userUrl);
// The addresses in the order they are asked: the user's own alone, else the data server and
// the two mirrors (platform/endpoints.h).
std::vector<std::string> drawTableAddresses(std::string_view userUrl);

// Every "<BR />" (any case) made "<BR>".
std::string withPlainBreaks(std::string_view page);
// The "<BR>" (any case) in the whole page. The walk is pumped once per row and ends the
// count early when it says stop.
long countRows(std::string_view page, const WalkControl& walk);
// ",1," to ",9," widened to ",01," to ",09,", digit by digit in that order.
std::string withTwoDigitNumbers(std::string_view body);
// The history text of a table: each "<BR>", then each "<BR />" (any case), made CR LF, and
// trailing line ends cut to one (a table that ends without one keeps none).
std::string historyTextFromTable(std::string_view table);
// True when the text is one or more draw records separated by CR LF, with or without a
// final CR LF: what the history reader accepts.
bool isAcceptableHistory(std::string_view history);

// What one fetched page amounts to, in the order the checks run.
enum class PageVerdict {
  NotADrawTable,  // no check record (an empty answer included): next address
  TooFewRows,     // fewer rows than expected: next address
  Stopped,        // the walk said stop while the page was read: the refresh returns at once
  NoTable,        // no "<P>" or no "</P>": the refresh gives up
  ReversedTable,  // the first "</P>" before the first "<P>": the refresh's error exit
  ShortTable,     // under kMinTableBodyLength: the refresh gives up
  BadRecords,     // a row the history reader would refuse: next address
  Accepted,
};

struct PageReading {
  PageVerdict verdict = PageVerdict::NotADrawTable;
  // Accepted: the row count equals the expected newest draw, so no later address is needed.
  bool complete = false;
  // Accepted: the table with two-digit numbers, rows still ended by "<BR>".
  std::string table;
};

// Judges one fetched page. expectedRows is asked once, after the rows are counted (the
// newest draw may have come out while the page was on its way); the walk pumps during the
// count and is asked whether to stop after the count and after the table is cut out.
PageReading readDrawTablePage(std::string_view page, const std::function<long()>& expectedRows,
                              const WalkControl& walk);

}  // namespace kz::data_window
