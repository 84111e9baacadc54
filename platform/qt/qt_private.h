// qt_private.h -- what the files of the Qt backend share: the records behind the handles, the
// backend's state, the widgets every part needs, and the scripted answers of the end-to-end tests.
// Only the files of platform/qt/ include it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/platform.h"

// ==== records behind the handles ====

struct QT_CONTROL {
  int kind = 0;
  int flags = 0;
  QWidget* widget = nullptr;
  QButtonGroup* group = nullptr;  // radio buttons
  int limit = 0;                  // multi-line edits
  std::vector<int> values;        // selector: stored value per entry
};

class SurfaceWidget;
class PlatDialog;

struct PLAT_WINDOW_s {
  QWidget* outer = nullptr;          // the top-level widget, the frame of a pane, or the dialog
  QWidget* client = nullptr;         // where controls live and mouse and keys arrive
  SurfaceWidget* surface = nullptr;  // plain windows only
  QMainWindow* main = nullptr;       // the main window only
  PlatDialog* dialog = nullptr;      // dialogs only
  QScrollBar* hscroll = nullptr;
  PLAT_WINDOW owner = nullptr;  // an owned top-level window's owner, whose client places it
  PLAT_DLGPROC proc = nullptr;
  void* user = nullptr;
  std::string class_name;
  int flags = 0;
  bool alive = true;
  bool ended = false;
  int result = 0;
  std::map<int, QT_CONTROL> controls;
  QButtonGroup* radio_group = nullptr;  // the group the next radio button joins
  int last_kind = 0;
  std::map<int, std::unique_ptr<QTimer>> timers;
};

struct PLAT_MENU_s {
  std::string name;
  QMenu* menu = nullptr;           // a bar is kept as a menu whose entries are its drop-down menus
  std::vector<PLAT_MENU_s*> subs;  // by position; none for plain items
};

// ==== the backend's state ====

struct QT_STATE {
  std::unique_ptr<QApplication> app;
  int argc = 0;
  std::vector<char*> argv;
  PLAT_WINDOW main_window = nullptr;
  std::vector<std::unique_ptr<PLAT_WINDOW_s>> windows;
  std::vector<std::unique_ptr<PLAT_MENU_s>> menus;
  int event_mods = -1;
  int wheel_dx = 0, wheel_dy = 0;  // the turn of the wheel event being delivered
  bool double_click = false;       // the press being delivered is a double click's second
  bool quit = false;
  int quit_code = 0;
  bool running = false;
  int char_width = 8, char_height = 16;
  QFont fixed_font;
  QIcon icon;
  PLAT_WINDOW capture = nullptr;
  // The application object outlives every static of Qt's own that its destructor would touch,
  // so it is left to the end of the process rather than destroyed among the statics.
  ~QT_STATE() { (void)app.release(); }
};

// The one state of the backend.
QT_STATE& qtb_State();
// True while the window exists.
bool qtb_Alive(PLAT_WINDOW w);
// Calls the window's procedure; 0 when it is gone or has none.
intptr_t qtb_Send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b);
// The text as a QString, from Latin-1 (nullptr reads as "").
QString qtb_Latin1(const char* s);
// A text that is only shown (a window title, a menu item, a message box), which may hold a file
// name in the file system's bytes: read as UTF-8 when it holds non-ASCII bytes that are valid
// UTF-8, else as Latin-1. With object, the bytes are kept on it for qtb_ShownBytes.
QString qtb_Shown(const char* s, QObject* object = nullptr);
// The bytes of shown, the text object shows: those qtb_Shown kept when it still shows them,
// else Latin-1.
QByteArray qtb_ShownBytes(const QObject* object, const QString& shown);
// A new window record owned by the state.
PLAT_WINDOW qtb_NewWindow();
// The widget that owns windows made for owner: its own, else the main window's, else none.
QWidget* qtb_OwnerWidget(PLAT_WINDOW owner);
// Where a window of size pixels along one axis of the screen (low ... high, high excluded) goes
// when put at at, with a window manager's frame of frame_before and frame_after pixels around
// it: wholly on the screen when it fits there, moved as little as that takes (a place kept from
// a larger screen, a tall window near the bottom); too large to fit, where it was put, unless
// its start is off the screen or less than 100 pixels of it would be on it.
int qtb_OnScreen(int at, int size, int low, int high, int frame_before, int frame_after);

// ==== input ====

