// The spin button's rules, as a table: written values, range changes, arrows and wrap, and
// which of them raise Change (see controls.h, UpDown).
#include <functional>
#include <string>
#include <vector>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAreArray;
namespace ua = automation;

// Each row is a case: arrange, clear the log, act, then compare the final value and the exact
// Change events raised.
struct SpinCase {
  const char* what;
  std::function<void(UpDown&)> arrange;  // before the log is cleared; the design is 1..10 at 5
  std::function<void(UpDown&)> act;
  int value;
  std::vector<std::string> log;
};

// Max is widened before the value is written, because a written value is held inside the current
// range: range(u, 1, 3000, 2990) written against the design's Max of 10 would leave 10.
void range(UpDown& u, int min, int max, int value) {
  u.setMin(min);
  u.setMax(max);
  u.setValue(value);
}

TEST_F(FormsTest, SpinButtonRules) {
  const auto none = [](UpDown&) {};
  const SpinCase cases[] = {
      // Written values.
      {"inside the range", none, [](UpDown& u) { u.setValue(7); }, 7, {"UpDown1.Change:7"}},
      {"the value it has", none, [](UpDown& u) { u.setValue(5); }, 5, {}},
      {"above Max: held at Max, quietly", none, [](UpDown& u) { u.setValue(99); }, 10, {}},
      {"below Min: held at Min, quietly (a weight of 0 keeps its label)", none, [](UpDown& u) { u.setValue(0); }, 1,
       {}},
      {"weight 3001 over a spinner to 3000", [](UpDown& u) { range(u, 1, 3000, 2990); },
       [](UpDown& u) { u.setValue(3001); }, 3000, {}},
      {"by a script, as a user", none, [](UpDown& u) { ua::setValue(u, "-4"); }, 1, {}},
      // Range changes.
      {"Max lowered under the value", none, [](UpDown& u) { u.setMax(3); }, 3, {}},
      {"Min raised over the value", none, [](UpDown& u) { u.setMin(8); }, 8, {}},
      {"Max widened", none, [](UpDown& u) { u.setMax(20); }, 5, {}},
      {"Max 0 under Min 1 (an empty table)", none, [](UpDown& u) { u.setMax(0); }, 1, {}},
      {"then a value of 0 is inside", [](UpDown& u) { u.setMax(0); }, [](UpDown& u) { u.setValue(0); }, 0,
       {"UpDown1.Change:0"}},
      // Arrows.
      {"up", none, [](UpDown& u) { u.spin(1); }, 6, {"UpDown1.Change:6"}},
      {"up with the keyboard", none, [](UpDown& u) { ua::pressKey(u, keys::kUp); }, 6, {"UpDown1.Change:6"}},
      {"down three", none, [](UpDown& u) { u.spin(-3); }, 2, {"UpDown1.Change:2"}},
      {"up at Max", [](UpDown& u) { u.setValue(10); }, [](UpDown& u) { u.spin(1); }, 10, {}},
      {"a step past the end stops at it", [](UpDown& u) {
         // From 870 a step of 50 would reach 920, so the spin stops at Max 900 and raises
         // Change:900 for the move.
         range(u, 50, 900, 870);
         u.setIncrement(50);
       },
       [](UpDown& u) { u.spin(1); }, 900, {"UpDown1.Change:900"}},
      {"wrap past Max", [](UpDown& u) {
         // Setting 10 here raises a Change of its own, but the log is cleared before the act, so
         // only the wrap's Change:1 is compared.
         u.setValue(10);
         u.setWrap(true);
       }, [](UpDown& u) { u.spin(1); }, 1,
       {"UpDown1.Change:1"}},
      {"wrap past Min", [](UpDown& u) {
         u.setValue(1);
         u.setWrap(true);
       }, [](UpDown& u) { u.spin(-1); }, 10,
       {"UpDown1.Change:10"}},
      // Min above Max turns the arrows round: up goes towards Max.
      {"reversed: up", [](UpDown& u) { range(u, 10, 1, 5); }, [](UpDown& u) { u.spin(1); }, 4,
       {"UpDown1.Change:4"}},
      {"reversed: up at Max", [](UpDown& u) { range(u, 10, 1, 1); }, [](UpDown& u) { u.spin(1); }, 1, {}},
      {"reversed: written outside", [](UpDown& u) { range(u, 10, 1, 5); }, [](UpDown& u) { u.setValue(12); }, 10,
       {}},
  };
  // Every case starts again from a freshly reset and shown demo form, so no case's range,
  // increment or wrap setting carries into the next.
  for (const auto& c : cases) {
    // A failure is reported under the case's description, since every case runs inside this single
    // test.
    SCOPED_TRACE(c.what);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    UpDown& u = *f.UpDown1;
    c.arrange(u);
    // The log is cleared only after arranging, so Change events raised while setting up the case
    // are never counted.
    f.log.clear();
    c.act(u);
    // The value is checked separately from the log, because a quiet clamp changes the value
    // without raising Change, as when 99 is held at 10.
    EXPECT_EQ(u.value(), c.value);
    EXPECT_THAT(f.log, ElementsAreArray(c.log));
  }
}

}  // namespace
}  // namespace kz::forms::test
