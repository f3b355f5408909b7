#include "program/program.h"

#include "forms/form.h"

namespace kz::program {

void registerAllWindows() {
  // Each window folder adds its forms here as it is built.
}

}  // namespace kz::program