// PLAT_MOD_* bits of Qt's modifiers.
int qtb_ModsOf(Qt::KeyboardModifiers m);
// Sends with the modifier state of the event being delivered.
intptr_t qtb_SendInput(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, Qt::KeyboardModifiers m);
// The PLAT_KEY_* code of a key event; 0 for a key the editor does not use.
int qtb_MapKey(const QKeyEvent* e);

// ==== the surface widget of plain windows ====

class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(PLAT_WINDOW w, QWidget* parent) : QWidget(parent), win_(w) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

  QImage image;
  bool proc_paint = false;  // the procedure is to paint at the next paint event
  bool erase = true;
  bool in_paint = false;
  uint32_t background = 0xC0C0C0;
  bool device_pixels = false;  // PLAT_WS_DEVICE_PIXELS: the image counts the screen's pixels

  // Device pixels per pixel of the layout: 1 unless the window counts device pixels.
  double Scale() const { return device_pixels ? devicePixelRatioF() : 1.0; }
  // The client size in the window's own pixels.
  QSize PixelSize() const {
    const double k = Scale();
    return QSize(static_cast<int>(width() * k + 0.5), static_cast<int>(height() * k + 0.5));
  }
  // A position of the layout (an event's) in the window's own pixels, and back.
  QPoint ToPixels(QPointF p) const { return (p * Scale()).toPoint(); }
  QPoint FromPixels(QPoint p) const { return (QPointF(p) / Scale()).toPoint(); }

  void Ensure() {
    QSize s = PixelSize();
    if (s.width() < 1 || s.height() < 1) s = QSize(1, 1);
    if (image.size() == s) return;
    QImage n(s, QImage::Format_RGB32);
    n.fill(QColor::fromRgb(background));
    if (!image.isNull()) {
      QPainter p(&n);
      p.drawImage(0, 0, image);
    }
    image = std::move(n);
  }

  // Drawing outside a paint shows at the next paint of the widget.
  void Touched(const QRect& r) {
    if (in_paint) return;
    const double k = Scale();
    if (k == 1.0)
      update(r);
    else
      update(QRectF(QPointF(r.topLeft()) / k, QSizeF(r.size()) / k).toAlignedRect());
  }

  void FlushMove() {
    if (!move_waiting_) return;
    move_waiting_ = false;
    qtb_SendInput(win_, PLAT_MSG_MOUSEMOVE, move_pos_.x(), move_pos_.y(), move_mods_);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    Ensure();
    if (proc_paint && qtb_Alive(win_)) {
      proc_paint = false;
      if (erase) image.fill(QColor::fromRgb(background));
      erase = true;
      in_paint = true;
      qtb_Send(win_, PLAT_MSG_PAINT, 0, 0);
      in_paint = false;
    }
    QPainter p(this);
    const double k = Scale();
    if (k == 1.0) {
      p.drawImage(e->rect(), image, e->rect());
    } else {
      // the image's pixels onto the screen's, one to one
      const QRect source = QRectF(QPointF(e->rect().topLeft()) * k, QSizeF(e->rect().size()) * k)
                               .toAlignedRect()
                               .intersected(image.rect());
      p.drawImage(QRectF(QPointF(source.topLeft()) / k, QSizeF(source.size()) / k), image,
                  source);
    }
  }
  void resizeEvent(QResizeEvent*) override {
    Ensure();
    proc_paint = true;
    const QSize s = PixelSize();
    if (qtb_Alive(win_)) qtb_Send(win_, PLAT_MSG_SIZE, s.width(), s.height());
  }
  void mousePressEvent(QMouseEvent* e) override {
    FlushMove();
    int msg = e->button() == Qt::LeftButton     ? PLAT_MSG_LBUTTONDOWN
              : e->button() == Qt::RightButton  ? PLAT_MSG_RBUTTONDOWN
              : e->button() == Qt::MiddleButton ? PLAT_MSG_MBUTTONDOWN
                                                : 0;
    if (!(win_->flags & PLAT_WS_NOFOCUS) && !win_->main) setFocus();
    if (msg) Deliver(msg, e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    qtb_State().double_click = true;
    mousePressEvent(e);
    qtb_State().double_click = false;
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    FlushMove();
    int msg = e->button() == Qt::LeftButton     ? PLAT_MSG_LBUTTONUP
              : e->button() == Qt::RightButton  ? PLAT_MSG_RBUTTONUP
              : e->button() == Qt::MiddleButton ? PLAT_MSG_MBUTTONUP
                                                : 0;
    if (msg) Deliver(msg, e);
  }
  // Wheels report eighths of a degree (a notch is 120); a touchpad that reports only pixels
  // counts two wheel units per pixel.
  void wheelEvent(QWheelEvent* e) override {
    FlushMove();
    QPoint turn = e->angleDelta();
    if (turn.isNull()) turn = e->pixelDelta() * 2;
    QPoint p = ToPixels(e->position());
    qtb_State().wheel_dx = turn.x();
    qtb_State().wheel_dy = turn.y();
    qtb_SendInput(win_, PLAT_MSG_MOUSEWHEEL, p.x(), p.y(), e->modifiers());
    qtb_State().wheel_dx = qtb_State().wheel_dy = 0;
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    move_pos_ = Target(e);
    move_mods_ = e->modifiers();
    if (move_waiting_) return;
    move_waiting_ = true;
    QTimer::singleShot(0, this, [this] { FlushMove(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    int k = qtb_MapKey(e);
    if (!k || !qtb_Alive(win_) || !qtb_SendInput(win_, PLAT_MSG_KEYDOWN, k, 0, e->modifiers()))
      QWidget::keyPressEvent(e);
  }
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a key of the editor
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        keyPressEvent(k);
        return true;
      }
    }
    return QWidget::event(e);
  }

 private:
  // Positions go to the window that holds the capture, in its own pixels.
  QPoint Target(QMouseEvent* e) { return ToPixels(e->position()); }
  void Deliver(int msg, QMouseEvent* e) {
    QPoint p = Target(e);
    PLAT_WINDOW target = win_;
    if (qtb_Alive(qtb_State().capture) && qtb_State().capture != win_ &&
        qtb_State().capture->surface) {
      target = qtb_State().capture;
      SurfaceWidget* s = qtb_State().capture->surface;
      p = s->ToPixels(s->mapFromGlobal(e->globalPosition()));
    }
    qtb_SendInput(target, msg, p.x(), p.y(), e->modifiers());
  }

  PLAT_WINDOW win_;
  bool move_waiting_ = false;
  QPoint move_pos_;
  Qt::KeyboardModifiers move_mods_;
};

