// The base of every control: identity, the properties all controls share, events, and the
// hooks through which the front end learns of changes.
//
// A control object exists only while its form is loaded. Unloading the form detaches it
// (form() becomes nullptr) and destroys it once the running event handlers have returned, so
// a pointer taken inside a handler stays valid until that handler returns. A detached control
// ignores every write and fires no events; reads give its last values.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/types.h"

namespace kz::forms {

class Form;
struct HandlerSet;
struct InputAccess;

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- identity -------------------------------------------------------------------------
  ControlType type() const { return type_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // -1 outside a control array
  std::string id() const;               // "Check9(3)" or "Label1"
  Form* form() const { return form_; }  // nullptr once the form is unloaded
  bool live() const { return form_ != nullptr; }
  // The frame, picture box, tab control or parent menu holding the control; nullptr for the form.
  Control* container() const { return container_; }
  int containerPage() const { return page_; }  // the tab control's page, -1 otherwise

  // --- properties shared by all controls ---------------------------------------------------
  // Caption of labels, buttons, check boxes, option buttons, frames and menus ("&" marks the
  // access key, "&&" is a literal "&").
  const std::string& caption() const { return caption_; }
  void setCaption(std::string_view caption);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setLeft(int v) { move(v, top_, width_, height_); }
  void setTop(int v) { move(left_, v, width_, height_); }
  void setWidth(int v) { move(left_, top_, v, height_); }
  void setHeight(int v) { move(left_, top_, width_, v); }
  void move(int left, int top, int width, int height);
  Color backColor() const { return backColor_; }
  void setBackColor(Color c);
  Color foreColor() const { return foreColor_; }
  void setForeColor(Color c);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  void setFontName(std::string_view name);
  void setFontSize(double size);
  void setFontBold(bool bold);
  int alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void setAlignment(int a);
  const std::string& toolTipText() const { return toolTip_; }
  void setToolTipText(std::string_view text);
  int tabIndex() const { return tabIndex_; }
  void setTabIndex(int i);
  bool tabStop() const { return tabStop_; }
  void setTabStop(bool b);
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view tag);
  // Look settings whose meaning depends on the type: Style (1 = graphical button, combo
  // style 0/2, ...), BorderStyle (0 none, 1 fixed single), BackStyle (0 transparent, 1 opaque),
  // Appearance (0 flat, 1 3D).
  int style() const { return style_; }
  void setStyle(int s);
  int borderStyle() const { return borderStyle_; }
  void setBorderStyle(int s);
  int backStyle() const { return backStyle_; }
  void setBackStyle(int s);
  int appearance() const { return appearance_; }
  void setAppearance(int a);
  // Takes no mouse input: a press, move or release over it goes to whatever lies beneath, as
  // for lines drawn over another control that follow the pointer. The pointer actions of the
  // automation surface refuse it and the controls it contains.
  bool mouseTransparent() const { return mouseTransparent_; }
  void setMouseTransparent(bool b);

  // Stacking among siblings: higher is in front. zOrder(0) brings to the front, zOrder(1)
  // sends to the back.
  int zPosition() const { return z_; }
  void zOrder(int position = 0);
  // Gives the keyboard focus (ignored when the control or a container is hidden or disabled).
  void setFocus();

  // Visible itself, in every container, and on the page shown when it sits in a tab control.
  bool shown() const;
  // Whether a user could reach it now: live, shown, enabled with all its containers, on a
  // loaded, visible and enabled form. Automation actions on other controls do nothing.
  bool interactive() const;
  // Whether a shown windowed control in front of it hides all of it that its containers let
  // show: a sibling stacked above it, or a sibling stacked above one of its containers (a
  // picture box laid over an option pair, a frame laid over a panel). Labels and shapes are
  // drawn under windowed controls and cover nothing. A covered control takes no keyboard input:
  // no Tab stop, no arrow key in its option group, no access key, no key at all; a focus on it
  // when a cover comes moves off it (Form::leaveCoveredFocus, focusAfterCover).
  bool covered() const;
  // The access key of the caption ('&' followed by the key), upper-cased ASCII; 0 when none.
  char32_t accessKey() const;

  // --- lazily mirrored content (list items, grid cells) --------------------------------------
  // Content changes bump the revision; the front end gets one Items/Cells notification and no
  // more until it calls contentSynced() after mirroring. A list nobody shows costs nothing.
  std::uint64_t contentRevision() const { return revision_; }
  void contentSynced() { contentPending_ = false; }

  // --- properties by name (design tables and the automation surface) ------------------------
  // Names are case-insensitive ("Caption", "listcount", "List" with one argument, "Cell" with
  // two). Reading gives the text form (colours "&HC0FFFF", booleans "True"/"False").
  std::optional<std::string> property(std::string_view name, const std::vector<int>& args = {}) const;
  // Writes as the program's own code would (events fire). Returns false for an unknown or
  // read-only property or a value of the wrong kind.
  bool setProperty(std::string_view name, const std::vector<int>& args, const PropValue& value);
  bool setProperty(std::string_view name, const PropValue& value) { return setProperty(name, {}, value); }

 protected:
  explicit Control(ControlType type);

  // Tells the front end about a property change (nothing before the form is announced).
  void notify(Prop prop);
  // Marks list or grid content as changed (lazy notification, see contentRevision()).
  void contentChanged(Prop prop);
  // Runs the bound handler of an event; EventArgs::index is filled in.
  void fire(Event event, EventArgs& args);
  void fire(Event event);
  // Compare-and-store for setters: false when detached or unchanged.
  template <class V, class W>
  bool change(V& field, W&& value) {
    if (!live() || field == value) return false;
    field = std::forward<W>(value);
    return true;
  }
  // Each type's own defaults, set by the constructors of the control classes.
  void initLook(Color back, Color fore, int backStyle = 1) {
    backColor_ = back, foreColor_ = fore, backStyle_ = backStyle;
  }
  void initBorder(int borderStyle) { borderStyle_ = borderStyle; }
  // Enabled with every container (and tab page).
  bool enabledChain() const;
  // The caption, the font or the size changed (a label that sizes itself measures again).
  virtual void textLayoutChanged() {}

 private:
  friend class Form;
  friend struct InputAccess;
  ControlType type_;
  std::string name_;
  int index_ = -1;
  Form* form_ = nullptr;
  const HandlerSet* handlers_ = nullptr;
  Control* container_ = nullptr;
  int page_ = -1;

  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  Color backColor_ = colors::kButtonFace;
  Color foreColor_ = colors::kButtonText;
  Font font_;
  int alignment_ = 0;
  std::string toolTip_;
  int tabIndex_ = 0;
  bool tabStop_ = true;
  std::string tag_;
  int style_ = 0;
  int borderStyle_ = 0;
  int backStyle_ = 1;
  int appearance_ = 1;
  bool mouseTransparent_ = false;
  int z_ = 0;

  std::uint64_t revision_ = 0;
  bool contentPending_ = false;
};

// The access key of a caption: the character after a single "&", upper-cased ASCII; 0 when none.
char32_t accessKeyOf(std::string_view caption);
// A caption as it is shown: "&x" shows x, "&&" shows "&", a lone "&" at the end nothing.
std::string captionText(std::string_view caption);

}  // namespace kz::forms
