/*
 * Two demo windows whose handlers write every result into labels, so a run can be checked by
 * reading captions. frmDemo's static design lays out the controls, and the Ctl members look them
 * up by the same names. bind() wires events to lambdas and to private helpers, which reach the
 * clock, random draws, HTTP and the program folder through services(). frmDemoSub is opened from
 * frmDemo through instance<frmDemoSub>(), and its one button hides it again. registerDemoWindows
 * registers both form types, and demo_main hands it to runMain paired with the name "frmDemo".
 */
#include "demo_program.h"

#include <string>

#include "core/state.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz::scenario::demo {
namespace {

using namespace kz::forms;
using T = ControlType;

// Secondary window shown by frmDemo's Command5; its Command1 calls hide() on the window.
class frmDemoSub : public Form {
 public:
  frmDemoSub() : Form(design()) {}
  static const FormDesign& design() {
    // A function-local static, so the design is built on the first call and the same object backs
    // every instance.
    static const FormDesign d{"frmDemoSub",
                              "別窓",
                              0,
                              0,
                              3000,
                              2000,
                              {},
                              {{T::Label, "Label1", -1, "", 120, 120, 2000, 255, "初期値"},
                               {T::CommandButton, "Command1", -1, "", 120, 600, 1200, 375, "隠す(&H)"}}};
    return d;
  }
  Ctl<Label> Label1{this, "Label1"};
  Ctl<CommandButton> Command1{this, "Command1"};

 protected:
  void bind() override {
    on(Command1, Event::Click, [this] { hide(); });
  }
};

class frmDemo : public Form {
 public:
  frmDemo() : Form(design()) {}
  static const FormDesign& design() {
    // Option1 appears twice, with indexes 0 and 1, and forms one control array; mnuCopy, mnuDelete
    // and mnuOff name mnuPop as their parent, and mnuPop itself starts invisible, so its items
    // show only as a popup. mnuOff is in the design alone, disabled, with no member or handler.
    static const FormDesign d{
        "frmDemo",
        "デモ",
        0,
        0,
        9000,
        6000,
        {{"StartUpPosition", 2}},
        {
            {T::Label, "Label1", -1, "", 120, 120, 3000, 255, "待機中"},
            {T::Label, "Label2", -1, "", 120, 420, 3000, 255, ""},
            {T::Label, "Label3", -1, "", 120, 720, 3000, 255, "", {{"BackColor", 0xC0FFFF}}},
            {T::Label, "Label4", -1, "", 120, 5160, 6000, 255, ""},
            {T::CommandButton, "Command1", -1, "", 3240, 120, 1200, 375, "確認(&K)", {{"ToolTipText", "確かめます"}}},
            {T::CommandButton, "Command2", -1, "", 3240, 600, 1200, 375, "保存(&S)"},
            {T::CommandButton, "Command3", -1, "", 3240, 1080, 1200, 375, "取得(&G)"},
            {T::CommandButton, "Command4", -1, "", 3240, 1560, 1200, 375, "状態(&T)"},
            {T::CommandButton, "Command5", -1, "", 3240, 2040, 1200, 375, "別窓(&W)"},
            {T::CommandButton, "Command6", -1, "", 6240, 120, 1200, 375, "開く(&F)"},
            {T::CommandButton, "Command7", -1, "", 6240, 600, 1200, 375, "待つ(&M)"},
            {T::FileDialog, "dlgFile", -1, "", 0, 0, 0, 0, "", {{"Filter", "重み (*.kzw)|*.kzw"}}},
            {T::CheckBox, "Check1", -1, "", 120, 1080, 1500, 255, "音(&O)"},
            {T::OptionButton, "Option1", 0, "", 120, 1380, 1500, 255, "奇数", {{"Value", true}}},
            {T::OptionButton, "Option1", 1, "", 120, 1680, 1500, 255, "偶数"},
            {T::TextBox, "Text1", -1, "", 120, 2040, 2000, 285, "", {{"MaxLength", 5}}},
            {T::TextBox, "Text2", -1, "", 120, 2400, 2000, 285, "", {{"Text", "server /memocopy/"}}},
            {T::ListBox, "List1", -1, "", 4560, 120, 1500, 1800, ""},
            {T::ComboBox, "Combo1", -1, "", 4560, 2040, 1500, 300, "", {{"Style", 2}}},
            {T::UpDown, "UpDown1", -1, "", 2200, 2040, 255, 375, "", {{"Min", 0}, {"Max", 10}, {"Value", 5}}},
            {T::Grid, "Grid1", -1, "", 120, 2640, 4000, 2400, "", {{"Rows", 4}, {"Cols", 3}}},
            {T::Menu, "mnuPop", -1, "", 0, 0, 0, 0, "一覧", {{"Visible", false}}},
            {T::Menu, "mnuCopy", -1, "mnuPop", 0, 0, 0, 0, "写す(&C)"},
            {T::Menu, "mnuDelete", -1, "mnuPop", 0, 0, 0, 0, "消す(&D)"},
            {T::Menu, "mnuOff", -1, "mnuPop", 0, 0, 0, 0, "使えない", {{"Enabled", false}}},
        }};
    return d;
  }

