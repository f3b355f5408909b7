// The desktop services of the Qt program: the clipboard is Qt's (the system desktop shells
// out to a clipboard helper, which a bare X session may lack); everything else is the system
// desktop's.
#pragma once
#include <memory>

#include "platform/services.h"

namespace kz::gui {

class QtDesktop final : public Desktop {
 public:
  explicit QtDesktop(std::shared_ptr<Desktop> system);

  bool clipboardClear() override;
  bool clipboardSetText(std::string_view utf8) override;
  bool openUrl(std::string_view url) override { return system_->openUrl(url); }
  bool openFolder(std::string_view path) override { return system_->openFolder(path); }
  bool startCalculator() override { return system_->startCalculator(); }
  bool soundOpen(std::string_view path) override { return system_->soundOpen(path); }
  bool soundPlayFromStart() override { return system_->soundPlayFromStart(); }
  bool soundStop() override { return system_->soundStop(); }
  void soundClose() override { system_->soundClose(); }
  bool soundSettled(std::chrono::milliseconds bound) override { return system_->soundSettled(bound); }
  void beep() override;

 private:
  std::shared_ptr<Desktop> system_;
};

}  // namespace kz::gui
