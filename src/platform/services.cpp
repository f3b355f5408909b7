/*
 * Keeps one Services for the whole process, created empty on first use.
 */
#include "platform/services.h"

namespace kz {

Services& services() {
  // A function-local static is built once, even with concurrent first calls.
  static Services s;
  return s;
}

}  // namespace kz
