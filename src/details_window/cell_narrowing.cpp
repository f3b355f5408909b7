// The narrowing by a clicked cell (cell_narrowing.h). The grid is read once into a snapshot of
// fixed-width texts, column by column with a pump per cell, and rewritten in place from it: the
// first kept row cuts the grid to the header and itself, each further one adds a row. The
// window's own services record the condition, rebuild the breadcrumb and lay the grid out.
//
// A failed narrowing changes nothing: the grid as it was before the filter and the breadcrumb
// as it was at the start are put back before the warning, so that no grid is left without its
// grey end row or with fewer draws than the breadcrumb counts. The window may be closed during
// any pump; the narrowing then stops at once and touches nothing of it.
#include "details_window/cell_narrowing.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::details_window {

namespace {

using C = ClickedColumn;

constexpr NarrowingColumn kColumns[] = {
    {C::Narrows, 4, Match::LastCharOfBoth},  // 回数
    {C::Narrows, 8, Match::LastCharOfBoth},  // 日付 (its compare value is the day's two digits)
    {C::Refused, 1, Match::Equal},           // 曜日
    {C::Refused, 17, Match::Equal},          // 過去の出目データ
    {C::Narrows, 6, Match::Equal},           // 総数, or 奇数偶数割合 in the interval layout
    {C::Narrows, 6, Match::Equal},           // 奇数偶数割合, or 間隔合計 in the interval layout
    {C::Narrows, 1, Match::Equal},           // 干支
    {C::Narrows, 2, Match::Equal},           // 六曜
    {C::Narrows, 2, Match::MoonAge},         // 月齢: one or, matched exactly, two characters
    {C::Narrows, 4, Match::Equal},           // 平均上下
    {C::Narrows, 1, Match::Equal},           // 新規
};
constexpr NarrowingColumn kSpacer{C::NarrowsNothing, 0, Match::Equal};
constexpr int kCopiedColumns = static_cast<int>(std::size(kColumns));
constexpr std::string_view kFailureMessage = "「詳細」のフォームの条件絞り込み中にエラーしました、";
constexpr int kLastCopy = 7;

std::optional<NarrowingStep> gFailAt;

void reach(NarrowingStep step) {
  if (gFailAt == step) throw std::runtime_error("the narrowing failed where a test asked");
}

bool mentionsMoonAge(std::string_view caption) { return caption.find("月齢") != std::string_view::npos; }

// Everything of the grid that a narrowing changes, to be put back when it fails.
struct GridPicture {
  int rows = 0, cols = 0, row = 0, col = 0;
  std::vector<std::string> text;
  std::vector<forms::Color> back;
  std::vector<int> align, height;

  static GridPicture of(const forms::Grid& grid) {
    GridPicture p{grid.rows(), grid.cols(), grid.row(), grid.col(), {}, {}, {}, {}};
    const std::size_t n = static_cast<std::size_t>(p.rows) * p.cols;
    p.text.reserve(n);
    p.back.reserve(n);
    p.align.reserve(n);
    for (int r = 0; r < p.rows; ++r) {
      p.height.push_back(grid.rowHeight(r));
      for (int c = 0; c < p.cols; ++c) {
        p.text.push_back(grid.textMatrix(r, c));
        p.back.push_back(grid.cellBackColorAt(r, c));
        p.align.push_back(grid.cellAlignmentAt(r, c));
      }
    }
    return p;
  }

  void putBack(forms::Grid& grid) const {
    grid.setRows(rows);
    grid.setCols(cols);
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r) {
      grid.setRowHeight(r, height[static_cast<std::size_t>(r)]);
      for (int c = 0; c < cols; ++c, ++i) {
        grid.setTextMatrix(r, c, text[i]);
        grid.setCellBackColorAt(r, c, back[i]);
        grid.setCellAlignmentAt(r, c, align[i]);
      }
    }
    grid.setRow(row);
    grid.setCol(col);
  }
};

// Grid rows 1 to R-1 (the end row too), one array per column; `copied` cells were reached,
// column by column. An element the copy did not reach matches nothing and is written empty.
struct Snapshot {
  int rows = 0;
  std::array<std::vector<std::string>, kCopiedColumns> cells;
  long long copied = 0;

  bool reached(int c, int i) const { return static_cast<long long>(c) * rows + i < copied; }
  std::string read(int c, int i) const {
    return reached(c, i) ? text::rtrim(cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]) : std::string();
  }
};

class Narrowing {
 public:
  Narrowing(frmJkn& w, int copy) : w_(w), copy_(copy) {}

  void run() {
    try {
      narrow();
    } catch (const std::exception&) {
      failed(narrowingFailureMessage(copy_), true);
    }
  }

 private:
  // False once the window's close box closed it during the pump.
  bool pump() {
    forms::doEvents();
    return w_.loaded();
  }

