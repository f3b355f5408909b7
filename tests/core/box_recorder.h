// Installs the forms runtime's headless front end for a test and reads back the message
// boxes the code under test showed (each answered with its default: OK, or Cancel/No).
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "forms/frontend.h"
#include "forms/runtime.h"

namespace kz::testing {

struct ShownBox {
  int style = 0;
  std::string text;
  bool operator==(const ShownBox&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const ShownBox& b) {
    return os << "{" << b.style << ", \"" << b.text << "\"}";
  }
};

class BoxRecorder {
 public:
  void start() {
    forms::resetForms();
    forms::setFrontEnd(&frontEnd_);
  }
  void stop() {
    forms::setFrontEnd(nullptr);
    forms::resetForms();
  }
  void clear() { frontEnd_.clearLogs(); }
  std::vector<ShownBox> shown() const {
    std::vector<ShownBox> boxes;
    for (const auto& b : frontEnd_.messageBoxes()) boxes.push_back({b.style, b.text});
    return boxes;
  }
  forms::HeadlessFrontEnd& frontEnd() { return frontEnd_; }

 private:
  forms::HeadlessFrontEnd frontEnd_;
};

}  // namespace kz::testing
