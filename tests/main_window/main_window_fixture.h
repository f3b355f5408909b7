// The whole program's start as a double-click starts it, headless: a temporary program
// folder, a Japan-time test clock, the loopback data server and portal (their Date headers
// follow the clock), a recording desktop, an instance lock that answers as told, and the
// headless front end answering message boxes from a queue.
//
// The windows of other folders that the main window opens are stood in for by small forms
// named as them, holding only what the tests look at.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "data_server.h"
#include "forms/automation.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "temp_folder.h"

namespace kz::testing {

namespace ua = forms::automation;
using forms::MsgResult;

struct Box {
  int style = 0;
  std::string text;
  bool operator==(const Box&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.style << ", \"" << b.text << "\"}";
  }
};

// The count window as far as the back command writes it: every control it sets, each Click
// or Change logged with the value it carries.
class StandInCountWindow : public forms::Form {
 public:
  StandInCountWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d = [] {
      std::vector<forms::ControlDesign> c;
      auto add = [&c](T type, const char* name, int index = -1, std::vector<forms::Setting> s = {}) {
        c.emplace_back(type, name, index, "", 0, 0, 1000, 300, "", std::move(s));
      };
      add(T::CheckBox, "Check7");
      add(T::Label, "Label16");
      add(T::Frame, "FrameFixed");
      add(T::Frame, "FrameCount");
      add(T::Frame, "FrameOdd");
      add(T::Frame, "FrameInterval");
      for (int i = 0; i < 2; ++i) c.emplace_back(T::OptionButton, "Option1", i, "FrameFixed", 0, 0, 100, 100);
      for (int i = 0; i < 4; ++i) c.emplace_back(T::OptionButton, "Option2", i, "FrameCount", 0, 0, 100, 100);
      for (int i = 0; i < 17; ++i) c.emplace_back(T::OptionButton, "Option3", i, "FrameOdd", 0, 0, 100, 100);
      for (int i = 0; i < 10; ++i) c.emplace_back(T::OptionButton, "Option4", i, "FrameInterval", 0, 0, 100, 100);
      for (const char* u : {"UpDown13", "UpDown14", "UpDown15", "UpDown11", "UpDown12", "UpDown16", "UpDown17",
                            "UpDown2", "UpDown18", "UpDown19", "UpDown1"})
        add(T::UpDown, u, -1, {{"Min", 0}, {"Max", 100}});
      for (const char* l : {"Label15", "Label17", "Label19", "Label12", "Label14", "Label20", "Label22", "Label10",
                            "Label32", "Label33", "Label34", "lblPrb", "Label1"})
        add(T::Label, l);
      add(T::TextBox, "Text2", -1, {{"MaxLength", 44}});
      add(T::TextBox, "Text1", -1, {{"MaxLength", 44}});
      for (const char* combo : {"Combo1", "Combo2", "Combo3"}) add(T::ComboBox, combo);
      for (const char* box : {"Check1", "Check2", "Check3", "Check4", "Check10"}) add(T::CheckBox, box);
      return forms::FormDesign{"frmKosu", "個数決定", 0, 0, 9000, 6000, {}, std::move(c)};
    }();
    return d;
  }
  std::vector<std::string> log;

 protected:
  void bind() override {
    for (const char* name : {"Option1", "Option2", "Option3", "Option4"})
      on(name, forms::Event::Click, [this, name](int i) { log.push_back(std::string(name) + "(" + std::to_string(i) + ")"); });
    for (const char* name : {"Check7", "Check1", "Check2", "Check3", "Check4", "Check10"})
      on(name, forms::Event::Click, [this, name] { log.push_back(name); });
  }
};

// A step window that refuses a user's close unless the program set its allow-close flag.
template <std::uint8_t ModuleState::*Flag>
class StandInStepWindow : public forms::Form {
 public:
  explicit StandInStepWindow(const forms::FormDesign& d) : Form(d) {}
  int unloads = 0;
  bool failLoad = false;  // leave gStopProcessing at 1, as a load that failed does

