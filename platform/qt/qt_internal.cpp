// The Qt backend's hooks for the end-to-end tests (qt_internal.h), and the answers they script
// for the next message boxes, file dialogs, modal dialogs and pop-up menus. The rest of the backend
// asks here before showing one of those. Only the tests link this file (md_platform_qt_tests); its
// qtb_Take* functions stand in for the backend's defaults, which answer nothing.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <string>
#include <vector>

#include "platform/qt/qt_internal.h"
#include "platform/qt/qt_private.h"

namespace {

// Holds what the tests have queued and what the backend has reported, one instance for the whole
// process. The qt_Answer..., qt_Shoot... and qt_Script... calls append to a queue, and the
// matching qtb_Take... function removes its front entry, so answers are used in the order they
// were given. A test must therefore queue an answer before it causes the box, dialog or menu. The
// rest of the file plays the user, sending Qt events straight to widgets, and reads back what is
// shown.
struct QT_SCRIPT {
  std::vector<std::string> file_answers;  // scripted answers of the next file dialogs
  std::vector<int> box_answers;           // ... of the next message boxes
  std::vector<std::string> dialog_shots;  // pictures to take of the next modal dialogs
  std::vector<void (*)(PLAT_WINDOW, void*)> dialog_scripts;  // run in the next modal dialogs
  // Runs parallel to dialog_scripts: entry i is the user pointer of script i, so both lists must
  // grow and shrink together.
  std::vector<void*> dialog_script_users;
  std::vector<int> popup_answers;  // scripted answers of the next pop-up menus
  std::string last_popup;
  int box_count = 0;
  std::string last_box_text;
};

// Built on first use and kept until the program ends; the text pointers handed to tests point into
// it.
QT_SCRIPT& script_state() {
  static QT_SCRIPT s;
  return s;
}

}  // namespace

// ---- asked by the backend ----

bool qtb_TakeBoxAnswer(const char* text, int* answer) {
  // Counted and recorded before the queue is looked at, so boxes without a scripted answer are
  // included too. When the result is false, *answer is left untouched.
  ++script_state().box_count;
  script_state().last_box_text = text ? text : "";
  if (script_state().box_answers.empty()) return false;
  *answer = script_state().box_answers.front();
  script_state().box_answers.erase(script_state().box_answers.begin());
  return true;
}

// The result, not the path, tells whether an answer was queued: an empty path with true is a
// scripted answer.
bool qtb_TakeFileAnswer(std::string* path) {
  if (script_state().file_answers.empty()) return false;
  *path = script_state().file_answers.front();
  script_state().file_answers.erase(script_state().file_answers.begin());
  return true;
}

bool qtb_TakeDialogShot(std::string* png_path) {
  if (script_state().dialog_shots.empty()) return false;
  *png_path = script_state().dialog_shots.front();
  script_state().dialog_shots.erase(script_state().dialog_shots.begin());
  return true;
}

bool qtb_TakeDialogScript(void (**script)(PLAT_WINDOW, void*), void** user) {
  if (script_state().dialog_scripts.empty()) return false;
  *script = script_state().dialog_scripts.front();
  *user = script_state().dialog_script_users.front();
  // Both fronts go at once; otherwise the next script would get this one's user pointer.
  script_state().dialog_scripts.erase(script_state().dialog_scripts.begin());
  script_state().dialog_script_users.erase(script_state().dialog_script_users.begin());
  return true;
}

bool qtb_TakePopupAnswer(const std::string& menu_name, int* command) {
  // Noted even when no answer is queued, so a test can check which menu was asked for.
  script_state().last_popup = menu_name;
  if (script_state().popup_answers.empty()) return false;
  *command = script_state().popup_answers.front();
  script_state().popup_answers.erase(script_state().popup_answers.begin());
  return true;
}

// ---- for the end-to-end tests ----

