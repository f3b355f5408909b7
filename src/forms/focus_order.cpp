#include "forms/focus_order.h"

#include <algorithm>
#include <cstdlib>

#include "forms/controls.h"

namespace kz::forms {

namespace {

bool placed(const Control& c) { return c.type() != ControlType::Menu && c.type() != ControlType::FileDialog; }

bool contains(const Control& c) {
  return c.type() == ControlType::Frame || c.type() == ControlType::PictureBox || c.type() == ControlType::TabControl;
}

// The controls directly in `container` (nullptr: the form), on the page it shows.
std::vector<Control*> childrenOf(const Form& form, const Control* container) {
  const int page = container && container->type() == ControlType::TabControl
                       ? static_cast<const TabControl*>(container)->tab()
                       : -1;
  std::vector<Control*> out;
  for (Control* c : form.controls())
    if (placed(*c) && c->container() == container && (page < 0 || c->containerPage() == page)) out.push_back(c);
  return out;
}

void appendInReadingOrder(const Form& form, const Control* container, std::vector<Control*>& out) {
  std::vector<Control*> items = childrenOf(form, container);
  std::stable_sort(items.begin(), items.end(), [](const Control* a, const Control* b) {
    return a->top() != b->top() ? a->top() < b->top() : a->left() < b->left();
  });
  std::size_t rowStart = 0;
  const auto endRow = [&](std::size_t rowEnd) {
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     items.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                     [](const Control* a, const Control* b) { return a->left() < b->left(); });
    for (std::size_t i = rowStart; i < rowEnd; ++i) {
      out.push_back(items[i]);
      if (contains(*items[i])) appendInReadingOrder(form, items[i], out);
    }
    rowStart = rowEnd;
  };
  for (std::size_t i = 1; i < items.size(); ++i) {
    const Control& first = *items[rowStart];
    const int lower = std::max(1, std::min(first.height(), items[i]->height()));
    if (items[i]->top() - first.top() >= (lower + 1) / 2) endRow(i);
  }
  endRow(items.size());
}

bool sameGroup(const Control& a, const Control& b) {
  return a.type() == ControlType::OptionButton && b.type() == ControlType::OptionButton &&
         a.container() == b.container() && a.containerPage() == b.containerPage();
}

// A stop whatever the window's own state: a window the program has disabled, or one still
// opening, keeps its way (the keys reach none of it meanwhile, see takesKeys).
bool reachable(const Control& c) {
  return takesFocus(c) && c.tabStop() && Form::takesFocusNow(c) && !c.covered();
}

// Whether `c` is a stop, on the way `order`: an option button only as its group's stop.
bool isStop(const Control& c, const std::vector<Control*>& order) {
  if (!reachable(c)) return false;
  if (c.type() != ControlType::OptionButton) return true;
  const Control* first = nullptr;
  for (const Control* o : order) {
    if (!sameGroup(*o, c) || !reachable(*o)) continue;
    if (static_cast<const OptionButton*>(o)->value()) return o == &c;
    if (!first) first = o;
  }
  return first == &c;
}

// The chosen button of `option`'s group, itself included; nullptr when none is chosen.
Control* chosenButton(const OptionButton& option) {
  for (Control* c : option.form()->controls())
    if (sameGroup(*c, option) && static_cast<const OptionButton*>(c)->value()) return c;
  return nullptr;
}

// The stop that stands for `c` so that no key there chooses an option the user has not chosen:
// `c` itself when it is a stop and a change of it chooses nothing, or an option chosen already;
// else the button chosen in that option's group, by the same rule (a button may in its turn
// choose an option of another group). nullptr when there is no such stop.
Control* choiceStop(Control* c, const std::vector<Control*>& order) {
  // Each step goes to another group's chosen button; more steps than controls would be a loop.
  for (std::size_t steps = 0; c && steps <= order.size(); ++steps) {
    const OptionButton* option = c->form()->optionSelectedBy(*c);
    if (!option || option->value()) return isStop(*c, order) ? c : nullptr;
    c = chosenButton(*option);
  }
  return nullptr;
}

}  // namespace

Control* firstFocus(const Form& form) {
  const std::vector<Control*> order = readingOrder(form);
  Control* first = nullptr;
  for (Control* c : order) {
    if (!isStop(*c, order)) continue;
    if (Control* stop = choiceStop(c, order)) return stop;
    if (!first) first = c;
  }
  return first;
}

