// Kazusora: the real services, the Qt front end, and the main window; the program runs until
// the forms runtime ends it (forms::endProgram) or its last window goes. A terminate signal,
// the desktop session's end or the loss of the display takes it through its shutdown too, so
// that nothing is lost.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/random_stirring.h"
#include "core/sound_cue.h"
#include "gui_qt/display.h"
#include "gui_qt/qt_desktop.h"
#include "gui_qt/qt_front_end.h"
#include "main_window/frm_main.h"
#include "platform/end_request.h"
#include "platform/services.h"
#include "platform/standard_streams.h"
#include "program/program.h"

namespace {
// How long the end waits for the sound cue's close to be handed to the sound helper (a moment).
constexpr std::chrono::milliseconds kSoundCloseWait{500};
}  // namespace

int main(int argc, char** argv) {
  // Before any descriptor is made: closed standard streams would be taken by the signals' pipe,
  // and a warning printed to standard error would then read as an end signal.
  kz::openMissingStandardStreams();
  // Then the signals, before anything else, so that none finds its default action, which ends
  // the process at once.
  const int endSignals = kz::catchEndSignals();
  // Before anything is written: a start without its display ends with a plain message, and a
  // desktop bus that does not answer is kept out of Qt's way (platform/desktop_bus.h).
  std::unique_ptr<QApplication> app = kz::gui::openApplication(argc, argv);
  if (!app) return 1;
  kz::gui::setUpApplication();

  kz::Services& s = kz::services();
  s.clock = kz::makeSystemClock();
  s.random = kz::makeSystemRandom();
  s.http = kz::makeCurlHttp();
  s.desktop = std::make_shared<kz::gui::QtDesktop>(kz::makeSystemDesktop());
  s.instanceLock = kz::makeFileInstanceLock();
  // The user's files live outside the build; the files shipped beside the executable are
  // brought there when missing or older.
  s.programFolder = kz::userProgramFolder();
  kz::refreshShippedFiles(kz::executableFolder(), s.programFolder,
                          {std::string(kz::kPiFileName), std::string(kz::kFiboFileName),
                           std::string(kz::kSoundCueFileName)});

  kz::program::registerAllWindows();
  kz::gui::QtFrontEnd frontEnd;
  frontEnd.followSessionEnd(endSignals);
  frontEnd.followDisplay();
  // Without its display run() does not return: the process ends there, the shutdown run.
  const int status = frontEnd.run(kz::main_window::mainForm());
  // The shutdown closed the sound cue on the sound thread, which only hands it to the sound
  // helper (platform/sound_process.h) and never waits for the helper, nor for its end: the sound
  // library runs there alone. Should that thread still be starting the helper (its file on a disk
  // that does not answer), the end does not wait for it either, and ends without the
  // destructors, which would free the device under it. The shutdown has written every file,
  // each closed as it was written.
  if (!s.desktop->soundSettled(kSoundCloseWait)) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  // Qt's teardown still talks to the display (the clipboard handed to the desktop's clipboard
  // manager, Xlib's connection closed), so it runs while the front end takes the display's
  // loss: a display gone by now ends the process with status 0, as the shutdown has run.
  app.reset();
  return status;
}