void qt_ProcessEvents() {
  // Returns when no events are left or after about 50 ms, so a steady stream of new events cannot
  // hold a test here. Without an application object it does nothing.
  if (qtb_State().app) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void* qt_Widget(PLAT_WINDOW window) { return qtb_Alive(window) ? window->outer : nullptr; }
void* qt_ClientWidget(PLAT_WINDOW window) { return qtb_Alive(window) ? window->client : nullptr; }
// Searches the window list and skips entries no longer alive, so a closed window's widget gives
// null.
PLAT_WINDOW qt_WindowOf(void* widget) {
  for (const auto& w : qtb_State().windows)
    if (w->alive && w->outer == widget) return w.get();
  return nullptr;
}

void* qt_Control(PLAT_WINDOW window, int id) {
  if (!qtb_Alive(window)) return nullptr;
  auto it = window->controls.find(id);
  return it == window->controls.end() ? nullptr : it->second.widget;
}

// The top byte is masked off. A result of 0 can mean a black pixel as well as a point outside or a
// window without a surface.
uint32_t qt_SurfacePixel(PLAT_WINDOW window, int x, int y) {
  QImage& img = qtb_SurfaceOf(window);
  if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
  return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x] & 0xFFFFFFu;
}

void qt_AnswerNextFileDialog(const char* path) {
  script_state().file_answers.push_back(path ? path : "");
}
void qt_AnswerNextMessageBox(int answer) { script_state().box_answers.push_back(answer); }
int qt_MessageBoxCount() { return script_state().box_count; }
// The pointer refers to the stored string, so copy the text if it is needed after another box has
// been asked for.
const char* qt_LastMessageBoxText() { return script_state().last_box_text.c_str(); }

// Delivery is synchronous: the client widget has handled the event when this returns. A message
// without a case below goes out as a move with no button.
void qt_SendMouse(PLAT_WINDOW window, int msg, int x, int y, int mods) {
  if (!qtb_Alive(window) || !window->client) return;
  Qt::KeyboardModifiers m;
  if (mods & PLAT_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (mods & PLAT_MOD_CTRL) m |= Qt::ControlModifier;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  switch (msg) {
    case PLAT_MSG_LBUTTONDOWN:
      type = QEvent::MouseButtonPress;
      button = Qt::LeftButton;
      break;
    case PLAT_MSG_LBUTTONUP:
      type = QEvent::MouseButtonRelease;
      button = Qt::LeftButton;
      break;
    case PLAT_MSG_RBUTTONDOWN:
      type = QEvent::MouseButtonPress;
      button = Qt::RightButton;
      break;
    case PLAT_MSG_RBUTTONUP:
      type = QEvent::MouseButtonRelease;
      button = Qt::RightButton;
      break;
    case PLAT_MSG_MBUTTONDOWN:
      type = QEvent::MouseButtonPress;
      button = Qt::MiddleButton;
      break;
    case PLAT_MSG_MBUTTONUP:
      type = QEvent::MouseButtonRelease;
      button = Qt::MiddleButton;
      break;
    default: break;
  }
  QWidget* w = window->client;
  // x and y are taken as the client widget's own coordinates, with no conversion from surface
  // pixels.
  QPointF local(x, y);
  // The last but one argument is the set of buttons held after the event: the pressed one on a
  // press, none on a release. A move has no button of its own, so it reports none held, even
  // between a press and its release.
  QMouseEvent e(type, local, w->mapToGlobal(local), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), m);
  QCoreApplication::sendEvent(w, &e);
}

