// e2e.h -- a user at the keyboard and mouse for the end-to-end tests: key and mouse events enter
// through Qt's window-system layer (as the display server's would) into the window on screen;
// the menu bar, menus, dialogs and their controls are found as a user finds them; waits are
// bounded polls of the event loop, never fixed sleeps.
#pragma once

#include <gtest/gtest.h>

#define QTEST_QPA_MOUSE_HANDLING
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_internal.h"

namespace e2e {

constexpr int WAIT_MS = 10000;  // the longest a window may take to appear or go

// Runs the event loop until done() holds or ms have passed; whether it holds.
inline bool WaitFor(const std::function<bool()>& done, int ms = WAIT_MS) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

inline QWidget* Widget(PLAT_WINDOW w) { return static_cast<QWidget*>(qt_Widget(w)); }
inline QWidget* Client(PLAT_WINDOW w) { return static_cast<QWidget*>(qt_ClientWidget(w)); }
inline QWidget* Control(PLAT_WINDOW w, int id) { return static_cast<QWidget*>(qt_Control(w, id)); }
// The control id of the dialog (or window) on screen as widget w.
inline QWidget* Control(QWidget* w, int id) { return Control(qt_WindowOf(w), id); }
inline QMenuBar* MenuBar() {
  QWidget* main = Widget(plat_MainWindow());
  return main ? main->findChild<QMenuBar*>() : nullptr;
}

// ---- mouse ----

// Scrolls w into view when it lies in a scrolled part (a dialog larger than the screen), as a
// user scrolls to a control before clicking it.
inline void ScrollTo(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      area->ensureWidgetVisible(w, 0, 0);
      QApplication::processEvents();
      return;
    }
}
// A press and release of button at at (the widget's centre when at is null), through the window.
inline void Click(QWidget* w, QPoint at = {}, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = {}) {
  ScrollTo(w);
  QTest::mouseClick(w, button, mods, at.isNull() ? w->rect().center() : at);
}
inline void Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = {}) {
  QTest::mousePress(w, button, mods, at);
}
inline void Release(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = {}) {
  QTest::mouseRelease(w, button, mods, at);
}
// A drag with button held (or a plain move with none), in steps so that the moves are seen.
inline void Drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
  QTest::mousePress(w, Qt::LeftButton, mods, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(w, from + (to - from) * i / 4);
  QTest::mouseRelease(w, Qt::LeftButton, mods, to);
}
inline void DoubleClick(QWidget* w, QPoint at = {}) {
  ScrollTo(w);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// ---- keyboard ----

// The window the keys go to: the open pop-up's, else the one with the focus, where the display
// server sends them. Offscreen there is no window manager to give the focus back when a dialog
// or menu closes, so the window a user would see on top is activated as a click on it would.
// Null, with a failure recorded, when no window of the editor has the keyboard within WAIT_MS:
// what a user typed would land elsewhere.
inline QWindow* KeyWindow() {
  auto has_keyboard = [] {
    return QApplication::activePopupWidget() || QGuiApplication::focusWindow();
  };
  if (!has_keyboard() && QGuiApplication::platformName() == "offscreen") {
    QWidget* top = QApplication::activeModalWidget();
    if (!top) top = Widget(plat_MainWindow());
    if (top && top->windowHandle()) top->windowHandle()->requestActivate();
  }
  if (!WaitFor(has_keyboard)) {
    ADD_FAILURE() << "no window of the editor has the keyboard";
    return nullptr;
  }
  if (QWidget* p = QApplication::activePopupWidget()) return p->windowHandle();
  return QGuiApplication::focusWindow();
}
// Waits until the main window has the keyboard again when no dialog or pop-up is open; false
// when it did not come within WAIT_MS (what a user types would land elsewhere). Under a window
// manager the focus comes back a moment after a dialog closes, and the menu bar's Alt+letter
// only works in the window that has it; a user waits for that before typing. The keyboard is
// the focus window's, the one the display server's key events go to. QWidget::isActiveWindow
// is not asked: when the focus comes back while a file dialog's completion list is still up
// (the dialog closed on Return with it open), Qt leaves the application's active window unset
// although the main window has the focus and takes the keys.
[[nodiscard]] inline bool WaitMainActive() {
  QWidget* main = Widget(plat_MainWindow());
  if (!main || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return true;
  KeyWindow();
  return WaitFor([main] { return QGuiApplication::focusWindow() == main->windowHandle(); });
}

// A press and release of key with mods held, to the window that has the keyboard.
inline void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
  if (QWindow* w = KeyWindow()) QTest::keyClick(w, key, mods);
}
inline void Key(char c, Qt::KeyboardModifiers mods = {}) {
  if (QWindow* w = KeyWindow()) QTest::keyClick(w, c, mods);
}
// Types text key by key into the focused control.
inline void Type(const std::string& text) {
  for (char c : text) Key(c);
}

// ---- windows on screen ----

// The modal dialog or message box on top, or null.
inline QWidget* Modal() {
  QWidget* m = QApplication::activeModalWidget();
  return m && m->isVisible() ? m : nullptr;
}
// Waits for a modal window other than not_this to be on screen; it, or null after WAIT_MS.
inline QWidget* WaitModal(QWidget* not_this = nullptr) {
  QWidget* found = nullptr;
  WaitFor([&] {
    found = Modal();
    return found && found != not_this;
  });
  return found != not_this ? found : nullptr;
}

// Waits for every modal window to be gone; a failure is recorded when one stays WAIT_MS.
inline void WaitModalsGone() {
  if (!WaitFor([] { return !Modal(); }))
    ADD_FAILURE() << "the window " << (Modal() ? Modal()->windowTitle().toStdString() : "")
                  << " stayed open";
}

// The visible top-level window titled title, or null.
inline QWidget* FindWindow(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// When MD_E2E_SHOTS names a folder, saves a picture of window there as name.
inline void Shot(QWidget* window, const std::string& name) {
  if (const char* dir = std::getenv("MD_E2E_SHOTS"))
    window->grab().save(QString::fromStdString(std::string(dir) + "/" + name), "PNG");
}

// The control of window whose visible text (without the accelerator mark) is text.
template <class T>
T* Find(QWidget* window, const QString& text) {
  for (T* c : window->findChildren<T*>())
    if (c->isVisible() && c->text().remove('&') == text) return c;
  return nullptr;
}
// The button captioned text in window: clicked with the mouse; false when there is none.
inline bool ClickButton(QWidget* window, const QString& text) {
  QAbstractButton* b = Find<QAbstractButton>(window, text);
  if (!b) return false;
  Click(b);
  return true;
}
// Puts the keyboard into edit (a click into it), selects all it holds and types text.
inline void TypeInto(QWidget* edit, const std::string& text) {
  Click(edit);
  if (!WaitFor([&] { return edit->hasFocus(); }))
    ADD_FAILURE() << "the click did not give the edit the keyboard";
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(text);
}
// Closes window as a user would: its Cancel or Close button, else Escape; true once it is gone.
inline bool Dismiss(QWidget* window) {
  QPointer<QWidget> w(window);
  if (!ClickButton(window, "Cancel") && !ClickButton(window, "Close") &&
      !ClickButton(window, "No") && !ClickButton(window, "OK"))
    Key(Qt::Key_Escape);
  return WaitFor([&] { return !w || !w->isVisible(); });
}

// Runs play(window) once, inside the event loop, when find() gives a window other than the one
// it gave at the start (the command that opens a dialog or pop-up menu does not return until it
// is closed). Whatever play leaves open is closed (Dismiss, Escape for a menu) so that a failing
// test cannot hang. seen tells whether it ran.
class When {
 public:
  When(std::function<QWidget*()> find, std::function<void(QWidget*)> play)
      : find_(std::move(find)), play_(std::move(play)) {
    before_ = find_();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = find_();
      if (!w || w == before_ || seen_) return;
      seen_ = true;
      timer_.stop();
      QPointer<QWidget> alive(w);
      // A user waits for a new window to have the keyboard (the window manager gives it).
      if (!qobject_cast<QMenu*>(w) &&
          !WaitFor([&] { return !alive || QGuiApplication::focusWindow() == w->windowHandle(); }))
        ADD_FAILURE() << "the window " << w->windowTitle().toStdString()
                      << " did not get the keyboard";
      play_(w);
      if (alive && alive->isVisible()) {
        if (qobject_cast<QMenu*>(w))
          Key(Qt::Key_Escape);
        else
          Dismiss(w);
      }
    });
    timer_.start();
  }
  bool seen() const { return seen_; }
  // Waits until it ran (true) or ms passed (false).
  bool Wait(int ms = WAIT_MS) {
    return WaitFor([this] { return seen_; }, ms);
  }

 private:
  std::function<QWidget*()> find_;
  std::function<void(QWidget*)> play_;
  QWidget* before_ = nullptr;
  QTimer timer_;
  bool seen_ = false;
};

