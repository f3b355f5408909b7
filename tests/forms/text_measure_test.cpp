// Labels that size themselves: the runtime's deterministic estimate, and AutoSize taking the
// size the front end measures whenever the caption, the font or AutoSize changes.
#include <string>

#include "demo_forms.h"
#include "forms/text_measure.h"

namespace kz::forms::test {
namespace {

struct EstimateCase {
  const char* text;
  double points;
  int wrapWidth;
  TextSize size;
};

TEST(TextEstimate, FullWidthIsOneEmHalfWidthHalfAndEachLineOneEmHigh) {
  const EstimateCase cases[] = {
      {"月木データ", 9, 0, {900, 180}},              // five full-width characters, 180 twips each
      {"データ数：1850", 9, 0, {1260, 180}},          // five full, four half
      {"300回データ ＞", 9, 0, {1260, 180}},          // three digits and the blank are half
      {"ｶﾀｶﾅ", 9, 0, {360, 180}},                    // half-width katakana is one CP932 byte
      {"総数：", 12, 0, {720, 240}},                  // 12 pt: an em of 240 twips
      {"しばらくお待ち下さい…", 21.6, 0, {4752, 432}},  // 11 full at 432
      {"A", 9.75, 0, {98, 195}},                     // half of 195, rounded up
      {"", 9, 0, {0, 180}},                          // nothing to show is still one line
      {"一行目\r\n二行目の方が長い", 9, 0, {1440, 360}},  // the widest line, two lines high
      {"末尾で改行\n", 9, 0, {900, 360}},             // a final line feed opens an empty line
      {"abc\tdef", 9, 0, {540, 180}},                // control characters take no room
      {"あいうえおかきくけこ", 9, 900, {900, 360}},     // wraps before the sixth character
      {"ab あいう", 9, 500, {450, 360}},              // 2.5 ems fit, the third full char wraps
      {"𠮷", 9, 0, {180, 180}},                       // a surrogate pair is one character
  };
  for (const auto& c : cases) {
    Font f;
    f.size = c.points;
    EXPECT_EQ(estimateTextSize(c.text, f, c.wrapWidth), c.size) << c.text << " at " << c.points;
  }
}

TEST(CaptionText, AccessKeyMarkersAreNotShown) {
  EXPECT_EQ(captionText("総数を抽選(&T)"), "総数を抽選(T)");
  EXPECT_EQ(captionText("A&&B"), "A&B");
  EXPECT_EQ(captionText("末尾&"), "末尾");
  EXPECT_EQ(captionText("&強調"), "強調");
  // So the "&" of an access key takes no room, and "&&" one half-width character.
  Font f;
  EXPECT_EQ(estimateTextSize(captionText("次へ(&U)"), f).width, 2 * 180 + 3 * 90);
  EXPECT_EQ(estimateTextSize(captionText("&&"), f).width, 90);
}

class frmLabels : public Form {
 public:
  frmLabels() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmLabels",
        "ラベル",
        0,
        0,
        6000,
        3000,
        {},
        {
            {T::Label, "lblRange", -1, "", 120, 9480, 1095, 180, "総データ ＞", {{"AutoSize", true}}},
            {T::Label, "lblDays", -1, "", 1265, 9480, 900, 180, "月木データ", {{"AutoSize", true}, {"FontSize", 12}}},
            {T::Label, "lblFixed", -1, "", 120, 120, 2000, 255, "固定の幅"},
            {T::Label, "lblWrap", -1, "", 120, 480, 900, 180, "", {{"AutoSize", true}, {"WordWrap", true}}},
        }};
    return d;
  }
  Ctl<Label> lblRange{this, "lblRange"};
  Ctl<Label> lblDays{this, "lblDays"};
  Ctl<Label> lblFixed{this, "lblFixed"};
  Ctl<Label> lblWrap{this, "lblWrap"};
};

class AutoSizeTest : public FormsTest {
 protected:
  frmLabels& labels() { return instance<frmLabels>(); }
};