  Ctl<Label> Label1{this, "Label1"};
  Ctl<Label> Label2{this, "Label2"};
  Ctl<Label> Label3{this, "Label3"};
  Ctl<CommandButton> Command1{this, "Command1"};
  Ctl<CommandButton> Command2{this, "Command2"};
  Ctl<CommandButton> Command3{this, "Command3"};
  Ctl<CommandButton> Command4{this, "Command4"};
  Ctl<CommandButton> Command5{this, "Command5"};
  Ctl<CommandButton> Command6{this, "Command6"};
  Ctl<CommandButton> Command7{this, "Command7"};
  Ctl<FileDialog> dlgFile{this, "dlgFile"};
  Ctl<Label> Label4{this, "Label4"};
  Ctl<CheckBox> Check1{this, "Check1"};
  // One wrapper over both Option1 entries; its Click handler gets the index of the button clicked.
  CtlArray<OptionButton> Option1{this, "Option1"};
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<TextBox> Text2{this, "Text2"};
  Ctl<ListBox> List1{this, "List1"};
  Ctl<ComboBox> Combo1{this, "Combo1"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<Grid> Grid1{this, "Grid1"};
  Ctl<Menu> mnuPop{this, "mnuPop"};
  Ctl<Menu> mnuCopy{this, "mnuCopy"};
  Ctl<Menu> mnuDelete{this, "mnuDelete"};

 protected:
  void bind() override {
    // Any answer but Yes sets e.cancel, so No or Cancel keeps the window and only Yes lets the
    // Unload handler below end the program.
    on(Event::QueryUnload, [](EventArgs& e) {
      if (msgBox("終了しますか？", kYesNoCancel) != MsgResult::Yes) e.cancel = 1;
    });
    on(Event::Unload, [] { endProgram(); });
    // If the box returns none of the three answers, no entry matches and Label1 keeps its caption.
    on(Command1, Event::Click, [this] {
      static constexpr std::pair<MsgResult, const char*> kAnswers[] = {
          {MsgResult::Yes, "はい"}, {MsgResult::No, "いいえ"}, {MsgResult::Cancel, "取消"}};
      const MsgResult r = msgBox("続けますか？\r\n（取消で戻ります）", kYesNoCancel);
      for (const auto& [answer, caption] : kAnswers)
        if (r == answer) Label1->setCaption(caption);
    });
    on(Command2, Event::Click, [this] { saveNote(); });
    on(Command3, Event::Click, [this] { fetchNotice(); });
    // Shows gTargetSum from the shared state g, then the program folder's length as size() counts
    // it, then sets gWorkflowStep to 3 in that state.
    on(Command4, Event::Click, [this] {
      Label1->setCaption("総数 " + std::to_string(g.gTargetSum));
      Label2->setCaption(std::to_string(services().programFolder.size()));
      g.gWorkflowStep = 3;
    });
    on(Command5, Event::Click, [] { instance<frmDemoSub>().show(); });
    on(Check1, Event::Click, [this] { Label2->setCaption("音 " + std::to_string(Check1->value())); });
    on(Option1, Event::Click, [this](int index) { Label2->setCaption(Option1(index)->caption()); });
    // Digits only; Enter confirms.
    on(Text1, Event::KeyPress, [](EventArgs& e) {
      // 8 is the ASCII backspace and passes, as do '0' to '9'; any other key, for example 'a'
      // (97), is set to 0. MaxLength 5 in the design caps the length as well.
      if (e.keyAscii != 8 && (e.keyAscii < '0' || e.keyAscii > '9')) e.keyAscii = 0;
    });
    on(Text1, Event::KeyDown, [this](EventArgs& e) {
      if (e.keyCode == keys::kReturn) Label1->setCaption("決定 " + Text1->text());
    });
    on(Text1, Event::Change, [this] { Label3->setCaption(Text1->text()); });
    on(List1, Event::Click, [this] { Label1->setCaption(List1->text()); });
    on(List1, Event::DblClick, [this] { msgBox(List1->text() + "を選びました。", kInformation); });
    // Only the right button opens mnuPop; its items then act on whatever List1 has selected.
    on(List1, Event::MouseDown, [this](EventArgs& e) {
      if (e.button == kRightButton) popupMenu(mnuPop);
    });
    on(mnuCopy, Event::Click, [this] { Label1->setCaption("写す " + List1->text()); });
    // With no item selected, listIndex() is negative and nothing is removed.
    on(mnuDelete, Event::Click, [this] {
      if (List1->listIndex() >= 0) List1->removeItem(List1->listIndex());
    });
    on(Combo1, Event::Click, [this] { Label1->setCaption("選択 " + Combo1->text()); });
    on(UpDown1, Event::Change, [this] { Label2->setCaption("値 " + std::to_string(UpDown1->value())); });
    // Appends " C" to the trail that the mouse handlers below build in Label4.
    on(Grid1, Event::Click, [this] {
      Label1->setCaption("升 " + std::to_string(Grid1->row()) + "," + std::to_string(Grid1->col()));
      Label4->setCaption(Label4->caption() + " C");
    });
    on(Grid1, Event::DblClick, [this] { Grid1->setCellBackColor(0x0000FF); });
    on(Label1, Event::MouseDown, [this](EventArgs& e) { Label2->setCaption("押下 " + std::to_string(e.button)); });
    on(Label1, Event::MouseUp, [this](EventArgs& e) { Label2->setCaption("解放 " + std::to_string(e.button)); });
    // The grid's pointer trail in Label4 ("D1@2,1 M1@3,1 U1@3,1 C"), begun by each press; a
    // move with no button held lights the cell under the pointer instead.
    on(Grid1, Event::MouseDown, [this](EventArgs& e) { Label4->setCaption(gridEvent("D", e)); });
    on(Grid1, Event::MouseMove, [this](EventArgs& e) {
      if (e.button == 0)
        hoverCell();
      else
        Label4->setCaption(Label4->caption() + " " + gridEvent("M", e));
    });
    on(Grid1, Event::MouseUp, [this](EventArgs& e) { Label4->setCaption(Label4->caption() + " " + gridEvent("U", e)); });
    // Hover colours: the button under the pointer light green, white again once the pointer is
    // over the form's surface.
    on(Command2, Event::MouseMove, [this] { Command2->setBackColor(0xC0FFC0); });
    on(Event::MouseMove, [this] { Command2->setBackColor(0xFFFFFF); });
    on(Command6, Event::Click, [this] { chooseFile(); });
    on(Command7, Event::Click, [this] { waitForNextSecond(); });
  }

 private:
  // Event letter, button, then the cell under the pointer: "D" with button 1 over row 2, column 1
  // gives "D1@2,1".
  std::string gridEvent(const char* what, const EventArgs& e) const {
    return what + std::to_string(e.button) + "@" + std::to_string(Grid1->mouseRow()) + "," +
           std::to_string(Grid1->mouseCol());
  }
  // Every cell is reset to 0 first, so only the cell now under the pointer keeps the highlight: on
  // the 4 by 3 grid that is 12 resets, then one highlight.
  void hoverCell() {
    for (int r = 0; r < Grid1->rows(); ++r)
      for (int c = 0; c < Grid1->cols(); ++c) Grid1->setCellBackColorAt(r, c, 0);
    Grid1->setCellBackColorAt(Grid1->mouseRow(), Grid1->mouseCol(), 0xC0FFC0);
  }
  // Open: the chosen file's text in Label1. With Check1 ticked, save: Text1 into the file.
  void chooseFile() {
    // Only the value 1 chooses saving; any other value of Check1 opens.
    const bool save = Check1->value() == 1;
    // A dialog that returns false, such as a cancelled one, shows 取消 and touches no file.
    if (!(save ? dlgFile->showSave() : dlgFile->showOpen())) {
      Label1->setCaption("取消");
      return;
    }
    // A failed read shows 読めません through value_or instead of an empty caption.
    if (save)
      files::writeText(dlgFile->fileName(), Text1->text());
    else
      Label1->setCaption(files::readText(dlgFile->fileName()).value_or("読めません"));
  }
  // Pumps until the clock shows the next second, for at most 1000 turns.
  void waitForNextSecond() {
    // The whole DateTime is compared against start, so the first turn in which now() differs ends
    // the wait; doEvents() lets other queued events run on each turn.
    const DateTime start = services().clock->now();
    for (int turn = 0; turn < 1000; ++turn) {
      doEvents();
      if (services().clock->now() != start) {
        Label1->setCaption(dt::format(services().clock->now(), "hh:nn:ss"));
        return;
      }
    }
    // Reached only when the clock shows the same value after all 1000 turns.
    Label1->setCaption("時間切れ");
  }
  // A note with the time, the typed number and a random draw of 1 to 43.
  void saveNote() {
    // Three lines joined with CRLF: the date and time, Text1's digits and the draw.
    const std::string note = dt::format(services().clock->now(), "yyyy/mm/dd hh:nn:ss") + "\r\n" + Text1->text() +
                             "\r\n" + std::to_string(services().random->between1And(43));
    // The file name is appended straight to programFolder, with nothing put between them.
    if (files::writeText(services().programFolder + "メモ.txt", note))
      msgBox("保存しました。", kInformation);
    else
      msgBox("保存できませんでした。", kWarning);
  }
  // Text2 names the server and the path: "server /memocopy/", "portal /", "mirror1 /sogo.html".
  // The body goes to Label1 and 取得.txt, the Date header to Label2, the status to Label3.
  void fetchNotice() {
    // The first word of Text2 picks the endpoint; a word not in this table leaves base empty.
    static constexpr std::pair<const char*, endpoints::Endpoint> kServers[] = {
        {"server", endpoints::Endpoint::DataServer},
        {"portal", endpoints::Endpoint::Portal},
        {"mirror1", endpoints::Endpoint::Mirror1},
        {"mirror2", endpoints::Endpoint::Mirror2}};
    const std::string target = Text2->text();
    // With no blank, find gives npos, so the name is the whole text, and npos + 1 wraps to 0, so
    // the path is the whole text too.
    const std::size_t blank = target.find(' ');
    std::string base;
    for (const auto& [name, endpoint] : kServers)
      if (target.substr(0, blank) == name) base = endpoints::base(endpoint);
    // For "portal /", base is the Portal endpoint's base followed by "/".
    const HttpResult r = services().http->get(base + target.substr(blank + 1), 5000);
    // An unanswered request shows 接続できません, while the status and the body below are still written.
    Label1->setCaption(r.answered ? r.text : "接続できません");
    Label2->setCaption(r.dateHeader ? *r.dateHeader : "日付なし");
    Label3->setCaption(std::to_string(r.status));
    // r.body is written to 取得.txt whatever the outcome, so a failed fetch also replaces the file.
    files::writeBytesAtomic(services().programFolder + "取得.txt", r.body);
  }
};

}  // namespace

// Both forms are registered here; instance<frmDemoSub>() in frmDemo's Command5 handler refers to
// the second.
void registerDemoWindows() {
  registerForm<frmDemo>();
  registerForm<frmDemoSub>();
}

}  // namespace kz::scenario::demo
