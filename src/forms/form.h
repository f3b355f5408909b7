// Forms: design tables, life cycle, control handles and event binding.
//
// Declaring a form
// ----------------
//   class frmWait : public kz::forms::Form {
//    public:
//     frmWait() : Form(design()) {}
//     static const kz::forms::FormDesign& design();   // the static design table, in the .cpp
//     Ctl<Label> Label1{this, "Label1"};
//     Ctl<CommandButton> Command1{this, "Command1"};
//     CtlArray<CheckBox> Check9{this, "Check9"};       // Check9(0) ... Check9(42)
//     int mSomeField = 0;                               // form fields survive Unload
//    protected:
//     void bind() override {                            // every handler, in one place
//       on(Event::Load, &frmWait::Form_Load);
//       on(Command1, Event::Click, &frmWait::Command1_Click);
//       on(Check9, Event::Click, &frmWait::Check9_Click);          // void Check9_Click(int index)
//       on(Label1, Event::MouseDown, &frmWait::Label1_MouseDown);  // void (const EventArgs&)
//     }
//   };
//
// Each form class has one instance for the whole program: forms::instance<frmWait>().
// Handlers take (), (int index) or (EventArgs&) and may be member functions or lambdas.
//
// Reaching controls
// -----------------
// Ctl<T> and CtlArray<T> are handles that re-resolve on every use: `Label1->setCaption(..)`,
// `Check9(3)->value()`. Using a handle of an unloaded form loads the form (hidden) first, as
// the windows expect; once the program is ending (endProgram) nothing loads again and the
// handle yields an inert detached control whose writes are ignored. The same holds for a form
// that unloaded itself while one of its own handlers is still running: it is not brought back
// by that handler's later lines. Keep handles, not raw pointers, across anything that may
// unload the form.
//
// Life cycle
// ----------
// load(): creates every control from the design table (so controls come back with their
// design values after an unload, while the form's own fields keep theirs), then runs Load.
// show(): load() if needed, then makes the form visible (Resize on the first showing, then
// Activate, then the focus to the first stop when nothing has it or waits for it).
// unload(mode): QueryUnload(cancel, mode), Unload(cancel), then the controls are detached;
// their objects are destroyed only once the handler stack has unwound.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "forms/control.h"
#include "forms/controls.h"
#include "forms/grid.h"
#include "forms/list_box.h"
#include "forms/types.h"

namespace kz::forms {

// One property set by name in a design table: {"MaxLength", 44}, {"BackColor", 0xC0FFFF},
// {"ToolTipText", "..."}, {"FontSize", 21.6}. "Value" and "AutoSize" settings are applied last.
struct Setting {
  std::string name;
  PropValue value;
};

struct ControlDesign {
  ControlDesign(ControlType type, std::string name, int index, std::string container, int left, int top, int width,
                int height, std::string caption = {}, std::vector<Setting> settings = {})
      : type(type),
        name(std::move(name)),
        index(index),
        container(std::move(container)),
        left(left),
        top(top),
        width(width),
        height(height),
        caption(std::move(caption)),
        settings(std::move(settings)) {}
  ControlType type;
  std::string name;
  int index = -1;  // element of a control array, -1 for a single control
  // "" (the form), "Frame1", "Frame2(3)", "SSTab1:2" (page 2 of a tab control), or the parent
  // menu of a menu item.
  std::string container;
  int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the container
  std::string caption;                            // tab controls: page captions joined by "|"
  std::vector<Setting> settings;
};

// Form settings: BorderStyle (0 none, 1 fixed single, 2 sizable, 3 fixed dialog),
// StartUpPosition (0 manual, 1 centre owner, 2 centre screen), ControlBox, MinButton,
// MaxButton, ShowInTaskbar, BackColor, ForeColor, FontName, FontSize, WindowState, Tag.
struct FormDesign {
  FormDesign(std::string name, std::string caption, int left, int top, int width, int height,
             std::vector<Setting> settings = {}, std::vector<ControlDesign> controls = {})
      : name(std::move(name)),
        caption(std::move(caption)),
        left(left),
        top(top),
        width(width),
        height(height),
        settings(std::move(settings)),
        controls(std::move(controls)) {}
  std::string name;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;  // twips, outer size
  std::vector<Setting> settings;
  std::vector<ControlDesign> controls;
};

using Handler = std::function<void(EventArgs&)>;
struct HandlerSet {
  std::array<Handler, kEventCount> on;
};

class Form;

// Base of the control handles: a named slot of a form, resolved at every load.
class SlotBase {
 public:
  const std::string& name() const { return name_; }
  Form& owner() const { return *owner_; }