  void narrow() {
    if (!pump()) return;
    forms::Grid& grid = *w_.MSFlexGrid2;
    const int rows = grid.rows();
    if (rows < 4) return;
    captionBefore_ = w_.Label1->caption();
    grid.setRedraw(false);
    const int kind = g.gDetailsContextKind;
    if (!kindNarrows(kind)) return finish(false);

    reach(NarrowingStep::RepeatCheck);
    const int already = w_.prcIsAlreadyNarrowed();
    if (!w_.loaded()) return;
    const int clicked = grid.col();
    const NarrowingColumn& column = narrowingColumn(clicked);
    // An empty cell would match the end row and take the grid's end away.
    const bool empty = column.click == C::Narrows && text::rtrim(grid.text()).empty();
    if (already == 1 || column.click == C::Refused || empty) {
      grid.setRedraw(true);
      return;
    }
    if (column.click == C::NarrowsNothing) return finish(false);

    reach(NarrowingStep::SlotSetter);
    w_.prcSetSlot(*slotKindOfColumn(clicked, layoutOf(kind)));
    if (!w_.loaded() || !copyGrid(grid, rows)) return;
    before_ = GridPicture::of(grid);
    const int kept = filter(grid, column, clicked);
    if (kept < 0) return;
    if (grid.rows() < rows - 1) {
      w_.prcBuildBreadcrumb();
      if (!w_.loaded()) return;
      if (g.gStopProcessing == 1) {
        g.gStopProcessing = 0;
        return failed(kBreadcrumbFailedMessage, false);
      }
    }
    // The layout whenever a row was kept: also when a click during the pumps moved the current cell.
    finish(kept > 0);
  }

  // Column by column, a pump and a quit test per cell; false when the window closed.
  bool copyGrid(forms::Grid& grid, int rows) {
    snap_.rows = rows - 1;
    for (auto& cells : snap_.cells) cells.assign(static_cast<std::size_t>(snap_.rows), std::string());
    for (int c = 0; c < kCopiedColumns; ++c)
      for (int r = 1; r < rows; ++r) {
        if (!pump()) return false;
        grid.setCol(c);
        grid.setRow(r);
        snap_.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r - 1)] =
            snapshotText(grid.text(), kColumns[c].width);
        ++snap_.copied;
        reach(NarrowingStep::Copy);
        if (g.gQuitRequested == 1) return true;
      }
    return true;
  }

  // The kept rows over the grid's rows from row 1 on, white and centred; the number kept, or
  // -1 when the window closed.
  int filter(forms::Grid& grid, const NarrowingColumn& column, int clicked) {
    const std::string value = w_.mLastNarrowValue;
    const bool exact = g.gMoonAgeExactMatch == 1;
    int kept = 0;
    for (int i = 0; i < snap_.rows; ++i) {
      if (!pump()) return -1;
      if (!snap_.reached(clicked, i) || !cellMatches(column, snap_.read(clicked, i), value, exact)) continue;
      ++kept;
      grid.setRows(kept + 1);
      grid.setRow(kept);
      for (int c = 0; c < kCopiedColumns; ++c) {
        grid.setCol(c);
        grid.setCellBackColor(kCellWhite);
        grid.setCellAlignment(forms::align::kCenterTop);
        grid.setText(snap_.read(c, i));
      }
      reach(NarrowingStep::Filter);
    }
    return kept;
  }

  void finish(bool layout) {
    if (mentionsMoonAge(w_.Label1->caption())) g.gMoonAgeNarrowed = 1;
    if (layout) {
      reach(NarrowingStep::Layout);
      w_.prcSetupLayout();
      if (!w_.loaded()) return;
    }
    w_.MSFlexGrid2->setRedraw(true);
  }

  // The grid and the breadcrumb as before the click, drawing on, then the warning.
  void failed(std::string_view message, bool runTimeFailure) {
    if (!w_.loaded()) return;
    if (before_) before_->putBack(*w_.MSFlexGrid2);
    if (captionBefore_) w_.Label1->setCaption(*captionBefore_);
    w_.MSFlexGrid2->setRedraw(true);
    if (!runTimeFailure) return tell(message, forms::kWarning);
    if (mentionsMoonAge(w_.Label1->caption())) g.gMoonAgeNarrowed = 1;
    closeWaitAndTell(message, forms::kWarning);
  }

  frmJkn& w_;
  int copy_;
  std::optional<std::string> captionBefore_;
  std::optional<GridPicture> before_;
  Snapshot snap_;
};

}  // namespace

const NarrowingColumn& narrowingColumn(int column) {
  return column >= 0 && column < kCopiedColumns ? kColumns[column] : kSpacer;
}

std::string snapshotText(std::string_view cell, int width) {
  return text::fixedText(text::trim(cell), static_cast<std::size_t>(width));
}

bool cellMatches(const NarrowingColumn& column, std::string_view element, std::string_view value, bool exactMoonAge) {
  const std::string v = text::rtrim(value);
  if (column.click != C::Narrows || v.empty()) return false;
  return matches(column.match, text::rtrim(element), v, exactMoonAge);
}

bool kindNarrows(int kind) { return contextKind(kind) != nullptr; }

std::string narrowingFailureMessage(int copy) {
  const int n = copy >= 1 && copy <= kLastCopy ? copy : kLastCopy;
  return std::string(kFailureMessage) + num::zeroPad(n, 3);
}

void prcNarrowByClickedCell(frmJkn& window, int copy) { Narrowing(window, copy).run(); }

void failCellNarrowingAt(std::optional<NarrowingStep> step) { gFailAt = step; }

}  // namespace kz::details_window
