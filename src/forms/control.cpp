/*
 * Implements the base control: each setter stores a new value through change() and then calls
 * notify(), which keeps the form's keyboard focus consistent and reports the change to the front
 * end once the form has been announced. List and grid content uses contentChanged() instead, which
 * sends one notification until the front end calls contentSynced(). Geometry helpers turn each
 * control's container-relative place into form coordinates so that covered() can test whether a
 * windowed sibling in front hides it. Caption helpers read the "&" markers for access keys and for
 * the displayed text.
 */
#include "forms/control.h"

#include <algorithm>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime_state.h"

namespace kz::forms {

namespace {

// Drawn in a window of its own, over the labels and shapes of its container.
bool windowed(const Control& c) {
  // Labels, shapes, menus and file dialogs are not windowed; every other control type is.
  switch (c.type()) {
    case ControlType::Label:
    case ControlType::Shape:
    case ControlType::Menu:
    case ControlType::FileDialog: return false;
    default: return true;
  }
}

}  // namespace

Control::Control(ControlType type) : type_(type) {}
Control::~Control() = default;

std::string Control::id() const {
  // Example: name "Check9" with index 3 gives "Check9(3)"; with index -1 it gives just "Check9".
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

void Control::notify(Prop prop) {
  // What takes input changes with these: the focus may have to leave, or may come back.
  const bool reach = form_ && (prop == Prop::Enabled || prop == Prop::Visible || prop == Prop::Tab || prop == Prop::Tabs);
  // What covers what changes with these, and only a windowed control covers or contains.
  const bool layout = form_ && windowed(*this) &&
                      (prop == Prop::Visible || prop == Prop::Geometry || prop == Prop::ZOrder || prop == Prop::Tab ||
                       prop == Prop::Tabs);
  // The order matters: an unreachable or covered focus is moved before the front end hears of the
  // change, and a waiting focus is returned only after the front end has been told.
  if (reach) form_->parkUnreachableFocus();
  if (layout) form_->leaveCoveredFocus();
  FrontEnd* fe = detail::state().frontEnd;
  // Before the form is announced, the focus work above still runs but the front end hears nothing.
  if (fe && form_ && form_->announced_) fe->controlChanged(*this, prop);
  if (reach && form_) form_->returnWaitingFocus();
}

void Control::contentChanged(Prop prop) {
  // The revision is bumped on every call, even while a notification is pending, so the front end
  // can compare revisions to see later changes. contentPending_ is set only when a notification is
  // actually sent, so changes made before announcement leave it false.
  ++revision_;
  if (contentPending_) return;
  FrontEnd* fe = detail::state().frontEnd;
  if (fe && form_ && form_->announced_) {
    contentPending_ = true;
    fe->controlChanged(*this, prop);
  }
}

void Control::fire(Event event, EventArgs& args) {
  // A detached control, or one with no bound handlers, fires nothing; the array index is filled in
  // before dispatch.
  if (!form_ || !handlers_) return;
  args.index = index_;
  form_->dispatch(handlers_, event, args);
}

void Control::fire(Event event) {
  EventArgs args;
  fire(event, args);
}

void Control::setCaption(std::string_view caption) {
  if (!change(caption_, caption)) return;
  notify(Prop::Caption);
  textLayoutChanged();
}

void Control::setEnabled(bool enabled) {
  if (change(enabled_, enabled)) notify(Prop::Enabled);
}

void Control::setVisible(bool visible) {
  if (change(visible_, visible)) notify(Prop::Visible);
}

void Control::move(int left, int top, int width, int height) {
  if (!live()) return;
  // Negative sizes are stored as zero, and the no-change test runs after this, so setWidth(-5) on
  // a zero-width control does nothing.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool resized = width != width_ || height != height_;
  left_ = left, top_ = top, width_ = width, height_ = height;
  notify(Prop::Geometry);
  // Only a change of size makes the text lay out again; a pure move does not.
  if (resized) textLayoutChanged();
}

void Control::setBackColor(Color c) {
  if (change(backColor_, c)) notify(Prop::BackColor);
}

void Control::setForeColor(Color c) {
  if (change(foreColor_, c)) notify(Prop::ForeColor);
}

void Control::setFont(const Font& font) {
  if (!change(font_, font)) return;
  notify(Prop::Font);
  textLayoutChanged();
}

void Control::setFontName(std::string_view name) {
  // The font helpers copy the whole font and go through setFont, so an unchanged name, size or
  // bold flag notifies nothing.
  Font f = font_;
  f.name = name;
  setFont(f);
}

void Control::setFontSize(double size) {
  Font f = font_;
  f.size = size;
  setFont(f);
}

void Control::setFontBold(bool bold) {
  Font f = font_;
  f.bold = bold;
  setFont(f);
}

void Control::setAlignment(int a) {
  if (change(alignment_, a)) notify(Prop::Alignment);
}

void Control::setToolTipText(std::string_view text) {
  if (change(toolTip_, text)) notify(Prop::ToolTipText);
}

void Control::setTabIndex(int i) {
  if (change(tabIndex_, i)) notify(Prop::TabIndex);
}

void Control::setTabStop(bool b) {
  if (change(tabStop_, b)) notify(Prop::TabIndex);
}

// The tag is stored without any notification.
void Control::setTag(std::string_view tag) { change(tag_, tag); }

void Control::setMouseTransparent(bool b) {
  if (change(mouseTransparent_, b)) notify(Prop::MouseTransparent);
}

void Control::setStyle(int s) {
  if (change(style_, s)) notify(Prop::Style);
}

void Control::setBorderStyle(int s) {
  if (change(borderStyle_, s)) notify(Prop::Style);
}

void Control::setBackStyle(int s) {
  if (change(backStyle_, s)) notify(Prop::Style);
}

void Control::setAppearance(int a) {
  if (change(appearance_, a)) notify(Prop::Style);
}

void Control::zOrder(int position) {
  if (!live()) return;
  // Examples: sibling positions 2 and 7 with this control at 5 give zOrder(0) → 8 and zOrder(1) →
  // 1. Any position other than 0 sends the control to the back. A control with no siblings has lo
  // == hi == z_ and returns at once.
  int lo = z_, hi = z_;
  for (const Control* c : form_->controls()) {
    if (c == this || c->container_ != container_) continue;
    lo = std::min(lo, c->z_);
    hi = std::max(hi, c->z_);
  }
  if (position == 0 ? z_ == hi : z_ == lo) return;  // already there (positions are unique)
  z_ = position == 0 ? hi + 1 : lo - 1;
  notify(Prop::ZOrder);
}

void Control::setFocus() {
  if (!live() || !shown() || !enabledChain()) return;
  form_->setActive(this);
}

bool Control::shown() const {
  if (!visible_) return false;
  if (!container_) return true;
  // A page_ of 0 or more means the container is a tab control; the control is hidden unless that
  // page is the current tab.
  if (page_ >= 0 && static_cast<const TabControl*>(container_)->tab() != page_) return false;
  return container_->shown();
}

bool Control::enabledChain() const {
  for (const Control* c = this; c; c = c->container_) {
    if (!c->enabled_) return false;
    // A disabled tab page disables everything placed on it, just as a disabled container does.
    if (c->page_ >= 0 && !static_cast<const TabControl*>(c->container_)->tabEnabled(c->page_)) return false;
  }
  return true;
}

bool Control::interactive() const {
  return live() && form_->interactive() && shown() && enabledChain();
}

namespace {

// A rectangle in the form's twips, right and bottom exclusive.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  bool holds(const Area& a) const { return left <= a.left && top <= a.top && a.right <= right && a.bottom <= bottom; }
  Area cut(const Area& a) const {
    // The intersection can come out empty (right <= left), which empty() reports.
    return {std::max(left, a.left), std::max(top, a.top), std::min(right, a.right), std::min(bottom, a.bottom)};
  }
};

// Where the control lies on the form, each container's place added to its own.
Area formArea(const Control& c) {
  // Example: a control at (100, 50) inside a frame at (1000, 2000) gets form left 1100 and top
  // 2050.
  Area a{c.left(), c.top(), c.left() + c.width(), c.top() + c.height()};
  for (const Control* k = c.container(); k; k = k->container()) {
    a.left += k->left(), a.right += k->left();
    a.top += k->top(), a.bottom += k->top();
  }
  return a;
}

// The part of the control its containers let show.
Area shownArea(const Control& c) {
  Area a = formArea(c);
  // Each ancestor's own form rectangle clips the area, so any part outside a container is dropped.
  for (const Control* k = c.container(); k; k = k->container()) a = a.cut(formArea(*k));
  return a;
}

}  // namespace

bool Control::covered() const {
  if (!live()) return false;
  const Area area = shownArea(*this);
  // A control fully clipped by its containers shows nothing, so it counts as uncovered.
  if (area.empty()) return false;
  // A cover stands beside the control, or beside one of its containers, in front of it.
  for (const Control* under = this; under; under = under->container_) {
    for (const Control* s : form_->controls()) {
      if (s == under || s->container_ != under->container_ || !windowed(*s) || !s->shown()) continue;
      // A windowed `under` is covered only by siblings stacked at or above it. A label or shape
      // `under` can be covered by any shown windowed sibling, since those are drawn above it.
      if (windowed(*under) && s->z_ < under->z_) continue;
      // Partial overlap does not count; one sibling must hold the whole visible area.
      if (shownArea(*s).holds(area)) return true;
    }
  }
  return false;
}

namespace {

// The code point starting at s[i] (UTF-8), and its length.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t* len) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte sets the length. When the sequence would run past the end, the byte is taken
  // alone. Example: bytes C3 A9 give n = 2 and c = (0x03 << 6) | 0x29 = 0xE9.
  int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (i + n > s.size()) n = 1;
  char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  *len = n;
  return c;
}

}  // namespace

char32_t accessKeyOf(std::string_view caption) {
  // Stopping before the last byte means a trailing "&" yields no key. Example: "Save &&Me &As"
  // skips the "&&" pair and returns 'A'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t c = decodeAt(caption, i + 1, &len);
    // Only ASCII letters are upper-cased; other code points are returned as they stand.
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    return c;
  }
  return 0;
}

char32_t Control::accessKey() const { return accessKeyOf(caption_); }

std::string captionText(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // An "&" is dropped and the next byte is copied, so "A&&B" → "A&B" and "&File" → "File". A
    // lone "&" at the end ends the loop.
    if (caption[i] == '&' && ++i == caption.size()) break;
    out += caption[i];
  }
  return out;
}

}  // namespace kz::forms