// The open pop-up menu, or null.
inline QWidget* PopupMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// play(dialog) for the next modal window.
struct OnModal : When {
  explicit OnModal(std::function<void(QWidget*)> play) : When(Modal, std::move(play)) {}
};

// ---- menus ----

// The bar entry whose drop-down holds command, and that item (null when none holds it).
struct MENU_PLACE {
  QAction* top = nullptr;
  QAction* item = nullptr;
};
inline QAction* FindCommand(QMenu* menu, int command) {
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* f = FindCommand(a->menu(), command)) return f;
    } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == command) {
      return a;
    }
  }
  return nullptr;
}
inline MENU_PLACE FindInBar(int command) {
  QMenuBar* bar = MenuBar();
  if (!bar) return {};
  for (QAction* top : bar->actions())
    if (top->menu())
      if (QAction* item = FindCommand(top->menu(), command)) return {top, item};
  return {};
}
// The accelerator letter of a text ("E&xit" gives 'x'), or 0.
inline char Mnemonic(const QString& text) {
  int at = text.indexOf('&');
  while (at >= 0 && at + 1 < text.size() && text[at + 1] == '&') at = text.indexOf('&', at + 2);
  return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower().toLatin1() : 0;
}

enum class Route { MOUSE, MNEMONIC, ARROWS };
inline const char* RouteName(Route r) {
  return r == Route::MOUSE ? "mouse" : r == Route::MNEMONIC ? "mnemonic" : "arrows";
}
inline void PrintTo(Route r, std::ostream* os) { *os << RouteName(r); }

