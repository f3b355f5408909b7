// The model's judge of texts drawn whole, with the runtime's estimate (9 pt: a full-width
// character 180 twips, a half-width one 90, a line 180 high): each kind of control beside a
// twin that its text just fits or just overflows.
#include <string>

#include "demo_forms.h"
#include "forms/whole_check.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class frmWhole : public Form {
 public:
  frmWhole() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmWhole",
        "全体",
        0,
        0,
        12000,
        9000,
        {},
        {
            // Labels wrap at their width onto the lines their height holds.
            {T::Label, "lblOneLine", -1, "", 0, 0, 900, 180, "あいうえお"},
            {T::Label, "lblTwoLines", -1, "", 0, 200, 900, 360, "あいうえおかきくけこ"},
            {T::Label, "lblCut", -1, "", 0, 600, 900, 359, "あいうえおかきくけこ"},
            {T::Label, "lblBorder", -1, "", 0, 1000, 900, 180, "あいうえお", {{"BorderStyle", 1}}},
            {T::Label, "lblAuto", -1, "", 0, 1200, 100, 100, "自分で大きさを決める", {{"AutoSize", true}}},
            // Buttons: 30 twips each side; as many lines as the height holds.
            {T::CommandButton, "cmdShort", -1, "", 1000, 0, 1200, 375, "すべて選択(&O)"},
            {T::CommandButton, "cmdTall", -1, "", 1000, 400, 1200, 615, "すべて選択(&O)"},
            {T::OptionButton, "optView", 0, "", 2400, 0, 735, 615, "出目の間隔", {{"Style", 1}}},
            {T::OptionButton, "optView", 1, "", 2400, 700, 735, 615, "出目の回数と平均値(&N)", {{"Style", 1}}},
            // A plain box keeps 255 twips for its box.
            {T::CheckBox, "chkFits", -1, "", 3200, 0, 1500, 255, "あいうえおか"},
            {T::CheckBox, "chkCut", -1, "", 3200, 300, 1500, 255, "あいうえおかき"},
            // A frame's caption on one line, 90 in from either side.
            {T::Frame, "fraFits", -1, "", 5000, 0, 1080, 600, "あいうえお"},
            {T::Frame, "fraCut", -1, "", 5000, 700, 1079, 600, "あいうえお"},
            {T::Frame, "fraBare", -1, "", 5000, 1400, 100, 600, "枠線なしは見出しなし", {{"BorderStyle", 0}}},
            // Nothing inside a hidden frame counts.
            {T::Frame, "fraHidden", -1, "", 5000, 2100, 2000, 600, "", {{"Visible", false}}},
            {T::Label, "lblHidden", -1, "fraHidden", 0, 0, 100, 100, "隠れた枠の中"},
            // One-line text boxes: 45 each side.
            {T::TextBox, "txtFits", -1, "", 7000, 0, 1000, 285, "", {{"Text", "0123456789"}}},
            {T::TextBox, "txtCut", -1, "", 7000, 300, 1000, 285, "", {{"Text", "01234567890"}}},
            {T::TextBox, "txtMulti", -1, "", 7000, 600, 1000, 285, "",
             {{"MultiLine", true}, {"Text", "複数行の箱はスクロールする"}}},
            // Lists: 30 each side, and the scroll bar once the items outnumber the rows.
            {T::ListBox, "lstScrolls", -1, "", 0, 2000, 1500, 600, ""},
            {T::ListBox, "lstNoBar", -1, "", 1600, 2000, 1500, 600, ""},
            {T::Grid, "grdCells", -1, "", 3200, 2000, 3000, 1000, "", {{"Rows", 3}, {"Cols", 3}}},
            {T::TabControl, "tabPages", -1, "", 0, 3000, 1200, 1000, "設定&1|頁"},
            {T::ComboBox, "cboDays", -1, "", 7000, 1000, 1500, 300, ""},
        }};
    return d;
  }
};

std::vector<std::string> cutNames(Form& form, FrontEnd& ui) {
  std::vector<std::string> out;
  for (const CutText& t : ui.cutTexts(form)) out.push_back(t.control + (t.where.empty() ? "" : " " + t.where) + " " + t.text);
  return out;
}

class WholeCheckTest : public FormsTest {
 protected:
  frmWhole& whole() {
    frmWhole& f = instance<frmWhole>();
    f.load();
    auto* list = static_cast<ListBox*>(automation::findControl(f, "lstScrolls"));
    for (const char* item : {"05,11,15", "05,11,15,27,32,37", "01", "02"}) list->addItem(item);
    // 1,350 twips: within the 1,440 of a list without a scroll bar, not the 1,200 beside one.
    auto* plain = static_cast<ListBox*>(automation::findControl(f, "lstNoBar"));
    plain->addItem("あいうえおか(1)");
    auto* grid = static_cast<Grid*>(automation::findControl(f, "grdCells"));
    grid->setColWidth(1, 500);  // room for 440 twips
    grid->setColWidth(2, 0);    // hidden
    grid->setTextMatrix(1, 1, "12345");
    grid->setTextMatrix(2, 1, "1234");
    grid->setTextMatrix(1, 2, "隠れた列の長い長い文字");
    grid->setTextMatrix(0, 0, "二行\r\n見出し");  // 360 high in a row of 240
    auto* combo = static_cast<ComboBox*>(automation::findControl(f, "cboDays"));
    combo->addItem("月木データ");
    combo->addItem("月木曜日のデータ");  // fits the list's 1,440, not the box's 1,170
    combo->setListIndex(1);
    return f;
  }
};

TEST_F(WholeCheckTest, EachControlIsJudgedInTheRoomItLeavesItsText) {
  frmWhole& f = whole();
  f.show();
  EXPECT_THAT(cutNames(f, ui),
              ElementsAre("lblCut あいうえおかきくけこ", "lblBorder あいうえお", "cmdShort すべて選択(O)",
                          "optView(1) 出目の回数と平均値(N)", "chkCut あいうえおかき", "fraCut あいうえお",
                          "txtCut 01234567890", "lstScrolls row 1 05,11,15,27,32,37",
                          "grdCells cell(0,0) 二行\r\n見出し", "grdCells cell(1,1) 12345", "tabPages tab 0 設定1",
                          "cboDays 月木曜日のデータ"));
}

TEST_F(WholeCheckTest, OnlyWhatIsShownCounts) {
  frmWhole& f = whole();
  EXPECT_THAT(ui.cutTexts(f), IsEmpty()) << "a form not shown shows nothing";
  f.show();
  for (const char* id : {"lblCut", "lblBorder", "cmdShort", "optView(1)", "chkCut", "fraCut", "txtCut", "lstScrolls",
                         "grdCells", "tabPages", "cboDays"})
    automation::findControl(f, id)->setVisible(false);
  EXPECT_THAT(cutNames(f, ui), IsEmpty());
  // A caption that grows, a list that gains a row and so its scroll bar.
  automation::findControl(f, "lblOneLine")->setCaption("あいうえおか");
  auto* plain = static_cast<ListBox*>(automation::findControl(f, "lstNoBar"));
  for (int i = 0; i < 3; ++i) plain->addItem("0" + std::to_string(i));
  EXPECT_THAT(cutNames(f, ui), ElementsAre("lblOneLine あいうえおか", "lstNoBar row 0 あいうえおか(1)"));
}

}  // namespace
}  // namespace kz::forms::test
