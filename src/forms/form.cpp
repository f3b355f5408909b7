#include "forms/form.h"

#include <algorithm>

#include "forms/focus_order.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "forms/runtime_state.h"

namespace kz::forms {

namespace {

std::unique_ptr<Control> makeControl(ControlType type) {
  switch (type) {
    case ControlType::Label: return std::make_unique<Label>();
    case ControlType::CommandButton: return std::make_unique<CommandButton>();
    case ControlType::CheckBox: return std::make_unique<CheckBox>();
    case ControlType::OptionButton: return std::make_unique<OptionButton>();
    case ControlType::Frame: return std::make_unique<Frame>();
    case ControlType::PictureBox: return std::make_unique<PictureBox>();
    case ControlType::Shape: return std::make_unique<Shape>();
    case ControlType::ListBox: return std::make_unique<ListBox>();
    case ControlType::TextBox: return std::make_unique<TextBox>();
    case ControlType::ComboBox: return std::make_unique<ComboBox>();
    case ControlType::UpDown: return std::make_unique<UpDown>();
    case ControlType::TabControl: return std::make_unique<TabControl>();
    case ControlType::Grid: return std::make_unique<Grid>();
    case ControlType::Menu: return std::make_unique<Menu>();
    case ControlType::FileDialog: return std::make_unique<FileDialog>();
  }
  return nullptr;
}

// "Name" or "Name(3)" -> name and index (-1 without one); false when malformed.
bool splitId(std::string_view id, std::string_view* name, int* index) {
  *index = -1;
  const std::size_t open = id.find('(');
  if (open == std::string_view::npos) {
    *name = id;
    return !id.empty();
  }
  if (id.back() != ')' || open == 0) return false;
  *name = id.substr(0, open);
  const std::string_view digits = id.substr(open + 1, id.size() - open - 2);
  if (digits.empty()) return false;
  int v = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  *index = v;
  return true;
}

[[noreturn]] void designError(const Form& form, const std::string& what) {
  throw std::logic_error(form.name() + ": " + what);
}

}  // namespace

// --- slots -----------------------------------------------------------------------------------------

SlotBase::SlotBase(Form* owner, std::string_view name) : owner_(owner), name_(name) { owner->registerSlot(this); }

void SlotBase::touch() const { owner_->touch(); }

Control* SlotBase::find(int index) const {
  Control* c = owner_->control(name_, index);
  if (!c) designError(*owner_, "the design has no control " + name_);
  return c;
}

void SlotBase::typeMismatch(const Control& c) const {
  designError(*owner_, c.id() + " is designed as " + std::string(typeName(c.type())) +
                           " but declared as another control type");
}

// --- Form -------------------------------------------------------------------------------------------

Form::Form(const FormDesign& design) : design_(&design) {}

Form::~Form() {
  auto& loaded = detail::state().loaded;
  loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
}

void Form::bindHandler(std::string_view name, Event event, Handler handler) {
  auto& set = bindings_[std::string(name)];
  set.on[static_cast<int>(event)] = std::move(handler);
  if (name.empty()) formHandlers_ = &set;
  for (Control* c : controls_)
    if (c->name() == name) c->handlers_ = &set;
}

void Form::bindPressCommand(std::string_view name, Handler command) {
  auto ranOnPress = std::make_shared<std::uint64_t>(0);  // the press whose MouseDown ran it
  bindHandler(name, Event::MouseDown, [command, ranOnPress](EventArgs& a) {
    *ranOnPress = a.press;
    command(a);
  });
  bindHandler(name, Event::Click, [command, ranOnPress](EventArgs& a) {
    const bool same = a.press != 0 && a.press == *ranOnPress;
    *ranOnPress = 0;
    if (!same) command(a);
  });
}

void Form::selectsOption(std::string_view controlId, std::string_view optionId) {
  selectedOptions_[std::string(controlId)] = optionId;
}

OptionButton* Form::optionSelectedBy(const Control& c) const {
  if (selectedOptions_.empty() || c.form() != this) return nullptr;
  auto it = selectedOptions_.find(c.id());
  if (it == selectedOptions_.end()) it = selectedOptions_.find(c.name());
  if (it == selectedOptions_.end()) return nullptr;
  return dynamic_cast<OptionButton*>(control(it->second));
}

void Form::checkSelectedOptions() const {
  for (const auto& entry : selectedOptions_) {
    // Named copies, not a structured binding: older clang cannot capture one in a lambda.
    const std::string& controlId = entry.first;
    const std::string& optionId = entry.second;
    const bool named = std::any_of(controls_.begin(), controls_.end(), [&](const Control* c) {
      return c->id() == controlId || c->name() == controlId;
    });
    if (!named) designError(*this, "an option chosen by a control the design lacks: " + controlId);
    if (!dynamic_cast<const OptionButton*>(control(optionId)))
      designError(*this, controlId + " chooses " + optionId + ", which is no option button of the design");
  }
}

void Form::touch() {
  if (state_ == State::Unloaded && !noAutoLoad_ && !detail::state().ending) load();
}

void Form::load() {
  auto& s = detail::state();
  if (state_ != State::Unloaded || s.ending) return;
  if (!bound_) {
    bound_ = true;
    bind();
  }
  state_ = State::Loading;  // no events while the design is applied
  noAutoLoad_ = false;
  try {
    resetProperties();
    createControls();
    checkSelectedOptions();
    for (SlotBase* slot : slots_) slot->resolve();
  } catch (...) {
    for (SlotBase* slot : slots_) slot->release();
    controls_.clear();
    owned_.clear();
    state_ = State::Unloaded;
    throw;
  }
  s.loaded.push_back(this);
  state_ = State::Loaded;
  loadedSinceShow_ = true;
  announced_ = true;
  if (s.frontEnd) s.frontEnd->formLoaded(*this);
  // Also when the handler throws: the input held meanwhile must not wait for good.
  struct LoadEventEnd {
    Form& form;
    ~LoadEventEnd() {
      form.inLoadEvent_ = false;
      if (FrontEnd* frontEnd = detail::state().frontEnd) frontEnd->formLoadEnded(form);
    }
  };
  inLoadEvent_ = true;
  const LoadEventEnd end{*this};
  EventArgs args;
  fireForm(Event::Load, args);
}

void Form::resetProperties() {
  const FormDesign& d = *design_;
  caption_ = d.caption;
  left_ = d.left, top_ = d.top, width_ = d.width, height_ = d.height;
  visible_ = false;
  enabled_ = true;
  windowState_ = WindowState::Normal;
  backColor_ = colors::kButtonFace;
  foreColor_ = colors::kButtonText;
  font_ = Font{};
  borderStyle_ = 2;
  startUpPosition_ = 0;
  controlBox_ = minButton_ = maxButton_ = showInTaskbar_ = true;
  topmost_ = false;
  closeBox_ = true;
  tag_.clear();
  shownOnce_ = false;
  active_ = waiting_ = nullptr;
  for (const Setting& setting : d.settings)
    if (!setProperty(setting.name, setting.value)) designError(*this, "bad form setting " + setting.name);
}

void Form::createControls() {
  const FormDesign& d = *design_;
  owned_.reserve(d.controls.size());
  controls_.reserve(d.controls.size());
  for (std::size_t i = 0; i < d.controls.size(); ++i) {
    const ControlDesign& cd = d.controls[i];
    if (control(cd.name, cd.index)) designError(*this, "duplicate control " + cd.name);
    std::unique_ptr<Control> c = makeControl(cd.type);
    c->form_ = this;
    c->name_ = cd.name;
    c->index_ = cd.index;
    c->left_ = cd.left, c->top_ = cd.top, c->width_ = cd.width, c->height_ = cd.height;
    c->z_ = static_cast<int>(i);
    c->tabIndex_ = static_cast<int>(i);  // creation order, unless the design says otherwise
    if (cd.type == ControlType::TabControl)
      static_cast<TabControl&>(*c).setCaptionsFromDesign(cd.caption);
    else
      c->caption_ = cd.caption;
    controls_.push_back(c.get());
    owned_.push_back(std::move(c));
  }
  // Containers: "Frame1", "Frame2(3)" or "SSTab1:2".
  for (std::size_t i = 0; i < d.controls.size(); ++i) {
    std::string_view where = d.controls[i].container;
    if (where.empty()) continue;
    int page = -1;
    if (const std::size_t colon = where.rfind(':'); colon != std::string_view::npos) {
      page = std::atoi(std::string(where.substr(colon + 1)).c_str());
      where = where.substr(0, colon);
    }
    Control* container = control(where);
    if (!container || container == controls_[i])
      designError(*this, "unknown container " + d.controls[i].container);
    if (page >= 0 && container->type() != ControlType::TabControl)
      designError(*this, "a page of a control that has none: " + d.controls[i].container);
    controls_[i]->container_ = container;
    controls_[i]->page_ = page;
  }
  // Design settings; "Value" last so that ranges and groups are in place first, "AutoSize"
  // last so that a label is measured once with its font and word wrap.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < d.controls.size(); ++i)
      for (const Setting& setting : d.controls[i].settings) {
        const bool last = equalsNoCase(setting.name, "Value") || equalsNoCase(setting.name, "AutoSize");
        if (last != (pass == 1)) continue;
        if (!controls_[i]->setProperty(setting.name, setting.value))
          designError(*this, "bad setting " + setting.name + " of " + controls_[i]->id());
      }
  for (Control* c : controls_) {
    auto it = bindings_.find(c->name());
    c->handlers_ = it == bindings_.end() ? nullptr : &it->second;
  }
}

void Form::show() {
  auto& s = detail::state();
  if (s.ending) return;
  loadedSinceShow_ = loaded();
  load();
  if (state_ != State::Loaded) return;  // its Load unloaded it again
  if (visible_) {
    if (s.frontEnd) s.frontEnd->bringToFront(*this);
    return;
  }
  visible_ = true;
  notify(Prop::Visible);
  EventArgs args;
  if (!shownOnce_) {
    shownOnce_ = true;
    fireForm(Event::Resize, args);
  }
  if (state_ == State::Loaded && visible_) fireForm(Event::Activate, args);
  // A window opens with the focus on its first stop (an option group's chosen button, never a
  // control whose first key would choose an option not chosen), as the window system gives a
  // window's first control the focus, unless its own code gave it already; one shown again
  // keeps the focus it had, or the control it waits for.
  if (state_ == State::Loaded && visible_ && !active_ && !waiting_)
    if (Control* first = firstFocus(*this)) setActive(first);
}

void Form::hide() {
  touch();
  if (!loaded() || !visible_) return;
  visible_ = false;
  notify(Prop::Visible);
}

bool Form::unload(UnloadMode mode) { return runUnloadEvents(mode, true); }

bool Form::runUnloadEvents(UnloadMode mode, bool query) {
  if (state_ == State::Unloaded) return true;
  if (state_ != State::Loaded) return false;  // loading, or an unload is already running
  auto& s = detail::state();
  // Also when a handler throws: the input held meanwhile must not wait for good.
  struct UnloadEventEnd {
    Form& form;
    ~UnloadEventEnd() {
      if (FrontEnd* frontEnd = detail::state().frontEnd) frontEnd->formUnloadEnded(form);
    }
  };
  const UnloadEventEnd end{*this};
  if (!s.ending) {
    state_ = State::Unloading;
    EventArgs args;
    args.unloadMode = mode;
    try {
      if (query) fireForm(Event::QueryUnload, args);
      // Once the program is ending (endProgram inside QueryUnload) nothing more runs.
      if (!args.cancel && !s.ending) fireForm(Event::Unload, args);
    } catch (...) {
      // A close handler that fails is a close that did not happen: the form is loaded as
      // before, so that it can be closed again and the session's end is not held up by an
      // unload that never finishes. Once the program is ending, the end's teardown is this
      // form's to finish (endProgram leaves a form whose unload is running to it).
      if (s.ending)
        teardown();
      else
        state_ = State::Loaded;
      throw;
    }
    if (args.cancel && !s.ending) {
      state_ = State::Loaded;
      return false;
    }
  }
  teardown();
  return true;
}

void Form::teardown() {
  auto& s = detail::state();
  if (announced_ && s.frontEnd) s.frontEnd->formUnloading(*this);
  announced_ = false;
  for (SlotBase* slot : slots_) slot->release();
  for (auto& c : owned_) {
    c->form_ = nullptr;
    c->handlers_ = nullptr;
    s.graveyard.push_back(std::move(c));
  }
  owned_.clear();
  controls_.clear();
  active_ = waiting_ = nullptr;
  visible_ = false;
  state_ = State::Unloaded;
  s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), this), s.loaded.end());
  // A handler of this form is still running: its later lines must not bring the form back.
  if (activeHandlers_ > 0) noAutoLoad_ = true;
}