 protected:
  SlotBase(Form* owner, std::string_view name);
  SlotBase(const SlotBase&) = delete;
  SlotBase& operator=(const SlotBase&) = delete;
  ~SlotBase() = default;
  void touch() const;  // loads the owner when allowed
  Control* find(int index) const;
  [[noreturn]] void typeMismatch(const Control& c) const;

 private:
  friend class Form;
  virtual void resolve() = 0;
  virtual void release() = 0;
  Form* owner_;
  std::string name_;
};

// An inert, detached control of type T: what a handle yields when its form cannot be loaded.
template <class T>
T* detachedControl() {
  static T instance;
  return &instance;
}

// Handle of a single control.
template <class T>
class Ctl : public SlotBase {
 public:
  Ctl(Form* owner, std::string_view name) : SlotBase(owner, name) {}
  T* get() const {
    if (!ptr_) touch();
    return ptr_ ? ptr_ : detachedControl<T>();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The control when its form is loaded, else nullptr; never loads.
  T* peek() const { return ptr_; }

 private:
  void resolve() override {
    Control* c = find(-1);
    ptr_ = dynamic_cast<T*>(c);
    if (!ptr_) typeMismatch(*c);
  }
  void release() override { ptr_ = nullptr; }
  T* ptr_ = nullptr;
};

// Handle of a control array: Check9(3).
template <class T>
class CtlArray : public SlotBase {
 public:
  CtlArray(Form* owner, std::string_view name) : SlotBase(owner, name) {}
  // The element; an inert detached control when there is no such element.
  T* operator()(int index) const {
    if (!resolved_) touch();
    if (index >= 0 && index < static_cast<int>(items_.size()) && items_[index]) return items_[index];
    return detachedControl<T>();
  }
  T* at(int index) const { return (*this)(index); }
  bool exists(int index) const {
    if (!resolved_) touch();
    return index >= 0 && index < static_cast<int>(items_.size()) && items_[index];
  }
  int count() const {
    if (!resolved_) touch();
    return count_;
  }
  int lbound() const {
    if (!resolved_) touch();
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]) return static_cast<int>(i);
    return -1;
  }
  int ubound() const {
    if (!resolved_) touch();
    return static_cast<int>(items_.size()) - 1;
  }
  // The existing elements in index order.
  std::vector<T*> elements() const {
    if (!resolved_) touch();
    std::vector<T*> out;
    for (T* t : items_)
      if (t) out.push_back(t);
    return out;
  }

 private:
  void resolve() override;
  void release() override {
    items_.clear();
    count_ = 0;
    resolved_ = false;
  }
  std::vector<T*> items_;
  int count_ = 0;
  bool resolved_ = false;
};

class Form {
 public:
  explicit Form(const FormDesign& design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return design_->name; }
  const FormDesign& design() const { return *design_; }

