// The narrowing by a clicked cell: the details grid keeps the draws whose clicked column holds
// the clicked cell's value, the condition goes into the next narrowing slot and the breadcrumb,
// and the grid is laid out again. One routine for every context kind; what differs between
// the kinds (the layout, with it the setters of columns 4 and 5, and the number that ends the
// failure message) and between the columns (the width a cell is kept in, how it matches) is
// data here. The entry in narrowing.cpp runs it through installCellNarrowing().
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "details_window/details_rules.h"

namespace kz::details_window {

class frmJkn;

// --- the rules ---------------------------------------------------------------------------------------

// What a click on a column does: narrow by the column's match rule, be refused, or narrow nothing.
enum class ClickedColumn : std::uint8_t { Narrows, Refused, NarrowsNothing };

struct NarrowingColumn {
  ClickedColumn click;
  int width;    // the characters a cell keeps in the snapshot (0: not copied)
  Match match;  // applied to both texts without their trailing blanks
};
// Columns 0 to 10 as their row of the table; column 11 and anything beyond narrow nothing.
const NarrowingColumn& narrowingColumn(int column);

// A cell as the snapshot keeps it: blanks gone on both sides, cut or padded to the width.
std::string snapshotText(std::string_view cell, int width);
// Whether a row stays: its snapshot element against the compare value, both read without
// their trailing blanks. A value with nothing but blanks matches nothing.
bool cellMatches(const NarrowingColumn& column, std::string_view element, std::string_view value, bool exactMoonAge);

// Whether a context kind narrows at all (1 to 20).
bool kindNarrows(int kind);
// The failure message of a copy of the routine (1 to 7; any other value as 7).
std::string narrowingFailureMessage(int copy);

// --- the routine ---------------------------------------------------------------------------------------

// Narrows the details grid by its current cell. `copy` (1 to 7) names the failure message.
void prcNarrowByClickedCell(frmJkn& window, int copy);

// For tests: a narrowing fails at the chosen step as a run-time failure there would (the
// copy after its first cell, the filter after its first kept row); nullopt for none.
enum class NarrowingStep : std::uint8_t { RepeatCheck, SlotSetter, Copy, Filter, Layout };
void failCellNarrowingAt(std::optional<NarrowingStep> step);

}  // namespace kz::details_window