void Form::dispatch(const HandlerSet* handlers, Event event, EventArgs& args) {
  if (!handlers || state_ == State::Loading) return;
  const Handler& handler = handlers->on[static_cast<int>(event)];
  if (!handler) return;
  detail::DispatchScope scope;
  struct Running {
    Form* form;
    explicit Running(Form* f) : form(f) { ++form->activeHandlers_; }
    ~Running() {
      if (--form->activeHandlers_ == 0) form->noAutoLoad_ = false;
    }
  } running(this);
  handler(args);
}

void Form::notify(Prop prop) {
  FrontEnd* fe = detail::state().frontEnd;
  if (fe && announced_) fe->formChanged(*this, prop);
}

void Form::setActive(Control* c) {
  if (c) waiting_ = nullptr;  // the focus went somewhere: nothing waits for it any more
  if (active_ == c) return;
  Control* old = active_;
  active_ = c;
  if (old && old->live()) old->fire(Event::LostFocus);
  if (c && active_ == c && c->live()) c->fire(Event::GotFocus);
  notify(Prop::Focus);
}

bool Form::takesFocusNow(const Control& c) { return c.live() && c.shown() && c.enabledChain(); }

void Form::parkUnreachableFocus() {
  if (!active_ || takesFocusNow(*active_)) return;
  Control* gone = active_;
  setActive(nullptr);
  if (!active_ && gone->live()) waiting_ = gone;  // unless a LostFocus handler moved it
}

