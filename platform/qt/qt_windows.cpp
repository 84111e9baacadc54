// The Qt backend: windows and child panes, their input, timers and the mouse capture.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>
#include <QWindow>

#include "platform/qt/qt_private.h"

// Only Shift and Ctrl are passed on; Alt, Meta and the keypad flag are dropped, so Ctrl+Alt reads
// the same as Ctrl alone.
int qtb_ModsOf(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= PLAT_MOD_SHIFT;
  if (m & Qt::ControlModifier) r |= PLAT_MOD_CTRL;
  return r;
}

// The modifiers stand in event_mods only for the length of the call, where plat_KeyMods finds
// them. The old value is put back rather than -1, so a send made from inside another one leaves
// the outer event's modifiers intact.
intptr_t qtb_SendInput(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, Qt::KeyboardModifiers m) {
  int saved = qtb_State().event_mods;
  qtb_State().event_mods = qtb_ModsOf(m);
  intptr_t r = qtb_Send(w, msg, a, b);
  qtb_State().event_mods = saved;
  return r;
}

int qtb_MapKey(const QKeyEvent* e) {
  int k = e->key();
  // The keypad comes first because its keys share Qt codes with the main block. With Num Lock off
  // the same key arrives as a navigation key, so both codes give one result: keypad 7 and keypad
  // Home are both PLAT_KEY_NUMPAD0 + 7. A keypad key without a case here falls through to the
  // general table.
  if (e->modifiers() & Qt::KeypadModifier) {
    switch (k) {
      case Qt::Key_0:
      case Qt::Key_Insert: return PLAT_KEY_NUMPAD0;
      case Qt::Key_1:
      case Qt::Key_End: return PLAT_KEY_NUMPAD0 + 1;
      case Qt::Key_2:
      case Qt::Key_Down: return PLAT_KEY_NUMPAD0 + 2;
      case Qt::Key_3:
      case Qt::Key_PageDown: return PLAT_KEY_NUMPAD0 + 3;
      case Qt::Key_4:
      case Qt::Key_Left: return PLAT_KEY_NUMPAD0 + 4;
      case Qt::Key_5:
      case Qt::Key_Clear: return PLAT_KEY_NUMPAD0 + 5;
      case Qt::Key_6:
      case Qt::Key_Right: return PLAT_KEY_NUMPAD0 + 6;
      case Qt::Key_7:
      case Qt::Key_Home: return PLAT_KEY_NUMPAD0 + 7;
      case Qt::Key_8:
      case Qt::Key_Up: return PLAT_KEY_NUMPAD0 + 8;
      case Qt::Key_9:
      case Qt::Key_PageUp: return PLAT_KEY_NUMPAD0 + 9;
      case Qt::Key_Plus: return PLAT_KEY_ADD;
      case Qt::Key_Minus: return PLAT_KEY_SUBTRACT;
      case Qt::Key_Asterisk: return PLAT_KEY_MULTIPLY;
      case Qt::Key_Slash: return PLAT_KEY_DIVIDE;
      case Qt::Key_Period:
      case Qt::Key_Comma:
      case Qt::Key_Delete: return PLAT_KEY_DECIMAL;
      case Qt::Key_Enter: return PLAT_KEY_RETURN;
      default: break;
    }
  }
  switch (k) {
    case Qt::Key_Backspace: return PLAT_KEY_BACK;
    case Qt::Key_Tab:
    // Qt turns Shift+Tab into Backtab; the procedure gets the plain Tab code and tells the two
    // apart by the Shift bit of plat_KeyMods.
    case Qt::Key_Backtab: return PLAT_KEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return PLAT_KEY_RETURN;
    case Qt::Key_Escape: return PLAT_KEY_ESCAPE;
    case Qt::Key_Space: return PLAT_KEY_SPACE;
    case Qt::Key_PageUp: return PLAT_KEY_PRIOR;
    case Qt::Key_PageDown: return PLAT_KEY_NEXT;
    case Qt::Key_End: return PLAT_KEY_END;
    case Qt::Key_Home: return PLAT_KEY_HOME;
    case Qt::Key_Left: return PLAT_KEY_LEFT;
    case Qt::Key_Up: return PLAT_KEY_UP;
    case Qt::Key_Right: return PLAT_KEY_RIGHT;
    case Qt::Key_Down: return PLAT_KEY_DOWN;
    case Qt::Key_Insert: return PLAT_KEY_INSERT;
    case Qt::Key_Delete: return PLAT_KEY_DELETE;
    default: break;
  }
  // This counts on both sets of function keys being consecutive: F5 becomes PLAT_KEY_F1 + 4.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return PLAT_KEY_F1 + (k - Qt::Key_F1);
  // Qt's codes for letters and digits are their ASCII values, with letters in upper case whatever
  // Shift is, so they pass unchanged.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  return 0;
}

