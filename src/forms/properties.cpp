// Properties by name: one table per control type (plus the common one and the form's), used
// by design tables to set initial values and by the automation surface to read and write.
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/form.h"
#include "forms/runtime.h"

namespace kz::forms {

namespace {

// A form's place and size as read from outside (scripts, tests): where its window stands on
// screen when a front end draws one, else the model's own values.
int onScreen(Form& f, int WindowRect::*field) {
  // Reads take the window's rectangle only when the form is shown and windowRect gives one. The
  // pointer to member picks the field, so Left, Top, Width and Height share this function.
  if (f.isShown())
    if (const std::optional<WindowRect> r = windowRect(f)) return (*r).*field;
  const WindowRect model{f.left(), f.top(), f.width(), f.height()};
  return model.*field;
}

// Decides how format writes a value as text and how convert reads it from a PropValue.
enum class Kind { Int, Bool, Text, Color, Double };

struct PropDef {
  std::string_view name;
  int args;  // integer arguments: List(i) has 1, Cell(r, c) 2
  // Receives the property's integer arguments, args of them, as an array.
  std::string (*get)(const Control&, const int*);
  bool (*set)(Control&, const int*, const PropValue&);  // nullptr: read-only
};

std::string formatDouble(double d) {
  char buf[32];
  // %.15g gives at most 15 significant digits and drops trailing zeros: 8.25 gives "8.25" and 12.0
  // gives "12". 32 bytes hold the longest form, sign and exponent included.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

template <Kind K, class R>
std::string format(const R& v) {
  // Chosen at compile time by K. Text builds a string from whatever the getter returns, and Int
  // falls through to std::to_string.
  if constexpr (K == Kind::Bool)
    return boolText(v);
  else if constexpr (K == Kind::Color)
    return colorText(static_cast<Color>(v));
  else if constexpr (K == Kind::Double)
    return formatDouble(v);
  else if constexpr (K == Kind::Text)
    return std::string(v);
  else
    return std::to_string(v);
}

// Converts the value to the kind and calls fn with it; false when it does not convert.
template <Kind K, class Fn>
bool convert(const PropValue& v, Fn&& fn) {
  // Text always converts, so a Text setter is always called and always reports success.
  if constexpr (K == Kind::Text) {
    const std::string t = v.toText();
    fn(std::string_view(t));
    return true;
  } else if constexpr (K == Kind::Double) {
    auto d = v.toDouble();
    if (d) fn(*d);
    return d.has_value();
  } else if constexpr (K == Kind::Bool) {
    auto b = v.toBool();
    if (b) fn(*b);
    return b.has_value();
  } else {
    // Int and Color both come from toInt. On failure fn is not called, so the setter is never
    // reached with a partial value.
    auto i = v.toInt();
    if (!i) return false;
    if constexpr (K == Kind::Color)
      fn(static_cast<Color>(*i));
    else
      fn(static_cast<int>(*i));
    return true;
  }
}

template <class T>
const T& as(const Control& c) {
  // An unchecked downcast. findProp only hands a control the entries of its own type's table and
  // of the common one, so T is the control's class or a base of it.
  return static_cast<const T&>(c);
}
template <class T>
T& as(Control& c) {
  return static_cast<T&>(c);
}

// A property read by Get() and written by Set(value).
template <class T, Kind K, auto Get, auto Set = nullptr>
PropDef prop(std::string_view name) {
  // Get and Set are member function pointers passed as template arguments. Each lambda is
  // therefore captureless and turns into the plain function pointer PropDef stores.
  PropDef d{name, 0, nullptr, nullptr};
  d.get = [](const Control& c, const int*) { return format<K>((as<T>(c).*Get)()); };
  // Without a Set, d.set stays nullptr and setProperty answers false for this name.
  if constexpr (!std::is_null_pointer_v<decltype(Set)>)
    d.set = [](Control& c, const int*, const PropValue& v) {
      return convert<K>(v, [&](auto x) { (as<T>(c).*Set)(x); });
    };
  return d;
}

// A property with one index: Get(i), Set(i, value).
template <class T, Kind K, auto Get, auto Set = nullptr>
PropDef prop1(std::string_view name) {
  PropDef d{name, 1, nullptr, nullptr};
  // The index goes to the getter and setter as it is, so range handling is theirs (List answers ""
  // outside the list).
  d.get = [](const Control& c, const int* a) { return format<K>((as<T>(c).*Get)(a[0])); };
  if constexpr (!std::is_null_pointer_v<decltype(Set)>)
    d.set = [](Control& c, const int* a, const PropValue& v) {
      return convert<K>(v, [&](auto x) { (as<T>(c).*Set)(a[0], x); });
    };
  return d;
}

// A property with two indices: Get(r, c), Set(r, c, value).
template <class T, Kind K, auto Get, auto Set = nullptr>
PropDef prop2(std::string_view name) {
  PropDef d{name, 2, nullptr, nullptr};
  // For the grid's cell properties a[0] is the row and a[1] the column.
  d.get = [](const Control& c, const int* a) { return format<K>((as<T>(c).*Get)(a[0], a[1])); };
  if constexpr (!std::is_null_pointer_v<decltype(Set)>)
    d.set = [](Control& c, const int* a, const PropValue& v) {
      return convert<K>(v, [&](auto x) { (as<T>(c).*Set)(a[0], a[1], x); });
    };
  return d;
}

using C = Control;
using K = Kind;

const std::vector<PropDef>& commonProps() {
  // Built once on first use. findProp hands out pointers into it, which stay valid for the rest of
  // the run. ToolTip is a second name for ToolTipText. The font entries are written out by hand
  // because they read fields of font() and call separate setters.
  static const std::vector<PropDef> props = {
      prop<C, K::Text, &C::name>("Name"),
      prop<C, K::Int, &C::index>("Index"),
      prop<C, K::Text, &C::caption, &C::setCaption>("Caption"),
      prop<C, K::Bool, &C::enabled, &C::setEnabled>("Enabled"),
      prop<C, K::Bool, &C::visible, &C::setVisible>("Visible"),
      prop<C, K::Bool, &C::shown>("Shown"),
      prop<C, K::Bool, &C::interactive>("Interactive"),
      prop<C, K::Int, &C::left, &C::setLeft>("Left"),
      prop<C, K::Int, &C::top, &C::setTop>("Top"),
      prop<C, K::Int, &C::width, &C::setWidth>("Width"),
      prop<C, K::Int, &C::height, &C::setHeight>("Height"),
      prop<C, K::Color, &C::backColor, &C::setBackColor>("BackColor"),
      prop<C, K::Color, &C::foreColor, &C::setForeColor>("ForeColor"),
      prop<C, K::Int, &C::alignment, &C::setAlignment>("Alignment"),
      prop<C, K::Text, &C::toolTipText, &C::setToolTipText>("ToolTipText"),
      prop<C, K::Text, &C::toolTipText, &C::setToolTipText>("ToolTip"),
      prop<C, K::Int, &C::tabIndex, &C::setTabIndex>("TabIndex"),
      prop<C, K::Bool, &C::tabStop, &C::setTabStop>("TabStop"),
      prop<C, K::Text, &C::tag, &C::setTag>("Tag"),
      prop<C, K::Int, &C::style, &C::setStyle>("Style"),
      prop<C, K::Int, &C::borderStyle, &C::setBorderStyle>("BorderStyle"),
      prop<C, K::Int, &C::backStyle, &C::setBackStyle>("BackStyle"),
      prop<C, K::Int, &C::appearance, &C::setAppearance>("Appearance"),
      prop<C, K::Bool, &C::mouseTransparent, &C::setMouseTransparent>("MouseTransparent"),
      {"FontName", 0, [](const C& c, const int*) { return c.font().name; },
       [](C& c, const int*, const PropValue& v) { return convert<K::Text>(v, [&](auto x) { c.setFontName(x); }); }},
      {"FontSize", 0, [](const C& c, const int*) { return formatDouble(c.font().size); },
       [](C& c, const int*, const PropValue& v) { return convert<K::Double>(v, [&](auto x) { c.setFontSize(x); }); }},
      {"FontBold", 0, [](const C& c, const int*) { return boolText(c.font().bold); },
       [](C& c, const int*, const PropValue& v) { return convert<K::Bool>(v, [&](auto x) { c.setFontBold(x); }); }},
  };
  return props;
}

std::vector<PropDef> listProps() {
  using L = ListControl;
  // Returned by value so that ListBox and ComboBox can each append their own Text and other
  // entries.
  return {
      prop<L, K::Int, &L::listCount>("ListCount"),
      prop1<L, K::Text, &L::list, &L::setList>("List"),
      prop1<L, K::Int, &L::itemData, &L::setItemData>("ItemData"),
      prop1<L, K::Bool, &L::selected, &L::setSelected>("Selected"),
      prop<L, K::Int, &L::listIndex, &L::setListIndex>("ListIndex"),
      prop<L, K::Int, &L::topIndex, &L::setTopIndex>("TopIndex"),
      prop<L, K::Int, &L::newIndex>("NewIndex"),
      prop<L, K::Bool, &L::sorted, &L::setSorted>("Sorted"),
  };
}

std::vector<PropDef> typeProps(ControlType type) {
  switch (type) {
    case ControlType::Label:
      return {prop<Label, K::Bool, &Label::autoSize, &Label::setAutoSize>("AutoSize"),
              prop<Label, K::Bool, &Label::wordWrap, &Label::setWordWrap>("WordWrap")};
    case ControlType::CommandButton:
      return {prop<CommandButton, K::Bool, &CommandButton::isDefault, &CommandButton::setDefault>("Default"),
              prop<CommandButton, K::Bool, &CommandButton::isCancel, &CommandButton::setCancel>("Cancel")};
    case ControlType::CheckBox:
      return {prop<CheckBox, K::Int, &CheckBox::value, &CheckBox::setValue>("Value")};
    case ControlType::OptionButton:
      return {prop<OptionButton, K::Bool, &OptionButton::value, &OptionButton::setValue>("Value")};
    case ControlType::Shape:
      return {prop<Shape, K::Int, &Shape::shape, &Shape::setShape>("Shape"),
              prop<Shape, K::Color, &Shape::fillColor, &Shape::setFillColor>("FillColor"),
              prop<Shape, K::Int, &Shape::fillStyle, &Shape::setFillStyle>("FillStyle"),
              prop<Shape, K::Color, &Shape::borderColor, &Shape::setBorderColor>("BorderColor"),
              prop<Shape, K::Int, &Shape::borderWidth, &Shape::setBorderWidth>("BorderWidth")};
    case ControlType::TextBox:
      return {prop<TextBox, K::Text, &TextBox::text, &TextBox::setText>("Text"),
              prop<TextBox, K::Int, &TextBox::selStart, &TextBox::setSelStart>("SelStart"),
              prop<TextBox, K::Int, &TextBox::selLength, &TextBox::setSelLength>("SelLength"),
              prop<TextBox, K::Text, &TextBox::selText, &TextBox::setSelText>("SelText"),
              prop<TextBox, K::Int, &TextBox::maxLength, &TextBox::setMaxLength>("MaxLength"),
              prop<TextBox, K::Bool, &TextBox::multiLine, &TextBox::setMultiLine>("MultiLine"),
              prop<TextBox, K::Int, &TextBox::scrollBars, &TextBox::setScrollBars>("ScrollBars"),
              prop<TextBox, K::Bool, &TextBox::locked, &TextBox::setLocked>("Locked"),
              prop<TextBox, K::Int, &TextBox::imeMode, &TextBox::setImeMode>("IMEMode")};
    case ControlType::ListBox: {
      auto props = listProps();
      // A list box's Text is read-only; an item is chosen through ListIndex.
      props.push_back(prop<ListBox, K::Text, &ListBox::text>("Text"));
      return props;
    }
    case ControlType::ComboBox: {
      auto props = listProps();
      props.push_back(prop<ComboBox, K::Text, &ComboBox::text, &ComboBox::setText>("Text"));
      props.push_back(prop<ComboBox, K::Int, &ComboBox::selStart, &ComboBox::setSelStart>("SelStart"));
      props.push_back(prop<ComboBox, K::Int, &ComboBox::selLength, &ComboBox::setSelLength>("SelLength"));
      // Unlike TextBox, SelText here has no setter.
      props.push_back(prop<ComboBox, K::Text, &ComboBox::selText>("SelText"));
      props.push_back(prop<ComboBox, K::Int, &ComboBox::maxLength, &ComboBox::setMaxLength>("MaxLength"));
      props.push_back(prop<ComboBox, K::Bool, &ComboBox::locked, &ComboBox::setLocked>("Locked"));
      return props;
    }
    case ControlType::UpDown:
      return {prop<UpDown, K::Int, &UpDown::value, &UpDown::setValue>("Value"),
              prop<UpDown, K::Int, &UpDown::min, &UpDown::setMin>("Min"),
              prop<UpDown, K::Int, &UpDown::max, &UpDown::setMax>("Max"),
              prop<UpDown, K::Int, &UpDown::increment, &UpDown::setIncrement>("Increment"),
              prop<UpDown, K::Bool, &UpDown::wrap, &UpDown::setWrap>("Wrap"),
              prop<UpDown, K::Int, &UpDown::orientation, &UpDown::setOrientation>("Orientation")};
    case ControlType::TabControl:
      // Value is a second name for Tab.
      return {prop<TabControl, K::Int, &TabControl::tab, &TabControl::setTab>("Tab"),
              prop<TabControl, K::Int, &TabControl::tab, &TabControl::setTab>("Value"),
              prop<TabControl, K::Int, &TabControl::tabs, &TabControl::setTabs>("Tabs"),
              prop1<TabControl, K::Text, &TabControl::tabCaption, &TabControl::setTabCaption>("TabCaption"),
              prop1<TabControl, K::Bool, &TabControl::tabVisible, &TabControl::setTabVisible>("TabVisible"),
              prop1<TabControl, K::Bool, &TabControl::tabEnabled, &TabControl::setTabEnabled>("TabEnabled")};
    case ControlType::Grid: {
      using G = Grid;
      // CellBackColor, CellForeColor and CellAlignment each appear twice. With no index they
      // address the current cell, and with two they address any cell; findProp tells the two apart
      // by the argument count. Cell is another name for TextMatrix, and CellColor for the
      // two-index CellBackColor.
      return {prop<G, K::Int, &G::rows, &G::setRows>("Rows"),
              prop<G, K::Int, &G::cols, &G::setCols>("Cols"),
              prop<G, K::Int, &G::fixedRows, &G::setFixedRows>("FixedRows"),
              prop<G, K::Int, &G::fixedCols, &G::setFixedCols>("FixedCols"),
              prop<G, K::Int, &G::row, &G::setRow>("Row"),
              prop<G, K::Int, &G::col, &G::setCol>("Col"),
              prop<G, K::Text, &G::text, &G::setText>("Text"),
              prop<G, K::Color, &G::cellBackColor, &G::setCellBackColor>("CellBackColor"),
              prop<G, K::Color, &G::cellForeColor, &G::setCellForeColor>("CellForeColor"),
              prop<G, K::Int, &G::cellAlignment, &G::setCellAlignment>("CellAlignment"),
              prop2<G, K::Text, &G::textMatrix, &G::setTextMatrix>("TextMatrix"),
              prop2<G, K::Text, &G::textMatrix, &G::setTextMatrix>("Cell"),
              prop2<G, K::Color, &G::cellBackColorAt, &G::setCellBackColorAt>("CellColor"),
              prop2<G, K::Color, &G::cellBackColorAt, &G::setCellBackColorAt>("CellBackColor"),
              prop2<G, K::Color, &G::cellForeColorAt, &G::setCellForeColorAt>("CellForeColor"),
              prop2<G, K::Int, &G::cellAlignmentAt, &G::setCellAlignmentAt>("CellAlignment"),
              prop1<G, K::Int, &G::colWidth, &G::setColWidth>("ColWidth"),
              prop1<G, K::Int, &G::rowHeight, &G::setRowHeight>("RowHeight"),
              prop1<G, K::Int, &G::colAlignment, &G::setColAlignment>("ColAlignment"),
              prop<G, K::Bool, &G::redraw, &G::setRedraw>("Redraw"),
              prop<G, K::Int, &G::mouseRow>("MouseRow"),
              prop<G, K::Int, &G::mouseCol>("MouseCol"),
              prop<G, K::Int, &G::topRow, &G::setTopRow>("TopRow"),
              prop<G, K::Int, &G::leftCol, &G::setLeftCol>("LeftCol"),
              prop<G, K::Color, &G::backColorFixed, &G::setBackColorFixed>("BackColorFixed"),
              prop<G, K::Color, &G::foreColorFixed, &G::setForeColorFixed>("ForeColorFixed"),
              prop<G, K::Color, &G::backColorBkg, &G::setBackColorBkg>("BackColorBkg"),
              prop<G, K::Int, &G::scrollBars, &G::setScrollBars>("ScrollBars"),
              prop<G, K::Int, &G::highLight, &G::setHighLight>("HighLight"),
              prop<G, K::Int, &G::focusRect, &G::setFocusRect>("FocusRect")};
    }
    case ControlType::Menu:
      return {prop<Menu, K::Bool, &Menu::checked, &Menu::setChecked>("Checked")};
    case ControlType::FileDialog: {
      using F = FileDialog;
      return {prop<F, K::Text, &F::filter, &F::setFilter>("Filter"),
              prop<F, K::Int, &F::filterIndex, &F::setFilterIndex>("FilterIndex"),
              prop<F, K::Text, &F::fileName, &F::setFileName>("FileName"),
              prop<F, K::Text, &F::dialogTitle, &F::setDialogTitle>("DialogTitle"),
              prop<F, K::Text, &F::initDir, &F::setInitDir>("InitDir"),
              prop<F, K::Text, &F::defaultExt, &F::setDefaultExt>("DefaultExt"),
              prop<F, K::Int, &F::flags, &F::setFlags>("Flags"),
              prop<F, K::Bool, &F::cancelError, &F::setCancelError>("CancelError")};
    }
    // Frames and picture boxes have only the common properties.
    case ControlType::Frame:
    case ControlType::PictureBox:
      return {};
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

const PropDef* findProp(ControlType type, std::string_view name, std::size_t args) {
  // One table per ControlType value from 0 through FileDialog, built on first call, so a type's
  // table sits at its enum value.
  static const auto tables = [] {
    std::vector<std::vector<PropDef>> t;
    for (int i = 0; i <= static_cast<int>(ControlType::FileDialog); ++i) t.push_back(typeProps(static_cast<ControlType>(i)));
    return t;
  }();
  // The type's table is searched before the common one, so a type entry would hide a common one
  // with the same name and argument count. Names compare through equalsNoCase, and the argument
  // count must match exactly.
  for (const auto* table : {&tables[static_cast<int>(type)], &commonProps()})
    for (const PropDef& d : *table)
      if (d.args == static_cast<int>(args) && equalsNoCase(d.name, name)) return &d;
  return nullptr;
}

}  // namespace

std::optional<std::string> Control::property(std::string_view name, const std::vector<int>& args) const {
  const PropDef* d = findProp(type_, name, args.size());
  // Returns nullopt when the name is unknown for this type or takes a different number of indices.
  if (!d) return std::nullopt;
  return d->get(*this, args.data());
}

bool Control::setProperty(std::string_view name, const std::vector<int>& args, const PropValue& value) {
  const PropDef* d = findProp(type_, name, args.size());
  // True only says the value converted and the setter ran. The setter may still ignore it, as
  // setListIndex does for an index outside the list.
  if (!d || !d->set) return false;
  return d->set(*this, args.data(), value);
}

// --- the form's properties -------------------------------------------------------------------------------

struct FormProps {
  // Form properties take a Form and no indices, so they keep a table apart from the control tables
  // and reach Form's own fields.
  struct Def {
    std::string_view name;
    std::string (*get)(Form&);
    bool (*set)(Form&, const PropValue&);  // nullptr: read-only
  };

  // Settings that only a design gives (border, buttons, start position) are stored directly.
  template <class V>
  static bool store(Form& f, V& field, const std::optional<V>& v) {
    // An empty optional means the value did not convert. Style is notified only when the stored
    // value differs, yet an equal value still answers true.
    if (!v) return false;
    if (field != *v) {
      field = *v;
      f.notify(Prop::Style);
    }
    return true;
  }
  static std::optional<int> toInt(const PropValue& v) {
    auto i = v.toInt();
    // Narrowed to int, as the form's integer fields and setters take it.
    return i ? std::optional<int>(static_cast<int>(*i)) : std::nullopt;
  }

  static const std::vector<Def>& table() {
    static const std::vector<Def> defs = {
        {"Name", [](Form& f) { return f.name(); }, nullptr},
        {"Caption", [](Form& f) { return f.caption(); },
         [](Form& f, const PropValue& v) {
           // Any value converts to text, so this always succeeds.
           f.setCaption(v.toText());
           return true;
         }},
        {"Visible", [](Form& f) { return boolText(f.visible()); },
         [](Form& f, const PropValue& v) {
           auto b = v.toBool();
           if (b) f.setVisible(*b);
           return b.has_value();
         }},
        {"Enabled", [](Form& f) { return boolText(f.enabled()); },
         [](Form& f, const PropValue& v) {
           auto b = v.toBool();
           if (b) f.setEnabled(*b);
           return b.has_value();
         }},
        {"WindowState", [](Form& f) { return std::to_string(static_cast<int>(f.windowState())); },
         [](Form& f, const PropValue& v) {
           auto i = toInt(v);
           // Only 0, 1 and 2 are taken; any other value answers false.
           if (!i || *i < 0 || *i > 2) return false;
           f.setWindowState(static_cast<WindowState>(*i));
           return true;
         }},
        {"Left", [](Form& f) { return std::to_string(onScreen(f, &WindowRect::left)); },
         [](Form& f, const PropValue& v) {
           auto i = toInt(v);
           // Moves from the model's Top. Reads of a shown form report the window's rectangle, so a
           // read after a write can differ from the model.
           if (i) f.move(*i, f.top());
           return i.has_value();
         }},
        {"Top", [](Form& f) { return std::to_string(onScreen(f, &WindowRect::top)); },
         [](Form& f, const PropValue& v) {
           auto i = toInt(v);
           if (i) f.move(f.left(), *i);
           return i.has_value();
         }},
        {"Width", [](Form& f) { return std::to_string(onScreen(f, &WindowRect::width)); },
         [](Form& f, const PropValue& v) {
           auto i = toInt(v);
           // Width and Height keep the model's Left and Top.
           if (i) f.move(f.left(), f.top(), *i);
           return i.has_value();
         }},
        {"Height", [](Form& f) { return std::to_string(onScreen(f, &WindowRect::height)); },
         [](Form& f, const PropValue& v) {
           auto i = toInt(v);
           if (i) f.move(f.left(), f.top(), -1, *i);
           return i.has_value();
         }},
        {"BackColor", [](Form& f) { return colorText(f.backColor()); },
         [](Form& f, const PropValue& v) {
           auto i = v.toInt();
           if (i) f.setBackColor(static_cast<Color>(*i));
           return i.has_value();
         }},
        {"ForeColor", [](Form& f) { return colorText(f.foreColor_); },
         [](Form& f, const PropValue& v) {
           auto i = v.toInt();
           std::optional<Color> c = i ? std::optional<Color>(static_cast<Color>(*i)) : std::nullopt;
           // The colour goes straight into the field with a Style notification, not through a
           // setter.
           return store(f, f.foreColor_, c);
         }},
        {"FontName", [](Form& f) { return f.font().name; },
         [](Form& f, const PropValue& v) { return store(f, f.font_.name, std::optional<std::string>(v.toText())); }},
        {"FontSize", [](Form& f) { return formatDouble(f.font().size); },
         [](Form& f, const PropValue& v) { return store(f, f.font_.size, v.toDouble()); }},
        {"BorderStyle", [](Form& f) { return std::to_string(f.borderStyle()); },
         [](Form& f, const PropValue& v) { return store(f, f.borderStyle_, toInt(v)); }},
        {"StartUpPosition", [](Form& f) { return std::to_string(f.startUpPosition()); },
         [](Form& f, const PropValue& v) { return store(f, f.startUpPosition_, toInt(v)); }},
        {"ControlBox", [](Form& f) { return boolText(f.controlBox()); },
         [](Form& f, const PropValue& v) { return store(f, f.controlBox_, v.toBool()); }},
        {"MinButton", [](Form& f) { return boolText(f.minButton()); },
         [](Form& f, const PropValue& v) { return store(f, f.minButton_, v.toBool()); }},
        {"MaxButton", [](Form& f) { return boolText(f.maxButton()); },
         [](Form& f, const PropValue& v) { return store(f, f.maxButton_, v.toBool()); }},
        {"ShowInTaskbar", [](Form& f) { return boolText(f.showInTaskbar()); },
         [](Form& f, const PropValue& v) { return store(f, f.showInTaskbar_, v.toBool()); }},
        {"Topmost", [](Form& f) { return boolText(f.topmost()); },
         [](Form& f, const PropValue& v) {
           // Topmost and CloseBox go through Form's setters, unlike the design-only settings
           // stored above.
           auto b = v.toBool();
           if (b) f.setTopmost(*b);
           return b.has_value();
         }},
        {"CloseBox", [](Form& f) { return boolText(f.closeBoxEnabled()); },
         [](Form& f, const PropValue& v) {
           auto b = v.toBool();
           if (b) f.setCloseBoxEnabled(*b);
           return b.has_value();
         }},
        {"Tag", [](Form& f) { return f.tag(); },
         [](Form& f, const PropValue& v) {
           f.setTag(v.toText());
           return true;
         }},
    };
    return defs;
  }

  // A linear search through equalsNoCase, where the first entry with the name wins.
  static const Def* find(std::string_view name) {
    for (const Def& d : table())
      if (equalsNoCase(d.name, name)) return &d;
    return nullptr;
  }
};

std::optional<std::string> Form::property(std::string_view name) {
  const FormProps::Def* d = FormProps::find(name);
  if (!d) return std::nullopt;
  return d->get(*this);
}

bool Form::setProperty(std::string_view name, const PropValue& value) {
  const FormProps::Def* d = FormProps::find(name);
  // False for an unknown name, for the read-only Name, or for a value that does not convert.
  return d && d->set && d->set(*this, value);
}

}  // namespace kz::forms