void Form::returnWaitingFocus() {
  if (!active_ && waiting_ && takesFocusNow(*waiting_)) {
    setActive(waiting_);
    leaveCoveredFocus();  // something came in front of it meanwhile
  }
}

void Form::leaveCoveredFocus() {
  // As the window system moves the focus off a widget that is hidden, unless the covered
  // control's option lost its choice to the click that covered it (focusAfterCover).
  if (!active_ || !active_->covered()) return;
  if (Control* next = focusAfterCover(*this, *active_)) setActive(next);
}

// --- properties ---------------------------------------------------------------------------------------

std::string Form::caption() {
  touch();
  return caption_;
}

void Form::setCaption(std::string_view caption) {
  touch();
  if (!loaded() || caption_ == caption) return;
  caption_ = caption;
  notify(Prop::Caption);
}

bool Form::visible() {
  touch();
  return loaded() && visible_;
}

void Form::setVisible(bool v) {
  if (v)
    show();
  else
    hide();
}

bool Form::enabled() {
  touch();
  return enabled_;
}

void Form::setEnabled(bool v) {
  touch();
  if (!loaded() || enabled_ == v) return;
  enabled_ = v;
  notify(Prop::Enabled);
}

WindowState Form::windowState() {
  touch();
  return windowState_;
}