namespace {

// ---- top-level windows ----

// The first local mission file (*.mis, any case) among the dropped URLs; "" when none.
QString dropped_mission(const QMimeData* data) {
  if (!data || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    // toLocalFile is empty for a URL that is no local file. Files of other types are passed over:
    // of notes.txt, A.MIS and b.mis, the result is A.MIS.
    QString path = url.toLocalFile();
    if (!path.isEmpty() && path.endsWith(QStringLiteral(".mis"), Qt::CaseInsensitive)) return path;
  }
  return QString();
}

// The main window's frame. It turns a close request, a dropped mission and the keys left over by
// the menu bar into messages to the window's procedure, and leaves the decision to that procedure.
class MainFrame : public QMainWindow {
 public:
  explicit MainFrame(PLAT_WINDOW w) : win_(w) { setAcceptDrops(true); }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Qt delivers the drop only if the drag was accepted on entry, so the same test runs here and
    // again in dropEvent.
    if (!dropped_mission(e->mimeData()).isEmpty()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    QString path = dropped_mission(e->mimeData());
    if (path.isEmpty() || !qtb_Alive(win_)) return;
    e->acceptProposedAction();
    // The message carries a bare pointer into bytes, in the file system's encoding. It is valid
    // only until qtb_Send returns; a procedure that needs the path longer must copy it.
    QByteArray bytes = QFile::encodeName(path);
    qtb_Send(win_, PLAT_MSG_DROPFILE, reinterpret_cast<intptr_t>(bytes.constData()), 0);
  }
  void closeEvent(QCloseEvent* e) override {
    // The event is ignored so that Qt does not hide the window by itself. A procedure that returns
    // 0 lets the window be destroyed here; any other result keeps it open.
    e->ignore();
    if (!qtb_Alive(win_)) return;
    if (!qtb_Send(win_, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(win_);
  }
  // After Alt and Escape the menu bar keeps the keyboard; the keys it leaves (Ctrl+Z, Delete)
  // still reach the editor, as shortcuts do in any window.
  void keyPressEvent(QKeyEvent* e) override {
    int k = qtb_MapKey(e);
    // A key that the surface's procedure declined bubbles up to this frame too. The focus test
    // keeps it from being sent a second time: only keys that went to the menu bar first are
    // offered here.
    if (!k || focusWidget() != menuBar() || !qtb_Alive(win_) ||
        !qtb_SendInput(win_, PLAT_MSG_KEYDOWN, k, 0, e->modifiers()))
      QMainWindow::keyPressEvent(e);
  }

 private:
  PLAT_WINDOW win_;
};

// The frame of every top-level window other than the main one. Its layout holds the surface and,
// if asked for, the scroll bar below it.
class TopFrame : public QWidget {
 public:
  // An owned window is a tool window of its owner, which the window system keeps above it.
  TopFrame(PLAT_WINDOW w, QWidget* owner)
      : QWidget(owner, owner ? Qt::Tool : Qt::Window), win_(w) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    // As in MainFrame, the procedure's answer to the close message decides, and only
    // plat_DestroyWindow takes the window away.
    e->ignore();
    if (!qtb_Alive(win_)) return;
    if (!qtb_Send(win_, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(win_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    int k = qtb_MapKey(e);
    if (!k || !qtb_Alive(win_) || !qtb_SendInput(win_, PLAT_MSG_KEYDOWN, k, 0, e->modifiers()))
      QWidget::keyPressEvent(e);
  }

 private:
  PLAT_WINDOW win_;
};

// Takes the widgets from a record that itself stays in the state's list. The pointers are cleared
// so that later calls on the handle find nothing to touch.
void destroy_widgets(PLAT_WINDOW w) {
  w->timers.clear();
  if (w->outer) {
    w->outer->hide();
    // The call may come from an event handler of this very widget or of a child, so deletion waits
    // for the event loop.
    w->outer->deleteLater();
  }
  w->outer = nullptr;
  w->client = nullptr;
  w->surface = nullptr;
  w->main = nullptr;
  w->dialog = nullptr;
  w->hscroll = nullptr;
  w->controls.clear();
}

}  // namespace

int plat_KeyMods() {
  // While an input message is delivered, the answer is the state at the time of that event, not of
  // the keyboard now; the two differ when the user has let go of Shift meanwhile. The value -1
  // means no such delivery, and the keyboard is asked.
  if (qtb_State().event_mods >= 0) return qtb_State().event_mods;
  if (!qtb_State().app) return 0;
  return qtb_ModsOf(QGuiApplication::queryKeyboardModifiers());
}

// Holds the turn only while PLAT_MSG_MOUSEWHEEL is being handled, and 0, 0 at other times. One
// notch of a usual wheel is 120. Either pointer may be null.
void plat_WheelDelta(int* dx, int* dy) {
  if (dx) *dx = qtb_State().wheel_dx;
  if (dy) *dy = qtb_State().wheel_dy;
}

// The second press of a double click arrives as an ordinary button-down message; the procedure
// must ask here while handling it, as the flag is cleared straight afterwards.
bool plat_IsDoubleClick() { return qtb_State().double_click; }

// ---- windows ----

PLAT_WINDOW plat_CreateWindow(PLAT_WINDOW parent, const char* class_name, const char* title, int x,
                              int y, int w, int h, int flags, PLAT_WNDPROC proc, void* user) {
  // The window takes one of three forms: a pane inside its parent's client area, the main window,
  // or a further top-level window. All three then share the surface set-up, the create message and
  // the showing. The result is nullptr without an application, for a pane whose parent is gone, or
  // when the procedure destroys the window during creation.
  if (!qtb_State().app) return nullptr;
  PLAT_WINDOW win = qtb_NewWindow();
  win->class_name = class_name ? class_name : "";
  win->flags = flags;
  win->proc = proc;
  win->user = user;
  // Black wins when both background flags are set; with neither, the background is light grey.
  uint32_t bg = (flags & PLAT_WS_BG_BLACK)   ? 0x000000
                : (flags & PLAT_WS_BG_WHITE) ? 0xFFFFFF
                                             : 0xC0C0C0;
  if (flags & PLAT_WS_CHILD) {
    if (!qtb_Alive(parent) || !parent->client) return nullptr;
    auto* frame = new QFrame(parent->client);
    if (flags & PLAT_WS_SUNKEN) {
      frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      frame->setLineWidth(2);
    }
    // The layout fills the frame's contents rectangle: the edge takes two pixels a side.
    auto* lay = new QVBoxLayout(frame);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    win->surface = new SurfaceWidget(win, frame);
    lay->addWidget(win->surface);
    win->outer = frame;
    // The position counts from the parent's client area. A size of zero or less becomes one pixel.
    frame->setGeometry(x, y, std::max(1, w), std::max(1, h));
  } else if (!parent && !qtb_Alive(qtb_State().main_window)) {
    // The first top-level window without an owner is the main window with its menu bar.
    win->main = new MainFrame(win);
    win->surface = new SurfaceWidget(win, win->main);
    win->main->setCentralWidget(win->surface);
    // Buttons laid out a few characters wide keep their whole caption; the pressed one of a
    // push-like radio group (the view and the page) is dark with white text, plain at a glance.
    win->surface->setStyleSheet(
        QStringLiteral("QPushButton { padding: 0px 2px; }"
                       "QPushButton:checked { background-color: #1f4e8c; color: white;"
                       " border: 1px solid #0b2a55; border-radius: 2px; }"));
    win->outer = win->main;
    // Passing the widget lets qtb_Shown keep the title's original bytes on it, which
    // plat_GetWindowText later returns.
    win->main->setWindowTitle(qtb_Shown(title, win->main));
    win->main->resize(w > 0 ? w : 1280, h > 0 ? h : 800);
  } else {
    auto* top = new TopFrame(win, qtb_OwnerWidget(parent));
    // The widget may hang on the main window even when no parent was given, but the record names
    // an owner only for a live parent. Without one, plat_PlaceWindow leaves the window where it
    // is.
    win->owner = qtb_Alive(parent) ? parent : nullptr;
    auto* lay = new QVBoxLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    win->surface = new SurfaceWidget(win, top);
    lay->addWidget(win->surface);
    // The size asked for is that of the client area. Together with the layout's fixed-size
    // constraint, the frame wraps itself around it: for 300 by 200 with a scroll bar, the surface
    // stays 300 by 200 and the bar adds its height.
    if (w > 0 && h > 0) win->surface->setFixedSize(w, h);
    if (flags & PLAT_WS_HSCROLL) {
      win->hscroll = new QScrollBar(Qt::Horizontal, top);
      win->hscroll->setPageStep(1);
      lay->addWidget(win->hscroll);
      PLAT_WINDOW self = win;
      QObject::connect(win->hscroll, &QScrollBar::actionTriggered, win->hscroll,
                       [self](int action) {
                         if (!qtb_Alive(self) || !self->hscroll) return;
                         int code = PLAT_SB_OTHER;
                         switch (action) {
                           case QAbstractSlider::SliderSingleStepSub:
                             code = PLAT_SB_LINELEFT;
                             break;
                           case QAbstractSlider::SliderSingleStepAdd:
                             code = PLAT_SB_LINERIGHT;
                             break;
                           case QAbstractSlider::SliderPageStepSub: code = PLAT_SB_PAGELEFT; break;
                           case QAbstractSlider::SliderPageStepAdd: code = PLAT_SB_PAGERIGHT; break;
                           case QAbstractSlider::SliderMove: code = PLAT_SB_THUMBTRACK; break;
                           default: break;
                         }
                         // Qt emits actionTriggered after moving the slider position but before
                         // changing value(). So pos is where Qt wants to go, while value() is
                         // still the old place. Qt takes over the slider position as the value
                         // once this handler returns, which is why resetting it cancels the step,
                         // unless the procedure sets a new place through plat_SetScrollPos.
                         int pos = self->hscroll->sliderPosition();
                         // The procedure places the thumb itself; undo Qt's own step.
                         if (code != PLAT_SB_THUMBTRACK)
                           self->hscroll->setSliderPosition(self->hscroll->value());
                         qtb_Send(self, PLAT_MSG_HSCROLL, code, pos);
                       });
      // The end of a drag is reported separately, with the final position, after the
      // PLAT_SB_THUMBTRACK messages of the drag itself.
      QObject::connect(win->hscroll, &QScrollBar::sliderReleased, win->hscroll, [self] {
        if (qtb_Alive(self) && self->hscroll)
          qtb_Send(self, PLAT_MSG_HSCROLL, PLAT_SB_THUMBPOSITION, self->hscroll->sliderPosition());
      });
    }
    win->outer = top;
    top->setWindowTitle(qtb_Shown(title, top));
    top->setAttribute(Qt::WA_DeleteOnClose, false);
    top->layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  win->client = win->surface;
  win->surface->background = bg;
  win->surface->device_pixels = (flags & PLAT_WS_DEVICE_PIXELS) != 0;
  win->surface->setCursor((flags & PLAT_WS_CROSSCURSOR) ? Qt::CrossCursor : Qt::ArrowCursor);
  win->surface->setFocusPolicy((flags & PLAT_WS_NOFOCUS) ? Qt::NoFocus : Qt::StrongFocus);
  // This must follow the two fields above: Ensure fills the new image with background and sizes it
  // by device_pixels. The procedure then has an image to draw on from its create message on.
  win->surface->Ensure();
  qtb_Send(win, PLAT_MSG_CREATE, 0, 0);
  // The create message is sent before the window is shown, so controls and panes made in it appear
  // together with the window. The procedure may also have destroyed the window, and then its
  // widgets are gone.
  if (!qtb_Alive(win)) return nullptr;
  if (win->main) {
    if (flags & PLAT_WS_MAXIMIZED) {
      // Without a window manager there is nobody to maximise it: it takes the screen itself.
      if (QScreen* screen = QGuiApplication::primaryScreen())
        win->main->setGeometry(screen->availableGeometry());
      win->main->showMaximized();
    } else {
      win->main->show();
    }
    win->surface->setFocus();
  } else {
    // A negative x or y leaves the place to the window system. For a pane the call does nothing,
    // as its geometry is already set.
    if (x >= 0 && y >= 0) plat_PlaceWindow(win, x, y);
    win->outer->show();
  }
  return win;
}

// The procedure gets the destroy message while the window is still alive and its widgets exist, so
// it can still read from them. After that alive is false and a repeated call returns at once.
void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!qtb_Alive(window)) return;
  qtb_Send(window, PLAT_MSG_DESTROY, 0, 0);
  window->alive = false;
  // Panes, strips and modeless windows owned by this one go with it (Qt deletes their widgets
  // with it); they are told first.
  auto owned_by = [](QWidget* child, QWidget* root) {
    // The walk starts at the parent, so a widget does not count as its own descendant. It follows
    // Qt's parent chain, which also links an owned tool window to its owner.
    for (QWidget* p = child ? child->parentWidget() : nullptr; p; p = p->parentWidget())
      if (p == root) return true;
    return false;
  };
  for (auto& w : qtb_State().windows)
    if (qtb_Alive(w.get()) && w->outer && window->outer && owned_by(w->outer, window->outer)) {
      qtb_Send(w.get(), PLAT_MSG_DESTROY, 0, 0);
      w->alive = false;
      w->outer = nullptr;  // deleted with the parent
      // Timers belong to the record, not to the widget tree, so they would outlive the deleted
      // widgets if they were not dropped here.
      w->timers.clear();
    }
  if (qtb_State().capture == window) plat_ReleaseCapture();
  if (window->dialog && window->dialog->isModal()) {
    // Ends the dialog's exec with the stored result. The widgets are left in place, since that
    // loop is still running on them.
    window->dialog->done(window->result);
    window->controls.clear();
    return;  // the modal loop owns the dialog until it returns
  }
  destroy_widgets(window);
  if (qtb_State().main_window == window) qtb_State().main_window = nullptr;
}

void plat_ShowWindow(PLAT_WINDOW window, int show) {
  if (qtb_Alive(window) && window->outer) window->outer->setVisible(show != 0);
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (qtb_Alive(window) && window->outer)
    window->outer->setWindowTitle(qtb_Shown(text, window->outer));
}

// Works for the main window only. The label is made at the first call and found again by its
// object name afterwards, so no pointer to it is kept in the record.
void plat_SetStatusText(PLAT_WINDOW window, const char* text) {
  if (!qtb_Alive(window) || !window->main) return;
  QStatusBar* bar = window->main->statusBar();
  auto* label = bar->findChild<QLabel*>("md_status");
  if (!label) {
    label = new QLabel(bar);
    label->setObjectName("md_status");
    bar->addWidget(label, 1);  // a permanent part: menu hints do not take its place
  }
  const QString shown = qtb_Shown(text, label);
  if (label->text() != shown) label->setText(shown);
}

// Returns the full length of the title in bytes, even when the buffer is too small: "abcdef" with
// size 4 stores "abc" and a terminating zero, and returns 6. A null buffer or a size of 0 just
// asks for the length; a window that is gone gives an empty text.
int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size) {
  QByteArray t;
  if (qtb_Alive(window) && window->outer)
    t = qtb_ShownBytes(window->outer, window->outer->windowTitle());
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return t.size();
}

// The counterpart of plat_PlaceWindow: for an owned window on the screen, the result counts from
// the owner's client area. Otherwise it is Qt's own position, which for a pane counts from its
// parent. Both pointers must be valid, as they are set to 0 before any check.
bool plat_GetWindowPos(PLAT_WINDOW window, int* x, int* y) {
  *x = *y = 0;
  if (!qtb_Alive(window) || !window->outer) return false;
  QPoint at = window->outer->pos();
  // An owned window's place is that of its client area, which a window manager keeps where it
  // was put (its frame it places as it likes).
  if (window->outer->isWindow() && window->outer->windowHandle() && qtb_Alive(window->owner) &&
      window->owner->client)
    at = window->owner->client->mapFromGlobal(window->outer->windowHandle()->position());
  *x = at.x();
  *y = at.y();
  return true;
}

// With a screen of 0 to 1920 and frames of 8, a window 400 wide put at 1900 moves to 1920 - 8 -
// 400 = 1512. One 2000 wide does not fit: put at 1900 it goes to 1820, put at -50 it goes to 8.
// The size test also keeps clamp's lower bound from passing its upper one.
int qtb_OnScreen(int at, int size, int low, int high, int frame_before, int frame_after) {
  if (frame_before + size + frame_after <= high - low)
    return std::clamp(at, low + frame_before, high - frame_after - size);
  return std::max(low + frame_before, std::min(at, high - 100));
}

// Takes a place relative to the owner's client area, and acts only on top-level windows with a
// live owner.
void plat_PlaceWindow(PLAT_WINDOW window, int x, int y) {
  if (!qtb_Alive(window) || !window->outer || !window->outer->isWindow() ||
      !qtb_Alive(window->owner) || !window->owner->client)
    return;
  QPoint at = window->owner->client->mapToGlobal(QPoint(x, y));
  const QScreen* screen = QGuiApplication::screenAt(at);
  // A point on no screen, such as a place kept from a monitor since unplugged, is judged by the
  // owner's screen.
  if (!screen) screen = window->owner->client->screen();
  if (screen) {
    if (window->outer->layout()) window->outer->layout()->activate();  // its size before shown
    const QRect room = screen->availableGeometry();
    const QSize size = window->outer->size();
    // QRect's right() and bottom() are the last pixel inside, so 1 is added for the excluded
    // bound: 1919 becomes 1920. The frame is allowed for with 8 pixels at the sides and below, and
    // 40 above for the title bar.
    at.setX(qtb_OnScreen(at.x(), size.width(), room.left(), room.right() + 1, 8, 8));
    at.setY(qtb_OnScreen(at.y(), size.height(), room.top(), room.bottom() + 1, 40, 8));
  }
  if (window->dialog) {
    // A top-level widget's geometry is that of its client area; once set, a dialog no longer
    // centres itself over its owner when it is shown.
    window->dialog->setGeometry(QRect(at, window->dialog->size()));
    return;
  }
  // Before the native window exists, windowHandle() is null; asking for winId creates it.
  window->outer->winId();  // the native window, whose client area is placed
  window->outer->windowHandle()->setPosition(at);
}

void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h) {
  if (qtb_Alive(window) && window->outer)
    window->outer->setGeometry(x, y, std::max(1, w), std::max(1, h));
}

void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h) {
  int cw = 0, ch = 0;
  if (qtb_Alive(window) && window->client) {
    // A window not shown yet may still have its layout pending; activating it makes the sizes
    // below current.
    if (window->outer && window->outer->layout()) window->outer->layout()->activate();
    cw = window->client->width();
    ch = window->client->height();
    if (window->surface) {
      // For a window that counts device pixels the size is scaled: 400 layout pixels at a ratio of
      // 1.5 are reported as 600, which matches the surface image.
      const QSize pixels = window->surface->PixelSize();
      cw = pixels.width();
      ch = pixels.height();
    }
  }
  if (w) *w = cw;
  if (h) *h = ch;
}

