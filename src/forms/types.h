// Small value types of the forms runtime: colours, events and their arguments, property
// identifiers for change notifications, and the loosely typed value that design tables and
// the automation surface use to set properties by name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kz::forms {

// Colours are 0xBBGGRR, stored and read back exactly as written: windows keep state in them.
// Values with the high bit set are system colours (0x8000000F is the button face).
using Color = std::uint32_t;
namespace colors {
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kButtonFace = 0x8000000F;
inline constexpr Color kButtonText = 0x80000012;
inline constexpr Color kWindowBackground = 0x80000005;
inline constexpr Color kWindowText = 0x80000008;
}  // namespace colors

// Geometry is in twips; the front end draws 15 twips per pixel (96 dpi). Font sizes are in
// points, 20 twips each.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kTwipsPerPoint = 20;

// Title of every message box.
inline constexpr std::string_view kAppTitle = "Kazusora";

enum class ControlType {
  Label,
  CommandButton,
  CheckBox,
  OptionButton,
  Frame,
  PictureBox,
  Shape,
  ListBox,
  TextBox,
  ComboBox,
  UpDown,
  TabControl,
  Grid,
  Menu,
  FileDialog,
};
std::string_view typeName(ControlType type);

enum class Event : int {
  Click,
  DblClick,
  Change,
  MouseDown,
  MouseUp,
  MouseMove,
  KeyPress,
  KeyDown,
  KeyUp,
  GotFocus,
  LostFocus,
  // Form events
  Load,
  QueryUnload,
  Unload,
  Resize,
  Activate,
  Deactivate,
};
inline constexpr int kEventCount = static_cast<int>(Event::Deactivate) + 1;

// Why a form is being unloaded, as QueryUnload receives it.
enum class UnloadMode : int {
  UserClose = 0,      // the window's close box
  Code = 1,           // unload() from the program
  SessionEnding = 2,  // the desktop session is ending
  TaskManager = 3,
};

enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// Key codes for KeyDown/KeyUp (letters and digits are their upper-case ASCII codes).
namespace keys {
inline constexpr int kBack = 8, kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32;
inline constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46;
inline constexpr int kF1 = 112;  // F2 to F24 follow
}  // namespace keys

enum class WindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };

// Everything an event handler may receive. Only the fields of the event are meaningful.
struct EventArgs {
  int index = -1;                    // element of a control array, -1 for a single control
  int button = 0;                    // MouseDown/MouseUp/MouseMove: kLeftButton, ...
  int shift = 0;                     // mouse and key events: kShiftKey | kCtrlKey | kAltKey
  float x = 0, y = 0;                // mouse position in twips, relative to the control
  int keyAscii = 0;                  // KeyPress: change it to type another key, 0 swallows it
  int keyCode = 0;                   // KeyDown/KeyUp
  int cancel = 0;                    // QueryUnload/Unload: non-zero keeps the form loaded
  UnloadMode unloadMode = UnloadMode::Code;
  int previousTab = -1;              // tab control Click: the page shown before
  // MouseDown: the number the runtime gives this mouse press; Click: the press whose release
  // made it, 0 for a Click from the keyboard, an access key or code.
  std::uint64_t press = 0;
};

// What changed, as the front end is told. Content of lists and grids is reported lazily
// (Items, Cells): see Control::contentRevision().
enum class Prop {
  Caption,
  Enabled,
  Visible,
  Geometry,     // Left, Top, Width, Height
  BackColor,
  ForeColor,
  Font,
  Alignment,
  ToolTipText,
  TabIndex,
  Style,        // Style, BorderStyle, BackStyle, Appearance and other look settings
  ZOrder,
  MouseTransparent,
  Text,
  Value,
  Selection,    // SelStart, SelLength
  Editing,      // Locked, MaxLength, MultiLine, ScrollBars, ImeMode
  Items,        // list items changed (lazy)
  ListIndex,
  TopIndex,
  SpinRange,    // Min, Max, Increment, Wrap, Orientation
  Tabs,         // number of pages, their captions and visibility
  Tab,          // the page shown
  Cells,        // grid texts, colours, alignment, current cell, rows, cols, sizes (lazy)
  Redraw,
  TopRow,
  Checked,
  ShapeLook,    // Shape, FillColor, FillStyle, BorderColor, BorderWidth
  // form-only
  WindowState,
  Topmost,
  CloseBox,
  Focus,
};

// A window's place on screen and outer size, in twips.
struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The room a text needs, in twips.
struct TextSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextSize&) const = default;
};

// Font of a control or form.
struct Font {
  std::string name = "ＭＳ Ｐゴシック";
  double size = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

// A loosely typed property value: design tables and the automation surface set properties by
// name with it. Texts convert to numbers as "12", "-3", "&HC0FFFF", "0xC0FFFF", "True",
// "False"; booleans convert to 1 and 0.
// Names compared as the runtime compares property names and "True"/"False": ASCII letters folded.
bool equalsNoCase(std::string_view a, std::string_view b);

class PropValue {
 public:
  PropValue(bool v) : v_(v) {}
  PropValue(int v) : v_(static_cast<long long>(v)) {}
  PropValue(long v) : v_(static_cast<long long>(v)) {}
  PropValue(long long v) : v_(v) {}
  PropValue(unsigned v) : v_(static_cast<long long>(v)) {}
  PropValue(unsigned long v) : v_(static_cast<long long>(v)) {}
  PropValue(double v) : v_(v) {}
  PropValue(const char* v) : v_(std::string(v)) {}
  PropValue(std::string_view v) : v_(std::string(v)) {}
  PropValue(std::string v) : v_(std::move(v)) {}

  std::optional<long long> toInt() const;
  std::optional<double> toDouble() const;
  std::optional<bool> toBool() const;
  std::string toText() const;
  bool isText() const { return std::holds_alternative<std::string>(v_); }

 private:
  std::variant<long long, double, bool, std::string> v_;
};

// Text forms used when properties are read as text.
std::string colorText(Color c);  // "&HC0FFFF", as the windows' code writes colours
std::string boolText(bool b);    // "True" / "False"

}  // namespace kz::forms