void Form::setWindowState(WindowState s) {
  touch();
  if (!loaded() || windowState_ == s) return;
  windowState_ = s;
  notify(Prop::WindowState);
  EventArgs args;
  fireForm(Event::Resize, args);
}

int Form::left() {
  touch();
  return left_;
}
int Form::top() {
  touch();
  return top_;
}
int Form::width() {
  touch();
  return width_;
}
int Form::height() {
  touch();
  return height_;
}

void Form::move(int left, int top, int width, int height) {
  touch();
  if (!loaded()) return;
  if (width < 0) width = width_;
  if (height < 0) height = height_;
  const bool resized = width != width_ || height != height_;
  if (!resized && left == left_ && top == top_) return;
  left_ = left, top_ = top, width_ = width, height_ = height;
  notify(Prop::Geometry);
  if (resized) {
    EventArgs args;
    fireForm(Event::Resize, args);
  }
}

Color Form::backColor() {
  touch();
  return backColor_;
}

void Form::setBackColor(Color c) {
  touch();
  if (!loaded() || backColor_ == c) return;
  backColor_ = c;
  notify(Prop::BackColor);
}

const Font& Form::font() {
  touch();
  return font_;
}

int Form::borderStyle() {
  touch();
  return borderStyle_;
}
int Form::startUpPosition() {
  touch();
  return startUpPosition_;
}
bool Form::controlBox() {
  touch();
  return controlBox_;
}
bool Form::minButton() {
  touch();
  return minButton_;
}
bool Form::maxButton() {
  touch();
  return maxButton_;
}
bool Form::showInTaskbar() {
  touch();
  return showInTaskbar_;
}

