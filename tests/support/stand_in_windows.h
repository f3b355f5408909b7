// Stand-ins for windows that a test's code reaches by name while the real window lives in
// another folder (or is not needed): small forms named as the windows, holding only what the
// tests look at. A test registers the ones it needs (forms::registerForm) in its fixture.
#pragma once
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/state.h"
#include "forms/form.h"

namespace kz::testing {

// --- for the shared module's procedures ------------------------------------------------------------

// A real window of a window folder with none of its handlers: its design, for the procedures
// that fill its controls by name, without its load (or anything else of its own) running.
template <class Window>
class WithoutHandlers : public Window {
 protected:
  void bind() override {}
};

// The main window's hidden lists: the number pool, the sorted scratch list and the sum pools (frmMain).
class StandInMainWindow : public forms::Form {
 public:
  StandInMainWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d{"frmMain", "Kazusora", 0, 0, 9000, 6000, {},
                                     {{T::ListBox, "List1", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "List2", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}},
                                      {T::ListBox, "lst1All", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lst2All", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lst3All", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lstTempAll", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}}}};
    return d;
  }
  forms::Ctl<forms::ListBox> List1{this, "List1"};
  forms::Ctl<forms::ListBox> List2{this, "List2"};
  forms::Ctl<forms::ListBox> lst1All{this, "lst1All"};
  forms::Ctl<forms::ListBox> lst2All{this, "lst2All"};
  forms::Ctl<forms::ListBox> lst3All{this, "lst3All"};
  forms::Ctl<forms::ListBox> lstTempAll{this, "lstTempAll"};
};

// The notices window (frmInfo), which a failed read of the notice log hides.
class StandInNoticesWindow : public forms::Form {
 public:
  StandInNoticesWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmInfo", "お知らせ", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
};

// --- for the past-draw tables of the sum and count windows --------------------------------------------


// The details window (frmJkn): records each details request its load receives, and asks to be
// closed again (gDetailsCloseRequest 1) when told to, as a load that failed does. Its grid
// MSFlexGrid2 has as many rows as `gridRows` says.
class StandInDetailsWindow : public forms::Form {
 public:
  StandInDetailsWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d{"frmJkn", "詳細", 0, 0, 6000, 4000, {},
                                     {{T::Grid, "MSFlexGrid2", -1, "", 0, 0, 5000, 3000, ""},
                                      {T::Label, "Label1", -1, "", 0, 3000, 5000, 255, ""}}};
    return d;
  }
  struct Request {
    std::string value;
    int contextKind = 0;
    int valueKind = 0;
    int moonAgeExactMatch = 0;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests;
  bool askToClose = false;
  int gridRows = 5;
  int unloads = 0;
  // The grid's cells its load fills in (row 1 on, columns 0 to 10), and its breadcrumb line.
  std::vector<std::vector<std::string>> gridCells;
  std::string breadcrumb;

 protected:
  void bind() override {
    on(forms::Event::Load, [this] {
      requests.push_back({g.gDetailsConditionValue, g.gDetailsContextKind, g.gDetailsValueKind, g.gMoonAgeExactMatch});
      if (auto* grid = dynamic_cast<forms::Grid*>(control("MSFlexGrid2"))) {
        grid->setRows(gridRows);
        grid->setCols(11);
        for (std::size_t r = 0; r < gridCells.size(); ++r)
          for (std::size_t c = 0; c < gridCells[r].size(); ++c)
            grid->setTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c), gridCells[r][c]);
      }
      if (auto* label = dynamic_cast<forms::Label*>(control("Label1"))) label->setCaption(breadcrumb);
      if (askToClose) g.gDetailsCloseRequest = 1;
    });
    on(forms::Event::Unload, [this] { ++unloads; });
  }
};

// The sum or count window as the tool windows read its past-draw table: the list columns List1
// to List12 and the range and weekday-set labels, filled by the test.
template <class Self>
class StandInTableWindow : public forms::Form {
 public:
  explicit StandInTableWindow(const forms::FormDesign& d) : Form(d) {}
  static forms::FormDesign tableDesign(const char* name, const char* range, const char* weekdays) {
    std::vector<forms::ControlDesign> c;
    for (int k = 1; k <= 12; ++k)
      c.emplace_back(forms::ControlType::ListBox, "List" + std::to_string(k), -1, "", 0, 0, 1000, 1000);
    c.emplace_back(forms::ControlType::Label, range, -1, "", 0, 0, 1000, 255);
    c.emplace_back(forms::ControlType::Label, weekdays, -1, "", 0, 0, 1000, 255);
    return forms::FormDesign{name, name, 0, 0, 6000, 4000, {}, std::move(c)};
  }
  void setColumn(std::string_view list, const std::vector<std::string>& items) {
    auto* l = dynamic_cast<forms::ListBox*>(control(list));
    if (!l) return;
    l->clear();
    for (const std::string& item : items) l->addItem(item);
  }
  void setLabel(std::string_view label, std::string_view caption) {
    if (auto* l = dynamic_cast<forms::Label*>(control(label))) l->setCaption(caption);
  }
};