  // --- life cycle ------------------------------------------------------------------------------
  void load();  // nothing when loaded or once the program is ending
  void show();
  void hide();
  // Returns false when QueryUnload or Unload cancelled (or an unload is already running).
  // An exception out of either handler passes on to the caller, the form loaded as before.
  bool unload(UnloadMode mode = UnloadMode::Code);
  bool loaded() const { return state_ != State::Unloaded; }
  // Loads the form as referring to one of its controls does: not once the program is ending,
  // nor while a handler of its own that unloaded it is still running. True when loaded after.
  bool loadForReference() {
    touch();
    return loaded();
  }
  // Its QueryUnload or Unload handler is running: the front end holds the user's input to its
  // window until they return, as during its Load.
  bool unloading() const { return state_ == State::Unloading; }
  // Its Load handler is running: the window may already be up (a load that shows it before it
  // has finished), and the front end holds the user's input to it until the handler returns.
  bool inLoadEvent() const { return inLoadEvent_; }
  // One of its handlers is running (a command, or a load or close of its own), perhaps in a pump.
  bool handlerRunning() const { return activeHandlers_ > 0; }
  // Loaded now, or at some moment since the latest show() began (since the instance was made,
  // when never shown): a form shown and answered at once, before anyone looked, has been loaded.
  bool loadedSinceShow() const { return loaded() || loadedSinceShow_; }
  // Loaded and visible; never loads.
  bool isShown() const { return loaded() && visible_; }
  // Loaded, visible, enabled and not minimised: a user can reach its controls. Never loads.
  bool interactive() const { return isShown() && enabled_ && windowState_ != WindowState::Minimized; }

  // --- properties: reading or writing loads the form like a control handle does -----------------
  std::string caption();
  void setCaption(std::string_view caption);
  bool visible();
  void setVisible(bool v);  // true: show(), false: hide()
  bool enabled();
  void setEnabled(bool v);
  WindowState windowState();
  void setWindowState(WindowState s);  // Resize fires
  int left();
  int top();
  int width();
  int height();
  void move(int left, int top, int width = -1, int height = -1);  // Resize when the size changes
  Color backColor();
  void setBackColor(Color c);
  const Font& font();
  int borderStyle();
  int startUpPosition();
  bool controlBox();
  bool minButton();
  bool maxButton();
  bool showInTaskbar();
  bool topmost();
  void setTopmost(bool b);
  // The close item of the window menu and the close box, greyed when false.
  bool closeBoxEnabled();
  void setCloseBoxEnabled(bool b);
  const std::string& tag();
  void setTag(std::string_view t);

  // Requests to the front end.
  void bringToFront();  // raise above other windows without staying topmost
  void startDrag();     // let the user move the window with the pointer (borderless windows)
  void setFocus();
  Control* activeControl() const { return active_; }
  // The control that had the focus when it stopped taking input (disabled, hidden, its page no
  // longer shown, itself or a container): the focus is nowhere meanwhile, and comes back to it
  // once it takes input again, unless the focus went elsewhere first. nullptr when none waits.
  Control* waitingFocus() const { return waiting_; }
  // Whether the control takes input as far as it goes: live, shown and enabled with its
  // containers, whatever its form's own state (a form disabled behind another window keeps its
  // focus, and a window that opens disabled still gives its first control the focus).
  static bool takesFocusNow(const Control& c);
  // Shows a menu (of this or another form) at the pointer, modally: the chosen item's Click
  // runs before this returns. Nothing happens once the program is ending.
  void popupMenu(Menu& menu, int flags = 0);
  void popupMenu(const Ctl<Menu>& menu, int flags = 0) { popupMenu(*menu.get(), flags); }

  // --- controls by name (never loads) -----------------------------------------------------------
  // "Label1", "Check9(3)", or name and index.
  Control* control(std::string_view id) const;
  Control* control(std::string_view name, int index) const;
  // Every control in design order; empty while unloaded.
  const std::vector<Control*>& controls() const { return controls_; }
  // The option button a change of `c` chooses (declared with selectsOption); nullptr when none.
  OptionButton* optionSelectedBy(const Control& c) const;

  // --- properties by name (automation); false / nullopt for unknown names ------------------------
  std::optional<std::string> property(std::string_view name);
  bool setProperty(std::string_view name, const PropValue& value);