void plat_InvalidateWindow(PLAT_WINDOW window, int erase) {
  if (!qtb_Alive(window)) return;
  if (window->surface) {
    // Only marks the painting as due; the procedure runs at the next paint event, and several
    // calls before that cost one paint. A call made during a paint requests no further one, but
    // the mark stays for whichever paint event comes next.
    window->surface->proc_paint = true;
    window->surface->erase = window->surface->erase && erase;
    if (!window->surface->in_paint) window->surface->update();
  } else if (window->outer) {
    window->outer->update();
  }
}

// Paints at once instead of waiting for the event loop, but only if the procedure still has
// painting to do. It does nothing inside a paint, where repaint would recurse.
void plat_UpdateWindow(PLAT_WINDOW window) {
  if (qtb_Alive(window) && window->surface && window->surface->proc_paint &&
      !window->surface->in_paint)
    window->surface->repaint();
}

void plat_SetFocus(PLAT_WINDOW window) {
  if (qtb_Alive(window) && window->client) window->client->setFocus();
}

// Runs the procedure directly and returns its answer, with nothing queued.
intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify) {
  return qtb_Send(window, PLAT_MSG_COMMAND, id, notify);
}

void plat_SetScrollRange(PLAT_WINDOW window, int min, int max) {
  if (qtb_Alive(window) && window->hscroll) window->hscroll->setRange(min, max);
}
void plat_SetScrollPos(PLAT_WINDOW window, int pos) {
  if (qtb_Alive(window) && window->hscroll) {
    // Qt limits the value to the current range, so the range has to be set first. Setting it in
    // code does not trigger a scroll action, so no PLAT_MSG_HSCROLL comes back.
    window->hscroll->setValue(pos);
    window->hscroll->setSliderPosition(pos);
  }
}
int plat_GetScrollPos(PLAT_WINDOW window) {
  return qtb_Alive(window) && window->hscroll ? window->hscroll->value() : 0;
}

