// The count window's index of handlers (each page and shared piece binds its own) and the
// small helpers its files share.
#include "count_window/frm_kosu.h"

#include <stdexcept>

#include "count_window/window_parts.h"
#include "platform/numbers.h"

namespace kz::count_window {

frmKosu& countForm() { return forms::instance<frmKosu>(); }

void frmKosu::bind() {
  bindLifeCycle();
  bindFixedNumbersPage();
  bindListsAndGapsPage();
  bindListBoxes();
  bindChooseFromPage();
  bindCheckSettingsPage();
  bindPageControls();
  bindNextCommand();
  bindMouseForwarders();
  bindTableSide();
}

namespace {

double labelNumber(const forms::Label& label) {
  const auto v = num::strict(label.caption());
  if (!v) throw std::runtime_error(label.id() + " holds no number");
  return *v;
}

}  // namespace

std::uint8_t labelByte(const forms::Label& label) {
  const auto b = num::toByte(labelNumber(label));
  if (!b) throw std::runtime_error(label.id() + " holds a number beyond a byte");
  return *b;
}

std::int16_t labelInt16(const forms::Label& label) {
  const auto v = num::toInt16(labelNumber(label));
  if (!v) throw std::runtime_error(label.id() + " holds a number beyond 16 bits");
  return *v;
}

}  // namespace kz::count_window