 protected:
  void bind() override {
    on(forms::Event::Load, [this] {
      if (failLoad) g.gStopProcessing = 1;
    });
    on(forms::Event::QueryUnload, [this](forms::EventArgs& e) {
      if (g.*Flag == 0) e.cancel = 1;
      g.*Flag = 0;
      if (!e.cancel) ++unloads;
    });
  }
};

class StandInDataWindow : public StandInStepWindow<&ModuleState::gClosingDataWindow> {
 public:
  StandInDataWindow() : StandInStepWindow(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmData", "データ数決定", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
};

class StandInSumWindow : public StandInStepWindow<&ModuleState::gClosingSumWindow> {
 public:
  StandInSumWindow() : StandInStepWindow(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmSosu", "総数決定", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
};

// The memo window: writes back a setting when it closes, which the shutdown must save.
class StandInMemoWindow : public forms::Form {
 public:
  StandInMemoWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmMemo", "メモ", 0, 0, 6000, 4000, {}, {}};
    return d;
  }

 protected:
  void bind() override {
    on(forms::Event::QueryUnload, [] { g.gMemoAlwaysOnTop = 1; });
  }
};

inline std::string readFile(const std::string& path) { return files::readText(path).value_or("<missing>"); }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::resetForms();
    resetState();
    resetModuleHooks();
    endpoints::resetAll();
    saved_ = services();
    services().clock = clock;
    services().random = std::make_shared<SeededRandom>(1);
    services().http = makeCurlHttp();
    services().desktop = desktop;
    services().instanceLock = lock;
    services().programFolder = folder.path();
    forms::setFrontEnd(&front);
    main_window::registerForms();
    forms::registerForm<StandInCountWindow>();
    forms::registerForm<StandInDataWindow>();
    forms::registerForm<StandInSumWindow>();
    forms::registerForm<StandInMemoWindow>();
    ASSERT_TRUE(servers.start());
    setServerDateOffset(0);
    servers.dataServer.setPage("/", "data server");
    servers.portal.setPage("/", "portal");
    servers.dataServer.setPage("/memocopy/", "Kazusora データサーバー\r\n");
  }

  void TearDown() override {
    forms::setFrontEnd(nullptr);
    forms::resetForms();
    services() = saved_;
    resetModuleHooks();
    resetState();
    endpoints::resetAll();
  }

  // Both servers answer with a Date header this many seconds from the clock.
  void setServerDateOffset(long long seconds) {
    for (tools::DataServer* s : {&servers.dataServer, &servers.portal})
      s->setDateSource([this, seconds] { return tools::httpDate(clock->now().addSeconds(seconds)); });
  }
  void setClock(int y, int m, int d, int hh, int nn, int ss = 0) { clock->set(*DateTime::fromParts(y, m, d, hh, nn, ss)); }

  // Starts the program as a double-click does.
  void start() { main_window::mainForm().show(); }
  bool ended() const { return forms::programEnding(); }
  main_window::frmMain& main() { return main_window::mainForm(); }

  void answer(MsgResult r, int count = 1) { front.queueAnswer(r, count); }
  std::vector<Box> boxes() const {
    std::vector<Box> out;
    for (const auto& b : front.messageBoxes()) out.push_back({b.style, b.text});
    return out;
  }
  std::string read(std::string_view form, std::string_view control, std::string_view property) {
    return ua::read(form, control, property).value_or("<unreadable>");
  }
  std::string file(const std::string& name) const { return folder.file(name); }
  void writeFile(const std::string& name, const std::string& text) { ASSERT_TRUE(files::writeText(file(name), text)); }

  TempFolder folder;
  forms::HeadlessFrontEnd front;
  tools::LoopbackServers servers;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(*DateTime::fromParts(2024, 1, 10, 14, 0));
  std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
  std::shared_ptr<FakeInstanceLock> lock = std::make_shared<FakeInstanceLock>();

 private:
  Services saved_;
};

}  // namespace kz::testing