 protected:
  // Binds every handler of the form (called once, before the first load).
  virtual void bind() {}
  template <class Fn>
  void on(Event event, Fn&& fn) {
    bindHandler("", event, adapt(std::forward<Fn>(fn)));
  }
  template <class Fn>
  void on(const SlotBase& target, Event event, Fn&& fn) {
    bindHandler(target.name(), event, adapt(std::forward<Fn>(fn)));
  }
  template <class Fn>
  void on(std::string_view controlName, Event event, Fn&& fn) {
    bindHandler(controlName, event, adapt(std::forward<Fn>(fn)));
  }
  // Declares that a change of a control chooses an option button, as its handler does: a spin's
  // value or a box's text selecting the option of its row, a button of another group switching
  // this group on. `controlId` is an element ("updKaisuIkou(1)") or a whole array or single
  // control ("updKaisuIkou"), `optionId` one button ("Option1(2)"). Declared in bind() like the
  // handlers, so it holds at every load. The keyboard focus goes by it: a window does not open
  // on a control whose first key would choose an option the user has not chosen, and a focus
  // that a cover takes away goes to the button the user chose (focus_order.h).
  void selectsOption(std::string_view controlId, std::string_view optionId);
  // A command that runs on the mouse press, as the long commands do: one mouse click runs it
  // once. A MouseDown with any button runs `fn` and marks its press; the Click that the same press
  // makes afterwards only clears the mark. A Click with no such press before it (Space or Enter
  // on the focused button, its access key, code's press()) runs `fn`. The mark names one press,
  // so a press released elsewhere, or whose release a message box took, never swallows a later
  // Click. Binds the control's MouseDown and Click; `fn`
  // takes (), (int index) or (EventArgs&) (the press's, or the Click's with button 0).
  template <class Fn>
  void onPressCommand(const SlotBase& target, Fn&& fn) {
    bindPressCommand(target.name(), adapt(std::forward<Fn>(fn)));
  }
  template <class Fn>
  void onPressCommand(std::string_view controlName, Fn&& fn) {
    bindPressCommand(controlName, adapt(std::forward<Fn>(fn)));
  }

 private:
  friend class SlotBase;
  friend class Control;
  friend struct InputAccess;
  friend struct FormProps;
  friend void endProgram();
  friend bool endSession();
  friend void resetForms();
  enum class State { Unloaded, Loading, Loaded, Unloading };

  template <class Fn>
  Handler adapt(Fn&& fn) {
    using F = std::decay_t<Fn>;
    if constexpr (std::is_member_function_pointer_v<F>) {
      return adaptMember(fn);
    } else if constexpr (std::is_invocable_v<F&, EventArgs&>) {
      return Handler(std::forward<Fn>(fn));
    } else if constexpr (std::is_invocable_v<F&, int>) {
      return [f = F(std::forward<Fn>(fn))](EventArgs& a) mutable { f(a.index); };
    } else {
      static_assert(std::is_invocable_v<F&>, "a handler takes (), (int index) or (EventArgs&)");
      return [f = F(std::forward<Fn>(fn))](EventArgs&) mutable { f(); };
    }
  }
  template <class C>
  Handler adaptMember(void (C::*m)()) {
    C* self = static_cast<C*>(this);
    return [self, m](EventArgs&) { (self->*m)(); };
  }
  template <class C>
  Handler adaptMember(void (C::*m)(int)) {
    C* self = static_cast<C*>(this);
    return [self, m](EventArgs& a) { (self->*m)(a.index); };
  }
  template <class C>
  Handler adaptMember(void (C::*m)(EventArgs&)) {
    C* self = static_cast<C*>(this);
    return [self, m](EventArgs& a) { (self->*m)(a); };
  }
  template <class C>
  Handler adaptMember(void (C::*m)(const EventArgs&)) {
    C* self = static_cast<C*>(this);
    return [self, m](EventArgs& a) { (self->*m)(a); };
  }
  void bindHandler(std::string_view name, Event event, Handler handler);
  void bindPressCommand(std::string_view name, Handler command);

