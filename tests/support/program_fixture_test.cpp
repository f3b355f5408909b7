// The fixture base's click: a click that does not reach its control fails the test.
#include "program_fixture.h"

#include <gtest/gtest-spi.h>

#include "forms/form.h"
#include "forms/runtime.h"

namespace kz::testing {
namespace {

// A window with one button per outcome: cmdOn counts its clicks, cmdOff is disabled, cmdHidden is
// invisible, and cmdGone unloads the window on the press.
class frmClicks : public forms::Form {
 public:
  frmClicks() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d{"frmClicks", "", 0, 0, 4000, 2000, {},
                                     {{T::CommandButton, "cmdOn", -1, "", 0, 0, 1000, 300, "on"},
                                      {T::CommandButton, "cmdOff", -1, "", 0, 400, 1000, 300, "off", {{"Enabled", false}}},
                                      {T::CommandButton, "cmdHidden", -1, "", 0, 800, 1000, 300, "", {{"Visible", false}}},
                                      {T::CommandButton, "cmdGone", -1, "", 0, 1200, 1000, 300, "gone"}}};
    return d;
  }
  int clicks = 0;

 protected:
  void bind() override {
    on("cmdOn", forms::Event::Click, [this] { ++clicks; });
    // The press unloads the window: the click cannot end.
    on("cmdGone", forms::Event::MouseDown, [this] { unload(); });
  }
};

class ClickTest : public ProgramFixture {
 protected:
  // Registers and shows the window after the base SetUp, which resets the forms runtime.
  void SetUp() override {
    ProgramFixture::SetUp();
    forms::registerForm<frmClicks>();
    window().show();
  }
  frmClicks& window() { return forms::instance<frmClicks>(); }
};

TEST_F(ClickTest, ClickThatReachesItsControlPasses) {
  EXPECT_TRUE(click("frmClicks", "cmdOn"));
  EXPECT_EQ(window().clicks, 1);
}

TEST_F(ClickTest, ClickThatDoesNotReachItsControlFails) {
  // Each control paired with the text its failure message must contain; cmdNone is in no design,
  // so its click cannot be made.
  const std::pair<const char*, const char*> cases[] = {{"cmdOff", "was ignored"},
                                                       {"cmdHidden", "was ignored"},
                                                       {"cmdNone", "cannot be made"},
                                                       {"cmdGone", "was ignored"}};
  for (const auto& [control, why] : cases) {
    bool done = true;
    // The failure that click adds is caught here, so the test passes; done is set inside to check
    // the return value too.
    EXPECT_NONFATAL_FAILURE(done = click("frmClicks", control), why);
    EXPECT_FALSE(done) << control;
  }
  // The cmdGone case unloaded the window, so it is shown again before the form-wide cases.
  window().show();
  window().setEnabled(false);
  EXPECT_NONFATAL_FAILURE(click("frmClicks", "cmdOn"), "the form is hidden or disabled");
  window().unload();
  EXPECT_NONFATAL_FAILURE(click("frmClicks", "cmdOn"), "frmClicks is not loaded");
  // None of the failed clicks reached cmdOn's handler.
  EXPECT_EQ(window().clicks, 0);
}

}  // namespace
}  // namespace kz::testing