Control* focusAfterCover(const Form& form, const Control& covered) {
  if (const OptionButton* option = form.optionSelectedBy(covered); option && !option->value())
    if (Control* chosen = choiceStop(chosenButton(*option), readingOrder(form))) return chosen;
  return nextTabStop(form, &covered, false);
}

bool takesFocus(const Control& c) {
  switch (c.type()) {
    case ControlType::CommandButton:
    case ControlType::CheckBox:
    case ControlType::OptionButton:
    case ControlType::ListBox:
    case ControlType::TextBox:
    case ControlType::ComboBox:
    case ControlType::Grid:
    case ControlType::UpDown:
    case ControlType::TabControl: return true;
    default: return false;
  }
}

bool takesKeys(const Control& c) { return c.interactive() && !c.covered(); }

std::vector<Control*> readingOrder(const Form& form) {
  std::vector<Control*> out;
  appendInReadingOrder(form, nullptr, out);
  return out;
}

std::vector<Control*> tabStops(const Form& form) {
  const std::vector<Control*> order = readingOrder(form);
  std::vector<Control*> stops;
  for (Control* c : order)
    if (isStop(*c, order)) stops.push_back(c);
  return stops;
}

Control* nextTabStop(const Form& form, const Control* from, bool backwards) {
  const std::vector<Control*> order = readingOrder(form);
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t at = -1;
  for (const Control* c = from; c && at < 0; c = c->container()) {
    const auto it = std::find(order.begin(), order.end(), c);
    if (it == order.end()) continue;
    at = it - order.begin();
    // Off the way inside a container: the way stands just after it, so that Shift+Tab
    // comes to the container itself first.
    if (c != from && backwards) ++at;
  }
  if (at < 0) {
    // Nothing on the way has the focus: the way starts before the first control.
    at = backwards ? 0 : n - 1;
    from = nullptr;
  }
  for (std::ptrdiff_t k = 1; k <= n; ++k) {
    Control* c = order[static_cast<std::size_t>(((at + (backwards ? -k : k)) % n + n) % n)];
    if (from && c != from && sameGroup(*c, *from)) continue;
    if (isStop(*c, order)) return c;
  }
  return nullptr;
}

std::vector<Control*> optionGroup(const Control& c) {
  std::vector<Control*> group;
  if (!c.form()) return group;
  for (Control* o : readingOrder(*c.form()))
    if (sameGroup(*o, c) && takesKeys(*o)) group.push_back(o);
  return group;
}

Control* optionByArrow(const Control& from, int key) {
  const bool across = key == keys::kLeft || key == keys::kRight;
  const bool forwards = key == keys::kDown || key == keys::kRight;
  if (!across && key != keys::kUp && key != keys::kDown) return nullptr;
  // In doubled twips, so that a centre is whole: along the key's axis and across it.
  const auto along = [across](const Control& c) { return across ? 2 * c.left() + c.width() : 2 * c.top() + c.height(); };
  const auto beside = [across](const Control& c) { return across ? 2 * c.top() + c.height() : 2 * c.left() + c.width(); };
  // Whether two buttons overlap across the key's axis: one stands in line with the other.
  const auto inLine = [across](const Control& a, const Control& b) {
    return across ? a.top() < b.top() + b.height() && b.top() < a.top() + a.height()
                  : a.left() < b.left() + b.width() && b.left() < a.left() + a.width();
  };
  Control* best = nullptr;
  long long bestScore = 0;
  for (Control* o : optionGroup(from)) {
    const long long d = along(*o) - along(from), side = beside(*o) - beside(from);
    if (o == &from || (forwards ? d <= 0 : d >= 0)) continue;
    // A button in line comes first, the nearer along the way, then the nearer across it; then
    // any other, the nearest as the crow flies. At a tie the one stacked in front wins.
    const long long score = inLine(*o, from) ? (std::llabs(d) << 32) + std::llabs(side)
                                             : (1LL << 62) + d * d + side * side;
    if (!best || score < bestScore || (score == bestScore && o->zPosition() > best->zPosition())) {
      best = o;
      bestScore = score;
    }
  }
  return best;
}

TabControl* enclosingTabControl(Control& c) {
  for (Control* at = &c; at; at = at->container())
    if (at->type() == ControlType::TabControl) return static_cast<TabControl*>(at);
  return nullptr;
}

}  // namespace kz::forms