class StandInSumTableWindow : public StandInTableWindow<StandInSumTableWindow> {
 public:
  StandInSumTableWindow() : StandInTableWindow(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d = tableDesign("frmSosu", "Label108", "Label109");
    return d;
  }
};

class StandInCountTableWindow : public StandInTableWindow<StandInCountTableWindow> {
 public:
  StandInCountTableWindow() : StandInTableWindow(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d = tableDesign("frmKosu", "Label50", "Label31");
    return d;
  }
};

// The hidden window that carries the search pop-up menu (frmMenu), its items doing nothing.
class StandInMenuWindow : public forms::Form {
 public:
  StandInMenuWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d{"frmMenu", "メニュー", 0, 0, 4560, 504, {},
                                     {{T::Menu, "mnuSearch", -1, "", 0, 0, 0, 0, "検索メニュー", {{"Visible", false}}},
                                      {T::Menu, "mnuUp", -1, "mnuSearch", 0, 0, 0, 0, "上を検索(&U)"},
                                      {T::Menu, "mnuDown", -1, "mnuSearch", 0, 0, 0, 0, "下を検索(&D)"},
                                      {T::Menu, "Sep1", -1, "mnuSearch", 0, 0, 0, 0, "-"},
                                      {T::Menu, "mnuJkn", -1, "mnuSearch", 0, 0, 0, 0, "「詳細」フォーム(&Z)"}}};
    return d;
  }
};

// --- for the main window and the data-count window ------------------------------------------------

// A step window that refuses a user's close unless the program set its allow-close flag; the
// count window's close also marks it gone (gCountWindowState 0).
template <std::uint8_t ModuleState::*Flag>
class StandInStepWindow : public forms::Form {
 public:
  explicit StandInStepWindow(const forms::FormDesign& d) : Form(d) {}
  int loads = 0;
  int unloads = 0;
  bool failLoad = false;  // leave gStopProcessing at 1, as a load that failed does
  // What the real window's load does besides (unload the data-count window, say).
  std::function<void()> duringLoad;

 protected:
  void bind() override {
    on(forms::Event::Load, [this] {
      ++loads;
      if (duringLoad) duringLoad();
      if (failLoad) g.gStopProcessing = 1;
    });
    on(forms::Event::QueryUnload, [this](forms::EventArgs& e) {
      if (g.*Flag == 0) e.cancel = 1;
      g.*Flag = 0;
      if (e.cancel) return;
      ++unloads;
      if constexpr (Flag == &ModuleState::gClosingCountWindow) g.gCountWindowState = 0;
    });
  }
};


// The count window (frmKosu) as far as the main window's back command writes it: every
// control it sets, each Click or Change logged with the value it carries.
class StandInCountWindow : public StandInStepWindow<&ModuleState::gClosingCountWindow> {
 public:
  StandInCountWindow() : StandInStepWindow(design()) {}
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
    StandInStepWindow::bind();
    for (const char* name : {"Option1", "Option2", "Option3", "Option4"})
      on(name, forms::Event::Click, [this, name](int i) { log.push_back(std::string(name) + "(" + std::to_string(i) + ")"); });
    for (const char* name : {"Check7", "Check1", "Check2", "Check3", "Check4", "Check10"})
      on(name, forms::Event::Click, [this, name] { log.push_back(name); });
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

// The memo window (frmMemo): writes back a setting when it closes, which the shutdown must save;
// its 43 number buttons cmdD(0) to cmdD(42) are white (a number is marked in light green).
class StandInMemoWindow : public forms::Form {
 public:
  StandInMemoWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d = [] {
      std::vector<forms::ControlDesign> c;
      for (int i = 0; i < 43; ++i)
        c.emplace_back(forms::ControlType::CommandButton, "cmdD", i, "", 0, 0, 400, 300, "",
                       std::vector<forms::Setting>{{"BackColor", 0xFFFFFF}});
      return forms::FormDesign{"frmMemo", "メモ", 0, 0, 6000, 4000, {}, std::move(c)};
    }();
    return d;
  }
  // Marks the numbers (1 to 43) in the memo, as its load restores them or a user clicks them.
  void mark(const std::vector<int>& numbers) {
    for (int n : numbers) cmdD(n - 1)->setBackColor(0xC0FFC0);
  }
  forms::CtlArray<forms::CommandButton> cmdD{this, "cmdD"};
  std::vector<int> savedMarks;  // the marks its load restores from its file
  bool closeFails = false;      // its close throws, as a save that runs out of memory

 protected:
  void bind() override {
    on(forms::Event::Load, [this] { mark(savedMarks); });
    on(forms::Event::QueryUnload, [this] {
      if (closeFails) throw std::bad_alloc();
      g.gMemoAlwaysOnTop = 1;
    });
  }
};

// --- for the details window ------------------------------------------------------------------------

// The sum distribution window (frmSdata) as the details window sees it: a window to disable,
// enable and minimise while gSdataReady is 1.
class StandInSumDistributionWindow : public forms::Form {
 public:
  StandInSumDistributionWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmSdata", "総数分布", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
};

}  // namespace kz::testing
