// The arrow keys in a group of option buttons go where Qt's own radio buttons go. Each layout is
// built twice: as untouched QRadioButtons in a widget of their own, and as the model's option
// buttons in a frame; from every button, chosen or not, each arrow key is pressed on both and
// the focus and the chosen button after it compared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;

constexpr int kButtons = 9;

class frmRadios : public Form {
 public:
  frmRadios() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d = [] {
      std::vector<ControlDesign> c{{T::Frame, "Frame1", -1, "", 120, 120, 9000, 6000, ""}};
      for (int i = 0; i < kButtons; ++i) c.emplace_back(T::OptionButton, "Option1", i, "Frame1", 0, 0, 100, 100, "");
      return FormDesign{"frmRadios", "", 0, 0, 9600, 6600, {}, std::move(c)};
    }();
    return d;
  }
  CtlArray<OptionButton> Option1{this, "Option1"};
};

// A button of a layout in pixels, relative to its group's container.
struct Place {
  int x, y, w, h;
  bool enabled = true;
};

struct Layout {
  const char* name;
  std::vector<Place> buttons;
};

std::vector<Layout> layouts() {
  std::vector<Layout> out;
  out.push_back({"one column", {{8, 16, 120, 17}, {8, 40, 120, 17}, {8, 64, 120, 17}}});
  // As the count window's odd/even group: a second column, shorter and wider, beside the first.
  out.push_back({"two columns",
                 {{8, 20, 136, 18}, {8, 46, 136, 18}, {8, 72, 136, 18}, {148, 20, 144, 18}, {148, 46, 144, 18}}});
  Layout grid{"a grid with a disabled button", {}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.buttons.push_back({8 + 100 * c, 16 + 26 * r, 90, 18, !(r == 1 && c == 1)});
  out.push_back(grid);
  // Out of line: most moves go to the nearest button that way, as the crow flies.
  out.push_back({"staggered", {{8, 8, 80, 18}, {100, 30, 80, 18}, {30, 60, 80, 18}, {180, 80, 80, 18}}});
  return out;
}

// The focused and the chosen button after a key (-1: none).
struct After {
  int focus = -1;
  int chosen = -1;
  bool operator==(const After&) const = default;
};

std::ostream& operator<<(std::ostream& os, const After& a) {
  return os << "focus " << a.focus << ", chosen " << a.chosen;
}

class QtGroup {
 public:
  explicit QtGroup(const Layout& layout) : window_(std::make_unique<QWidget>()) {
    window_->resize(400, 200);
    auto* frame = new QWidget(window_.get());
    frame->setGeometry(8, 8, 380, 180);
    for (const Place& p : layout.buttons) {
      auto* b = new QRadioButton(frame);
      b->setGeometry(p.x, p.y, p.w, p.h);
      b->setEnabled(p.enabled);
      buttons_.push_back(b);
    }
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  After press(int from, bool chosen, Qt::Key key) {
    for (QRadioButton* b : buttons_) {
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
    buttons_[from]->setChecked(chosen);
    buttons_[from]->setFocus();
    QTest::keyClick(buttons_[from], key);
    After a;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      if (buttons_[i]->hasFocus()) a.focus = static_cast<int>(i);
      if (buttons_[i]->isChecked()) a.chosen = static_cast<int>(i);
    }
    return a;
  }

 private:
  std::unique_ptr<QWidget> window_;
  std::vector<QRadioButton*> buttons_;
};

class RadioArrowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForms();
    setFrontEnd(&ui);
  }
  void TearDown() override { resetForms(); }
  HeadlessFrontEnd ui;
};

After modelPress(frmRadios& f, const Layout& layout, int from, bool chosen, int key) {
  for (int i = 0; i < kButtons; ++i) f.Option1(i)->setValue(false);
  if (chosen) f.Option1(from)->setValue(true);
  EXPECT_TRUE(automation::pressKey(*f.Option1(from), key).done());
  After a;
  for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
    if (f.activeControl() == f.Option1(static_cast<int>(i))) a.focus = static_cast<int>(i);
    if (f.Option1(static_cast<int>(i))->value()) a.chosen = static_cast<int>(i);
  }
  return a;
}

TEST_F(RadioArrowsTest, TheArrowsChooseTheButtonQtsRadioButtonsGoTo) {
  const struct {
    Qt::Key qt;
    int code;
  } arrows[] = {{Qt::Key_Up, keys::kUp}, {Qt::Key_Down, keys::kDown}, {Qt::Key_Left, keys::kLeft},
                {Qt::Key_Right, keys::kRight}};
  frmRadios& f = instance<frmRadios>();
  f.show();
  for (const Layout& layout : layouts()) {
    QtGroup qt(layout);
    for (int i = 0; i < kButtons; ++i) {
      const bool used = i < static_cast<int>(layout.buttons.size());
      const Place p = used ? layout.buttons[static_cast<std::size_t>(i)] : Place{0, 0, 1, 1, false};
      f.Option1(i)->move(p.x * 15, p.y * 15, p.w * 15, p.h * 15);
      f.Option1(i)->setVisible(used);
      f.Option1(i)->setEnabled(p.enabled);
    }
    for (int from = 0; from < static_cast<int>(layout.buttons.size()); ++from) {
      if (!layout.buttons[static_cast<std::size_t>(from)].enabled) continue;
      for (const bool chosen : {false, true})
        for (const auto& arrow : arrows)
          EXPECT_EQ(modelPress(f, layout, from, chosen, arrow.code), qt.press(from, chosen, arrow.qt))
              << layout.name << ": from " << from << (chosen ? " (chosen)" : "") << ", key "
              << QKeySequence(arrow.qt).toString().toStdString();
    }
  }
}

}  // namespace
}  // namespace kz::gui::test