// Sends a key press with no text and no release after it.
void qt_SendKey(PLAT_WINDOW window, int plat_key, int mods) {
  if (!qtb_Alive(window) || !window->client) return;
  Qt::KeyboardModifiers m;
  if (mods & PLAT_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (mods & PLAT_MOD_CTRL) m |= Qt::ControlModifier;
  // A key without a case below keeps its number. Qt numbers digits and capital letters by their
  // ASCII codes, A being 0x41, so such codes need no translation.
  int k = plat_key;
  if (plat_key >= PLAT_KEY_NUMPAD0 && plat_key <= PLAT_KEY_NUMPAD9) {
    // Qt has no separate codes for keypad digits; the modifier tells them apart. PLAT_KEY_NUMPAD0
    // + 5 becomes Key_5 with KeypadModifier.
    k = Qt::Key_0 + (plat_key - PLAT_KEY_NUMPAD0);
    m |= Qt::KeypadModifier;
  } else if (plat_key >= PLAT_KEY_F1 && plat_key <= PLAT_KEY_F12) {
    // Relies on the function keys being consecutive on both sides: PLAT_KEY_F1 + 4 becomes Key_F5.
    k = Qt::Key_F1 + (plat_key - PLAT_KEY_F1);
  } else {
    switch (plat_key) {
      case PLAT_KEY_TAB: k = Qt::Key_Tab; break;
      case PLAT_KEY_RETURN: k = Qt::Key_Return; break;
      case PLAT_KEY_ESCAPE: k = Qt::Key_Escape; break;
      case PLAT_KEY_SPACE: k = Qt::Key_Space; break;
      case PLAT_KEY_PRIOR: k = Qt::Key_PageUp; break;
      case PLAT_KEY_NEXT: k = Qt::Key_PageDown; break;
      case PLAT_KEY_LEFT: k = Qt::Key_Left; break;
      case PLAT_KEY_UP: k = Qt::Key_Up; break;
      case PLAT_KEY_RIGHT: k = Qt::Key_Right; break;
      case PLAT_KEY_DOWN: k = Qt::Key_Down; break;
      case PLAT_KEY_INSERT: k = Qt::Key_Insert; break;
      case PLAT_KEY_DELETE: k = Qt::Key_Delete; break;
      case PLAT_KEY_ADD:
        k = Qt::Key_Plus;
        m |= Qt::KeypadModifier;
        break;
      case PLAT_KEY_SUBTRACT:
        k = Qt::Key_Minus;
        m |= Qt::KeypadModifier;
        break;
      default: break;
    }
  }
  QKeyEvent e(QEvent::KeyPress, k, m);
  QCoreApplication::sendEvent(window->client, &e);
}

void qt_ShootAndCloseNextDialog(const char* png_path) {
  script_state().dialog_shots.push_back(png_path ? png_path : "");
}

void qt_ScriptNextDialog(void (*script)(PLAT_WINDOW dialog, void* user), void* user) {
  // Script and user pointer are pushed as a pair, even when user is null, to keep the two lists in
  // step.
  script_state().dialog_scripts.push_back(script);
  script_state().dialog_script_users.push_back(user);
}

void qt_AnswerNextPopup(int command) { script_state().popup_answers.push_back(command); }
const char* qt_LastPopupName() { return script_state().last_popup.c_str(); }

namespace {

// Both events are sent synchronously, so the widget has dealt with one character before the next
// one is sent.
void key_to(QWidget* widget, int key, Qt::KeyboardModifiers mods, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

void qt_TypeInto(PLAT_WINDOW window, int id, const char* text) {
  QT_CONTROL* c = qtb_Control(window, id);
  if (!c || !text) return;
  for (const char* p = text; *p; ++p) {
    unsigned char u = static_cast<unsigned char>(*p);
    // For 'a' (97) the key is Key_A (65) while the event's text stays "a", so the case of a letter
    // travels in the text. No Shift is reported for capitals.
    int key = (u >= 'a' && u <= 'z') ? Qt::Key_A + (u - 'a') : u;  // Qt keys of letters: capitals
    key_to(c->widget, key, Qt::NoModifier, QString(QChar(u)));
  }
}

void qt_PasteInto(PLAT_WINDOW window, int id, const char* text) {
  QT_CONTROL* c = qtb_Control(window, id);
  if (!c || !text) return;
  // Replaces whatever the clipboard held and does not put it back.
  QGuiApplication::clipboard()->setText(qtb_Latin1(text));
  key_to(c->widget, Qt::Key_V, Qt::ControlModifier, QString());
}

bool qt_IsToolWindowOf(PLAT_WINDOW window, PLAT_WINDOW owner) {
  if (!qtb_Alive(window) || !qtb_Alive(owner) || !window->outer) return false;
  // Both must hold: a tool window with another parent, or an ordinary child of this owner, gives
  // false.
  return window->outer->windowType() == Qt::Tool && window->outer->parentWidget() == owner->outer;
}

uint32_t qt_ControlAverageColor(PLAT_WINDOW window, int id) {
  QT_CONTROL* c = qtb_Control(window, id);
  if (!c) return 0;
  QImage image = c->widget->grab().toImage();
  if (image.isNull() || image.width() == 0 || image.height() == 0) return 0;
  // 64-bit sums, since 255 per pixel would overflow 32 bits at about 16.8 million pixels.
  uint64_t r = 0, g = 0, b = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y);
      r += qRed(p);
      g += qGreen(p);
      b += qBlue(p);
    }
  uint64_t n = static_cast<uint64_t>(image.width()) * image.height();
  // The division rounds down, so red values of 255 and 0 average to 127. Each mean is at most 255
  // and stays within its own byte.
  return static_cast<uint32_t>((r / n) << 16 | (g / n) << 8 | (b / n));
}