void plat_FontMetrics(int* char_width, int* char_height) {
  if (char_width) *char_width = qtb_State().char_width;
  if (char_height) *char_height = qtb_State().char_height;
}

// ---- timer, capture, pending moves ----

void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms) {
  if (!qtb_Alive(window)) return;
  auto t = std::make_unique<QTimer>();
  // A period of 0 would fire at every turn of the event loop; the least is 1 ms. The timer repeats
  // until it is killed or the window goes.
  t->setInterval(std::max(1, period_ms));
  QObject::connect(t.get(), &QTimer::timeout, t.get(), [window, id] {
    if (qtb_Alive(window)) qtb_Send(window, PLAT_MSG_TIMER, id, 0);
  });
  t->start();
  // A timer already running under this id is destroyed by the assignment, so setting it again
  // restarts it with the new period.
  window->timers[id] = std::move(t);
}

void plat_KillTimer(PLAT_WINDOW window, int id) {
  if (qtb_Alive(window)) window->timers.erase(id);
}

void plat_SetCapture(PLAT_WINDOW window) {
  if (!qtb_Alive(window) || !window->surface) return;
  // This record is what SurfaceWidget's Deliver reads to redirect button messages to the capturing
  // window. The grab below additionally brings in mouse events from outside the widget.
  qtb_State().capture = window;
  if (window->surface->isVisible() && QGuiApplication::platformName() != "offscreen")
    window->surface->grabMouse();
}

void plat_ReleaseCapture() {
  PLAT_WINDOW w = qtb_State().capture;
  // Cleared whether or not a grab was made, since plat_SetCapture may have recorded a capture
  // without one. The mouse is released only if this surface really is the grabber.
  qtb_State().capture = nullptr;
  if (qtb_Alive(w) && w->surface && QWidget::mouseGrabber() == w->surface)
    w->surface->releaseMouse();
}

// Moves are coalesced (see the top of this file), so none is ever waiting behind the one being
// handled.
bool plat_IsMovePending(PLAT_WINDOW) { return false; }
