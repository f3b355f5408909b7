// The data-count window's bindings, by feature, and the small procedures its parts share.
#include "data_window/frm_data.h"

#include "core/state.h"
#include "data_window/frm_add_data.h"
#include "data_window/load_rules.h"

namespace kz::data_window {

frmData& dataForm() { return forms::instance<frmData>(); }

// The load's handlers, then those of the settings, "次へ(&U)" and "手動更新(&W)", each bound by its own
// file.
void frmData::bind() {
  bindLoad();
  bindSettings();
  bindNext();
  bindManualUpdate();
}

void frmData::clearWeightSelection() { List1->setListIndex(-1); }

void frmData::showLatestDraw() {
  // At 0 or below the caption keeps whatever it showed before.
  if (g.gLatestDrawNumber > 0) lblNewKaisu->setCaption(drawNumberCaption(g.gLatestDrawNumber));
}

std::vector<std::string> frmData::weightItems() {
  std::vector<std::string> items;
  // Reads indices 0 to listCount − 1; an empty list gives an empty vector.
  for (int i = 0; i < List1->listCount(); ++i) items.push_back(List1->list(i));
  return items;
}

void registerForms() {
  forms::registerForm<frmData>();
  forms::registerForm<frmAddData>();
}

}  // namespace kz::data_window
