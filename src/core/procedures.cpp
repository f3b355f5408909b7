/*
 * Holds the table that the scenario runner's lookups go through, mapping each procedure's name in
 * the program to a plain void() function pointer.
 */
#include "core/procedures.h"

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/draw_history.h"
#include "core/list_shuffles.h"
#include "core/next_draw_row.h"
#include "core/random_stirring.h"
#include "core/settings_file.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"

namespace kz {

// The map is built once, on the first call, as a function-local static. std::less<> lets callers
// look up a name given as a string_view without first making a std::string. Captureless lambdas
// convert to Procedure, so a procedure that is not itself a void function without parameters can
// still be listed, and whatever it returns is discarded.
const std::map<std::string, Procedure, std::less<>>& procedures() {
  // One row per procedure; keep the table in name order.
  static const std::map<std::string, Procedure, std::less<>> table = {
      {"prcBuildDrawAttributeLists", &prcBuildDrawAttributeLists},
      {"prcCheckClockWithPortal", &prcCheckClockWithPortal},
      {"prcCheckClockWithServer", &prcCheckClockWithServer},
      {"prcComputeDrawSums", &prcComputeDrawSums},
      {"prcCountHistoryLines", [] { prcCountHistoryLines(); }},
      {"prcDelayFromRandomSource", &prcDelayFromRandomSource},
      {"prcExpectedLatestDrawNumber", &prcExpectedLatestDrawNumber},
      {"prcFetchNoticePage", [] { prcFetchNoticePage(); }},
      {"prcFillMoonAge", &prcFillMoonAge},
      {"prcFillRokuyo", &prcFillRokuyo},
      {"prcFlagNumbersByAverage", &prcFlagNumbersByAverage},
      {"prcFlagNumbersByAverageAll", &prcFlagNumbersByAverageAll},
      {"prcInitAppFolder", &prcInitAppFolder},
      {"prcLoadFiboDigits", &prcLoadFiboDigits},
      {"prcLoadInfoLog", &prcLoadInfoLog},
      {"prcLoadPiDigits", &prcLoadPiDigits},
      {"prcLoadSettings", &prcLoadSettings},
      {"prcLoadTimeOut", &prcLoadTimeOut},
      {"prcLoadUserUrl", &prcLoadUserUrl},
      {"prcOpenDataFolder", &prcOpenDataFolder},
      {"prcReadDrawHistory", &prcReadDrawHistory},
      {"prcReseedRandom", &prcReseedRandom},
      {"prcSaveInfoLog", &prcSaveInfoLog},
      {"prcSaveResultFile", &prcSaveResultFile},
      {"prcSaveSettings", &prcSaveSettings},
      {"prcSaveTimeOut", &prcSaveTimeOut},
      {"prcSetDefaultSettings", &prcSetDefaultSettings},
      {"prcShowNextDrawInfo", &prcShowNextDrawInfo},
      {"prcShuffleAllListsRandomDraw", &prcShuffleAllListsRandomDraw},
      {"prcShuffleAllListsRiffle", &prcShuffleAllListsRiffle},
      {"prcShuffleRandomDraw", &prcShuffleRandomDraw},
      {"prcShuffleRiffle", &prcShuffleRiffle},
      {"prcWriteDrawHistory", [] { prcWriteDrawHistory(); }},
  };
  // Every call returns the same map. std::map keeps its entries sorted by name whatever the
  // initializer order, and a name given twice would keep only its first entry.
  return table;
}

}  // namespace kz
