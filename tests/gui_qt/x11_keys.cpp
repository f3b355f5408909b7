#include "x11_keys.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>

#include <memory>

namespace kz::gui::test {
namespace {

// The platform's own theme in all it tells (the offscreen one tells its style, fonts and
// palette), the keyboard scheme aside.
class X11KeysTheme : public QPlatformTheme {
 public:
  explicit X11KeysTheme(QPlatformTheme* base) : base_(base) {}
  QVariant themeHint(ThemeHint hint) const override {
    if (hint == KeyboardScheme) return static_cast<int>(X11KeyboardScheme);
    return base_ ? base_->themeHint(hint) : QPlatformTheme::themeHint(hint);
  }
  const QPalette* palette(Palette type) const override {
    return base_ ? base_->palette(type) : QPlatformTheme::palette(type);
  }
  const QFont* font(Font type) const override { return base_ ? base_->font(type) : QPlatformTheme::font(type); }

 private:
  std::unique_ptr<QPlatformTheme> base_;
};

}  // namespace

void useX11KeyBindings() {
  // The application deletes its theme as it ends; this one deletes the platform's.
  QGuiApplicationPrivate::platform_theme = new X11KeysTheme(QGuiApplicationPrivate::platform_theme);
}

}  // namespace kz::gui::test
