// Standard input, output and error kept open. A launcher or a detached start may close them
// (`kazusora >&- 2>&-`); the next descriptor the program makes would then take their numbers,
// and whatever is printed to standard error (a warning of Qt's or Fontconfig's) would go into
// that file, pipe or socket instead.
#pragma once

namespace kz {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open (for reading on 0, for
// writing on 1 and 2), leaving open ones as they are; inherited by the programs started later,
// as the standard streams are. First thing in main(), before any descriptor is made.
void openMissingStandardStreams() noexcept;

}  // namespace kz