// Waits for the drop-down of top to be on screen.
inline bool WaitDropDown(QAction* top) {
  return WaitFor([&] { return top->menu()->isVisible(); });
}

// Chooses item in the open menu by route: a click on it; its letter; Down until it is lit,
// then Return. False (with why) when the way is not there.
inline bool ChooseInMenu(QMenu* menu, QAction* item, Route route, std::string* why) {
  if (route == Route::MOUSE) {
    Click(menu, menu->actionGeometry(item).center());
    return true;
  }
  if (route == Route::MNEMONIC) {
    char letter = Mnemonic(item->text());
    if (!letter) return *why = "the item has no accelerator letter", false;
    Key(letter);
    return true;
  }
  for (int n = 0; menu->activeAction() != item && n <= menu->actions().size(); ++n)
    Key(Qt::Key_Down);
  if (menu->activeAction() != item) return *why = "Down did not reach the item", false;
  Key(Qt::Key_Return);
  return true;
}

// Chooses the bar's item for command by route as a user does: a click on the entry's title then
// on the item; Alt and the entry's letter, then the item's letter; Alt and the first entry's
// letter, then Right until the wanted entry is open, Down until the item is lit, then Return.
// The choice may open a dialog, in which case this returns after it is closed. False (with why)
// when the way through the menu is not there.
inline bool ChooseInBar(int command, Route route, std::string* why) {
  MENU_PLACE at = FindInBar(command);
  QMenuBar* bar = MenuBar();
  if (!at.item) return *why = "no item in the bar holds the command", false;
  if (route == Route::MOUSE) {
    Click(bar, bar->actionGeometry(at.top).center());
  } else {
    if (!WaitMainActive()) return *why = "the main window did not get the keyboard back", false;
    QAction* entry = route == Route::MNEMONIC ? at.top : bar->actions().value(0);
    char letter = entry ? Mnemonic(entry->text()) : 0;
    if (!letter) return *why = "the entry has no accelerator letter", false;
    Key(letter, Qt::AltModifier);
    if (!WaitDropDown(entry)) return *why = "Alt and the letter did not open the drop-down", false;
    for (int n = 0; bar->activeAction() != at.top && n < bar->actions().size(); ++n)
      Key(Qt::Key_Right);
  }
  if (!WaitDropDown(at.top)) return *why = "the drop-down did not open", false;
  return ChooseInMenu(at.top->menu(), at.item, route, why);
}

// Right-clicks at in on the map window and chooses command by route in the pop-up menu that
// comes, which must be the one titled menu_title. False (with why) when it does not come, is
// another or lacks the item.
inline bool ChooseInPopup(QWidget* map, QPoint at, const QString& menu_title, int command,
                          Route route, std::string* why) {
  bool chosen = false;
  When popup(PopupMenu, [&](QWidget* w) {
    // The menu came on the press; the user lets go of the button before choosing.
    Release(map, at, Qt::RightButton);
    QMenu* menu = static_cast<QMenu*>(w);
    QAction* item = FindCommand(menu, command);
    if (menu->title() != menu_title)
      *why = "the pop-up menu is " + menu->title().toStdString();
    else if (!item)
      *why = "the pop-up menu lacks the item";
    else
      chosen = ChooseInMenu(menu, item, route, why);
  });
  Press(map, at, Qt::RightButton);
  if (!popup.Wait()) return *why = "no pop-up menu came", false;
  return chosen;
}

}  // namespace e2e
