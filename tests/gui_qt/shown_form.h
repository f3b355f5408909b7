// A test form of the test's own (one with a `log` of what its handlers saw), shown by the Qt
// front end offscreen and exposed before each test; the forms are reset around it.
#pragma once
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui::test {

template <class F>
class ShownFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::resetForms();
    frontEnd = std::make_unique<QtFrontEnd>();
    form().show();
    frontEnd->flush();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frontEnd->window(form())));
    form().log.clear();
  }
  void TearDown() override {
    frontEnd.reset();
    forms::resetForms();
  }
  static F& form() { return forms::instance<F>(); }
  std::unique_ptr<QtFrontEnd> frontEnd;
};

}  // namespace kz::gui::test
