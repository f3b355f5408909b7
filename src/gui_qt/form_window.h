// The top-level window of one loaded form: caption, size from twips, border and buttons,
// position at the first showing, topmost, greyed close box, menu bar, and a surface on which
// every control's widget is placed. Close box, moves, resizes, minimising and the pointer on
// the form's own surface become model events through the automation surface.
#pragma once
#include <QPoint>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "gui_qt/convert.h"

class QMenu;
class QMenuBar;
class QAction;

namespace kz::gui {

class QtFrontEnd;
class ControlView;

class FormWindow : public QWidget {
 public:
  FormWindow(QtFrontEnd& frontEnd, forms::Form& form);
  ~FormWindow() override;

  // Creates the widgets of every control and applies the form's properties.
  void build();
  forms::Form* form() const { return form_; }  // nullptr once the form unloaded
  QtFrontEnd& frontEnd() const { return frontEnd_; }
  const Scale& scale() const { return scale_; }
  QWidget* surface() const { return surface_; }
  ControlView* view(const forms::Control* control) const;
  const std::vector<ControlView*>& views() const { return views_; }
  // True while the window is being set from the model: window events are then no user input.
  bool applying() const { return applying_; }

  // Model -> window.
  void formChanged(forms::Prop prop);
  void controlChanged(forms::Control& control, forms::Prop prop);
  void bringToFront();
  void startDrag();
  // The form is going away: forget it and every control; the window hides.
  void detach();
  // The same, the window left as it is (hidden when deleted).
  void release();

  // Where the window stands and its outer size, in twips, measured as the model measures a
  // form (the frame the designs allow for added to what is drawn).
  forms::WindowRect onScreen() const;

  // Input reaches the form only while it is enabled; a disabled form is how the windows
  // imitate modality, so its controls keep their look while it takes no input.
  bool acceptsInput() const;
  // It can take keys: shown, its form still loaded.
  bool up() const { return isVisible() && form_; }
  // Whether the window stays on top of the others (the form's Topmost).
  bool staysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // Alt+key on this window: the control with that access key, else the menu bar's menu.
  void accessKey(const QString& key);
  // Tab, Shift+Tab, Ctrl+Tab on this window (`shift`: the model's modifier bits): the model
  // moves the focus or the page, and the window follows its focus.
  void tabKey(int shift);
  // Runs model work for a key: a focus the model moves meanwhile is the keyboard's, so the
  // window shows where the focus went as after Qt's own Tab. (The reason Qt is given stays
  // "other": a line edit focused by Tab would select its text by itself, and the selection is
  // the model's.)
  void byKeyboard(const std::function<void()>& fn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ControlView* ensureView(forms::Control* control);
  void applyFlags();
  void applyGeometry();
  void applyVisible();
  void applyWindowState();
  void applyBackColor();
  void placeFirstTime();
  void restack(const forms::Control* container);
  void reorderTabs();
  void rebuildMenus();
  void focusActiveControl();
  void queuePositionReport();
  void reportPosition();
  QSize controlsExtent() const;
  int frameWidth() const;
  int frameHeight() const;
  int menuHeight() const;
  bool sizable() const;
  forms::automation::Pointer surfacePointer(const QMouseEvent* event) const;

  QtFrontEnd& frontEnd_;
  forms::Form* form_;
  Scale scale_;
  QWidget* surface_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::unordered_map<const forms::Control*, ControlView*> byControl_;
  std::vector<ControlView*> views_;
  std::unordered_map<QAction*, forms::Menu*> menuActions_;
  QSize appliedSize_;              // the size the model last gave the window
  bool applying_ = false;
  bool keyboardFocus_ = false;  // a focus the model moves now is the keyboard's
  bool placed_ = false;            // positioned at its first showing
  bool positionReport_ = false;    // a position report is queued
  bool surfacePressed_ = false;    // the left button went down on the surface
  bool dragging_ = false;          // moving the window by its surface without the window manager
  QPoint dragOffset_;
};

// Fills a Qt menu with the visible items of a menu (submenus for items with items of their
// own) and records which item each action stands for.
void fillMenu(QMenu& menu, const forms::Menu& source, std::unordered_map<QAction*, forms::Menu*>& actions);

}  // namespace kz::gui