TEST_F(AutoSizeTest, TheDesignIsMeasuredAtLoadWithEveryDesignFont) {
  frmLabels& f = labels();
  f.load();
  EXPECT_EQ(f.lblRange->width(), 990);  // five full-width characters and a blank at 9 pt
  EXPECT_EQ(f.lblRange->height(), 180);
  EXPECT_EQ(f.lblDays->width(), 1200);  // the FontSize setting came after AutoSize
  EXPECT_EQ(f.lblDays->height(), 240);
  EXPECT_EQ(f.lblDays->left(), 1265);
  EXPECT_EQ(f.lblDays->top(), 9480);
  EXPECT_EQ(f.lblFixed->width(), 2000);
  EXPECT_EQ(automation::read("frmLabels", "lblRange", "width"), "990");
}

TEST_F(AutoSizeTest, CaptionAndFontChangesMeasureAgainSoPlacementsReadTheNewWidth) {
  frmLabels& f = labels();
  f.load();
  f.lblRange->setCaption("300回データ ＞");
  EXPECT_EQ(f.lblRange->width(), 1260);
  // What the windows do with it: the next label starts 50 twips after this one.
  f.lblDays->setLeft(f.lblRange->left() + f.lblRange->width() + 50);
  EXPECT_EQ(f.lblDays->left(), 1430);
  f.lblRange->setFontSize(18);
  EXPECT_EQ(f.lblRange->width(), 2520);
  EXPECT_EQ(f.lblRange->height(), 360);
  f.lblRange->setCaption("一\r\n二行");
  EXPECT_EQ(f.lblRange->width(), 720);
  EXPECT_EQ(f.lblRange->height(), 720);
  // Code may move an auto-sized label, but its size stays the one its caption needs.
  f.lblRange->move(500, 600, 5000, 100);
  EXPECT_EQ(f.lblRange->left(), 500);
  EXPECT_EQ(f.lblRange->top(), 600);
  EXPECT_EQ(f.lblRange->width(), 720);
  EXPECT_EQ(f.lblRange->height(), 720);
}

TEST_F(AutoSizeTest, TurningAutoSizeOnMeasuresAndTurningItOffKeepsTheSize) {
  frmLabels& f = labels();
  f.load();
  f.lblFixed->setCaption("長い長い長い長い長い見出し");
  EXPECT_EQ(f.lblFixed->width(), 2000);
  f.lblFixed->setAutoSize(true);
  EXPECT_EQ(f.lblFixed->width(), 13 * 180);
  EXPECT_EQ(f.lblFixed->height(), 180);
  f.lblFixed->setAutoSize(false);
  f.lblFixed->setCaption("短い");
  EXPECT_EQ(f.lblFixed->width(), 13 * 180);
}

TEST_F(AutoSizeTest, WithWordWrapTheWidthStaysAndTheHeightFitsTheLines) {
  frmLabels& f = labels();
  f.load();
  f.lblWrap->setCaption("あいうえおかきくけこさしすせそ");
  EXPECT_EQ(f.lblWrap->width(), 900);
  EXPECT_EQ(f.lblWrap->height(), 540);
  f.lblWrap->setWidth(1800);  // a wider label needs fewer lines
  EXPECT_EQ(f.lblWrap->height(), 360);
}

// A front end whose fonts are wider than the estimate: the model takes its measure.
class WideFonts : public HeadlessFrontEnd {
 public:
  TextSize measureText(std::string_view text, const Font& font, int wrapWidth) override {
    ++calls;
    TextSize s = estimateTextSize(text, font, wrapWidth);
    return {s.width * 2 + 30, s.height + 45};
  }
  int calls = 0;
};

TEST_F(AutoSizeTest, TheFrontEndsMeasureIsTheOneTheModelKeeps) {
  WideFonts wide;
  setFrontEnd(&wide);
  frmLabels& f = labels();
  f.load();
  EXPECT_EQ(f.lblDays->width(), 2430);
  EXPECT_EQ(f.lblDays->height(), 285);
  const int before = wide.calls;
  f.lblFixed->setCaption("測らない");  // AutoSize off: nothing is measured
  EXPECT_EQ(wide.calls, before);
  setFrontEnd(nullptr);  // without a front end the estimate stands in
  f.lblDays->setCaption("月データ");
  EXPECT_EQ(f.lblDays->width(), 960);
}

}  // namespace
}  // namespace kz::forms::test
