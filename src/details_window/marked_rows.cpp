// "橙色絞り込み(&I)" and "水色絞り込み(&J)": one narrowing step that keeps the data rows holding a
// cell of the button's colour (orange cells also come from the details search). The colour's
// token becomes the step's slot; the narrowed grid is backed up at the level its breadcrumb
// reaches, as after a narrowing by a clicked cell.
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "platform/text.h"

namespace kz::details_window {

namespace {

const MarkedRowsNarrowing kOrangeRows{kOrange, 3, "橙", "橙色絞り込みがすでに行われています。", "橙色絞り込みが完了しました。"};
const MarkedRowsNarrowing kLightBlueRows{kLightBlue, 2, "水", "水色絞り込みがすでに行われています。",
                                         "水色絞り込みが完了しました。"};
// From six "＞" on the chain of narrowings is as deep as it goes.
constexpr int kMaxSeparators = 6;
constexpr std::size_t kKeyWidth = 17;

bool rowHolds(const forms::Grid& grid, int r, forms::Color colour) {
  for (int c = 0; c < grid.cols(); ++c)
    if (grid.cellBackColorAt(r, c) == colour) return true;
  return false;
}

}  // namespace

void frmJkn::bindMarkedRows() {
  on(Command11, forms::Event::Click, [this] {
    prcNarrowToMarkedRows(kOrangeRows);
    closeIfAsked();
  });
  on(Command12, forms::Event::Click, [this] {
    prcNarrowToMarkedRows(kLightBlueRows);
    closeIfAsked();
  });
}

void frmJkn::prcNarrowToMarkedRows(const MarkedRowsNarrowing& p) {
  if (g.gCommandBusy == 1) return;
  if (Label1->caption().find(p.token) != std::string::npos && g.gDetailsMarkColour == p.markColourOption) {
    tell(p.alreadyMessage, forms::kInformation);
    return;
  }
  forms::Grid& grid = *MSFlexGrid2;
  if (grid.rows() < 4) return;
  g.gCommandBusy = 1;
  struct NotBusy {
    ~NotBusy() { g.gCommandBusy = 0; }
  } notBusy;
  if (countSeparators(Label1->caption()) >= kMaxSeparators) return;

  // How many rows hold the colour.
  const int rows = grid.rows();
  grid.setRedraw(false);
  int marked = 0;
  for (int r = 1; r < rows; ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      if (!pumpStillOpen()) return;
      if (grid.cellBackColorAt(r, c) == p.markColour) {
        ++marked;
        break;
      }
    }
    if (g.gQuitRequested == 1) break;
  }
  grid.setRedraw(true);
  if (marked == 0 || g.gQuitRequested == 1 || marked == rows - 2) return;

  // The condition.
  const std::string old = Label1->caption();
  mSavedNarrowSlot = mNarrowSlot;
  g.gMoonAgeNarrowed = 0;
  mNarrowSlot[static_cast<std::size_t>(nextSlot(mNarrowSlot))] = p.token;
  mLastNarrowValue = p.token;
  prcBuildBreadcrumb();
  if (Label1->caption().find("月齢") != std::string::npos) g.gMoonAgeNarrowed = 1;

  // The draw numbers of the marked rows, top to bottom (a label click may have cleared some
  // marks meanwhile).
  grid.setRedraw(false);
  std::vector<std::string> keys;
  for (int r = 0; r < grid.rows(); ++r) {
    if (!pumpStillOpen()) return;
    if (rowHolds(grid, r, p.markColour)) keys.push_back(text::rtrim(text::fixedText(grid.textMatrix(r, 0), kKeyWidth)));
    if (g.gQuitRequested == 1) return;
  }

  // The kept rows, in their order, under the header.
  const int cols = grid.cols();
  std::vector<std::vector<std::string>> kept{std::vector<std::string>(static_cast<std::size_t>(cols))};
  for (int c = 0; c < cols; ++c) kept[0][static_cast<std::size_t>(c)] = grid.textMatrix(0, c);
  std::size_t next = 0;
  for (int r = 1; r < grid.rows() && next < keys.size(); ++r) {
    const std::string first = grid.textMatrix(r, 0);
    if (first.empty() || first != keys[next]) continue;
    std::vector<std::string> row(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) row[static_cast<std::size_t>(c)] = grid.textMatrix(r, c);
    kept.push_back(std::move(row));
    ++next;
  }
  if (!pumpStillOpen() || g.gQuitRequested == 1) return;

  // The grid afresh from them, with the layout's header and end row.
  grid.clear();
  grid.setCols(cols);
  grid.setRows(static_cast<int>(kept.size()));
  prcSetupLayout();
  for (int c = 0; c < cols; ++c) {
    for (std::size_t r = 0; r < kept.size(); ++r) {
      grid.setTextMatrix(static_cast<int>(r), c, kept[r][static_cast<std::size_t>(c)]);
      grid.setCellAlignmentAt(static_cast<int>(r), c, forms::align::kCenterTop);
    }
    if (g.gQuitRequested == 1) return;
  }

  if (Label1->caption() == old) {
    mLastNarrowValue.clear();
    mNarrowSlot = mSavedNarrowSlot;
    grid.setRedraw(true);
    return;
  }

  const int separators = countBreadcrumbSeparators();
  if (separators < 0) return;
  const int level = undoLevelOf(separators, holdsCountWindowNote(Label1->caption()));
  if (level > 0) {
    g.gStopProcessing = 0;
    prcBackupLevel(level);
    g.gDetailsUndoLevel = static_cast<std::uint8_t>(level);
    mLevelCaption[static_cast<std::size_t>(level - 1)] = Label1->caption();
  }
  if (g.gQuitRequested == 1 || !loaded()) return;
  if (level > 0 && g.gStopProcessing == 1) {
    closeWaitAndTell(kBackupFailedMessage, forms::kWarning);
    MSFlexGrid2->setRedraw(true);
    g.gDetailsCloseRequest = 1;
    mCloseWhenDone = true;
    return;
  }
  Command5->setEnabled(!mLastNarrowValue.empty());
  MSFlexGrid2->setRedraw(true);
  closeWaitAndTell(p.doneMessage, forms::kInformation);
}

}  // namespace kz::details_window
