// The view of one control: its Qt widget, kept equal to the model by apply(), and the routing
// of the widget's mouse and keyboard input into the automation surface, so the model sees
// exactly what a scripted user would produce.
#pragma once
#include <QObject>
#include <QPointF>
#include <functional>

#include "forms/automation.h"
#include "forms/control.h"

class QWidget;
class QMouseEvent;
class QKeyEvent;

namespace kz::gui {

class FormWindow;
struct Scale;

class ControlView : public QObject {
 public:
  ControlView(FormWindow& window, forms::Control& control);
  ~ControlView() override;

  forms::Control* control() const { return control_; }  // nullptr once the form unloaded
  QWidget* widget() const { return widget_; }
  // Where the controls this one contains are placed (frames, picture boxes, tab controls).
  virtual QWidget* area() const { return widget_; }
  // Labels and shapes are drawn on their container's surface, under its windowed controls.
  bool graphical() const;

  // Applies every property (after creation), or one property group.
  void applyAll();
  void apply(forms::Prop prop);
  // Sets the widget's visibility from the model (itself, and its tab page being shown).
  void applyVisible();

  // List items and grid cells changed (reported lazily): mirror them when possible.
  void contentChanged();
  // Mirrors pending content; false when it has to wait (hidden, or redraw switched off).
  bool syncPending();
  bool contentWaiting() const { return pending_; }

  // The form is going away: forget the control (its widget lives until the window is deleted).
  virtual void detach();

 protected:
  // Makes `w` the control's widget (placed, coloured, its input routed).
  void setWidget(QWidget* w);
  // Routes the input of a part of the widget (a viewport, a tab bar, an edit field) too.
  void watch(QWidget* w);

  // Each type's own properties; the common ones (geometry, visibility, enabled, tooltip) are
  // handled here.
  virtual void applyOwn(forms::Prop prop) = 0;
  virtual void applyGeometry();
  // Content (list items, grid cells): false when it has to wait.
  virtual bool syncContent() { return true; }

  // Whether the widget's own handling of a mouse press/release must be kept from running
  // (the model decides what the press does); widgets that move a caret or show a press keep it.
  virtual bool consumesMouse(QWidget* from, QMouseEvent* event) const;
  // Adds the list row, grid cell or tab page under the pointer.
  virtual void locate(QWidget* from, QPointF pos, forms::automation::Pointer& p) const;
  // A double click's second press acts as a plain press (buttons and boxes click twice).
  virtual bool secondPressClicks() const { return false; }
  // Keyboard input; true when consumed. The default routes every key through pressKey/typeText.
  virtual bool keyPress(QKeyEvent* event);
  // Any other event of a watched widget; true when consumed.
  virtual bool otherEvent(QObject* watched, QEvent* event);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Runs model work for user input (see QtFrontEnd::deliver).
  void deliver(const std::function<void()>& fn);
  const Scale& scale() const;
  // The control's form name and id, for automation calls by name.
  void writeProperty(const char* name, int value);

  // While true the widget is being set from the model: its signals are no user input.
  class Updating {
   public:
    explicit Updating(ControlView& v) : v_(v), was_(v.updating_) { v_.updating_ = true; }
    ~Updating() { v_.updating_ = was_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

   private:
    ControlView& v_;
    bool was_;
  };

  FormWindow& window_;
  forms::Control* control_;
  QWidget* widget_ = nullptr;
  bool updating_ = false;
  bool passing_ = false;  // an event the view hands its widget itself goes by the model

 private:
  bool mouse(QWidget* from, QMouseEvent* event);
  bool pending_ = false;
};

// Creates the view of a control inside `parent` (nullptr for controls without a look: menus,
// file dialogs).
ControlView* makeView(FormWindow& window, forms::Control& control, QWidget* parent);

}  // namespace kz::gui
