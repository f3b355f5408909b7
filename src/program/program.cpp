#include "program/program.h"

#include "forms/form.h"
#include "main_window/frm_main.h"

namespace kz::program {

void registerAllWindows() {
  // Each window folder adds its forms here as it is built.
  main_window::registerForms();
}

}  // namespace kz::program