bool Form::topmost() {
  touch();
  return topmost_;
}

void Form::setTopmost(bool b) {
  touch();
  if (!loaded() || topmost_ == b) return;
  topmost_ = b;
  notify(Prop::Topmost);
}

bool Form::closeBoxEnabled() {
  touch();
  return closeBox_;
}

void Form::setCloseBoxEnabled(bool b) {
  touch();
  if (!loaded() || closeBox_ == b) return;
  closeBox_ = b;
  notify(Prop::CloseBox);
}

const std::string& Form::tag() {
  touch();
  return tag_;
}

void Form::setTag(std::string_view t) {
  touch();
  if (loaded()) tag_ = t;
}

void Form::bringToFront() {
  touch();
  if (FrontEnd* fe = detail::state().frontEnd; fe && announced_) fe->bringToFront(*this);
}

void Form::startDrag() {
  if (FrontEnd* fe = detail::state().frontEnd; fe && announced_ && visible_) fe->startDrag(*this);
}

void Form::setFocus() {
  touch();
  if (loaded()) notify(Prop::Focus);
}

void Form::popupMenu(Menu& menu, int flags) {
  auto& s = detail::state();
  if (s.ending || !menu.live() || !s.frontEnd) return;
  detail::DispatchScope scope;
  Menu* chosen = s.frontEnd->popupMenu(*this, menu, flags);
  if (!chosen || !chosen->live()) return;
  // Only an enabled, visible item of this menu runs (the menu itself is usually hidden).
  for (const Control* c = chosen; c; c = c->container()) {
    if (c == &menu) {
      chosen->choose();
      return;
    }
    if (!c->enabled() || !c->visible()) return;
  }
}

// --- controls by name -----------------------------------------------------------------------------------

Control* Form::control(std::string_view name, int index) const {
  for (Control* c : controls_)
    if (c->index() == index && c->name() == name) return c;
  return nullptr;
}

Control* Form::control(std::string_view id) const {
  std::string_view name;
  int index = -1;
  return splitId(id, &name, &index) ? control(name, index) : nullptr;
}

}  // namespace kz::forms