  void touch();  // implicit load on access
  void registerSlot(SlotBase* slot) { slots_.push_back(slot); }
  void createControls();
  void checkSelectedOptions() const;
  void resetProperties();
  void teardown();
  bool runUnloadEvents(UnloadMode mode, bool query);
  void dispatch(const HandlerSet* handlers, Event event, EventArgs& args);
  void fireForm(Event event, EventArgs& args) { dispatch(formHandlers_, event, args); }
  void notify(Prop prop);
  void setActive(Control* c);
  // Around a change of what takes input (Control::notify): the focus leaves a control that no
  // longer takes it before the front end hears of the change (so that no window moves its own
  // focus on), and comes back after it (once the widget takes it again).
  void parkUnreachableFocus();
  void returnWaitingFocus();
  // After a change of the layout (a control shown, hidden, moved or restacked, a page turned):
  // a focus on a control that another now covers moves off it (focusAfterCover).
  void leaveCoveredFocus();

  const FormDesign* design_;
  State state_ = State::Unloaded;
  bool bound_ = false;
  bool announced_ = false;  // the front end knows the loaded form
  bool shownOnce_ = false;
  bool loadedSinceShow_ = false;
  bool inLoadEvent_ = false;
  int activeHandlers_ = 0;
  bool noAutoLoad_ = false;  // unloaded by a handler of its own that is still running
  std::unordered_map<std::string, HandlerSet> bindings_;
  const HandlerSet* formHandlers_ = nullptr;
  // selectsOption: control id (an element's, or a name for every element) -> option id.
  std::unordered_map<std::string, std::string> selectedOptions_;
  std::vector<SlotBase*> slots_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> controls_;
  Control* active_ = nullptr;
  Control* waiting_ = nullptr;  // waitingFocus()

  std::string caption_;
  bool visible_ = false;
  bool enabled_ = true;
  WindowState windowState_ = WindowState::Normal;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Color backColor_ = colors::kButtonFace;
  Color foreColor_ = colors::kButtonText;
  Font font_;
  int borderStyle_ = 2;
  int startUpPosition_ = 0;
  bool controlBox_ = true, minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
  bool topmost_ = false;
  bool closeBox_ = true;
  std::string tag_;
};

template <class T>
void CtlArray<T>::resolve() {
  items_.clear();
  count_ = 0;
  for (Control* c : owner().controls()) {
    if (c->name() != name() || c->index() < 0) continue;
    T* t = dynamic_cast<T*>(c);
    if (!t) typeMismatch(*c);
    if (static_cast<int>(items_.size()) <= c->index()) items_.resize(c->index() + 1, nullptr);
    items_[c->index()] = t;
    ++count_;
  }
  resolved_ = true;
}

// --- the single instance of each form class ---------------------------------------------------
namespace detail {
Form* findInstance(std::type_index type);
Form& adoptInstance(std::type_index type, std::unique_ptr<Form> form);
std::uint64_t instanceGeneration();
void registerFactory(std::string_view name, Form& (*factory)());
}  // namespace detail

// The form's one instance, created on first use; it lives until resetForms().
template <class F>
F& instance() {
  static_assert(std::is_base_of_v<Form, F>);
  static F* cached = nullptr;
  static std::uint64_t generation = 0;
  if (cached && generation == detail::instanceGeneration()) return *cached;
  Form* f = detail::findInstance(typeid(F));
  if (!f) f = &detail::adoptInstance(typeid(F), std::make_unique<F>());
  cached = static_cast<F*>(f);
  generation = detail::instanceGeneration();
  return *cached;
}

// Makes a form class known by name before its first use, so that formNamed() and the
// automation surface can reach it (the program and the scenario runner register every form).
template <class F>
void registerForm() {
  detail::registerFactory(F::design().name, []() -> Form& { return instance<F>(); });
}

}  // namespace kz::forms