// ==== dialogs ====

class PlatDialog : public QDialog {
 public:
  PlatDialog(PLAT_WINDOW w, QWidget* owner) : QDialog(owner), win_(w) {}

  void reject() override {
    // Escape and the close box become the Cancel command; the procedure decides.
    if (qtb_Alive(win_)) qtb_Send(win_, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (!qtb_Alive(win_)) return;
    if (!qtb_Send(win_, PLAT_MSG_CLOSE, 0, 0))
      qtb_Send(win_, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasDefault()) {
      if (qtb_Alive(win_)) qtb_Send(win_, PLAT_MSG_COMMAND, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
      return;
    }
    QDialog::keyPressEvent(e);
  }

 private:
  bool HasDefault() {
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisible() && b->isEnabled()) return true;
    return false;
  }
  PLAT_WINDOW win_;
};

// ==== controls ====

// The control id of the window; none for an unknown window or id.
QT_CONTROL* qtb_Control(PLAT_WINDOW w, int id);
// Makes a control in w's client area (pixels); false when w is gone.
bool qtb_MakeControl(PLAT_WINDOW w, int kind, int id, const char* text, int x, int y, int cw,
                     int ch, int flags, bool in_dialog);

// ==== drawing ====

// The surface image of a plain window, at its client size; an empty image for any other.
QImage& qtb_SurfaceOf(PLAT_WINDOW w);

// ==== settings (qt_settings.cpp) ====

// Writes the settings changed since the last write to their file, once; nothing when none
// changed. The main loop calls it at its end.
void qtb_WriteSettings();

// ==== scripted answers of the end-to-end tests (qt_internal.cpp) ====
// The backend's own definitions answer nothing (false); the tests' library scripts them.

// Counts a message box showing text; true, with the answer, when a test has scripted it.
bool qtb_TakeBoxAnswer(const char* text, int* answer);
// True, with the path ("" cancels), when a test has scripted the next file dialog.
bool qtb_TakeFileAnswer(std::string* path);
// True, with the picture's path, when a test asked for a picture of the next modal dialog.
bool qtb_TakeDialogShot(std::string* png_path);
// True, with the script and its user, when a test scripted the next modal dialog.
bool qtb_TakeDialogScript(void (**script)(PLAT_WINDOW, void*), void** user);
// Notes the pop-up menu asked for; true, with the command, when a test has scripted the answer.
bool qtb_TakePopupAnswer(const std::string& menu_name, int* command);
