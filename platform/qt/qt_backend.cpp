// The Qt 6 widgets backend of platform.h.
//
// Every window is a PLAT_WINDOW_s record that owns its widgets. A plain window (the main window,
// a pane, the character strip) draws into a surface image of its client size: the plat_Draw*
// functions write there at any time, inside or outside a paint, and the widget shows the surface
// when Qt paints it. A paint requested with plat_InvalidateWindow calls the window's procedure
// with PLAT_MSG_PAINT from the widget's paint event first. Exclusive-or lines are written pixel
// by pixel, so drawing the same line twice restores the picture exactly.
//
// Pointer moves are coalesced: the widget keeps the newest position and delivers it once the
// events already queued have been handled, so a slow handler never lags behind the pointer.
// Presses and releases deliver a waiting move first, so the order of events is kept.
//
// Controls are placed in pixels of the client area; dialog templates in dialog units of the
// fixed-pitch font. Texts cross as Latin-1.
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/headless/resfile.h"
#include "platform/platform.h"
#include "platform/qt/qt_internal.h"
#include "platform/qt/qt_resources.h"

namespace {

QString L1(const char* s) { return QString::fromLatin1(s ? s : ""); }

class SurfaceWidget;
class PlatDialog;

struct CONTROL {
  int kind = 0;
  int flags = 0;
  QWidget* widget = nullptr;
  QButtonGroup* group = nullptr;  // radio buttons
  int limit = 0;                  // multi-line edits
  std::vector<int> values;        // selector: stored value per entry
};

}  // namespace

struct PLAT_WINDOW_s {
  QWidget* outer = nullptr;          // the top-level widget, the frame of a pane, or the dialog
  QWidget* client = nullptr;         // where controls live and mouse and keys arrive
  SurfaceWidget* surface = nullptr;  // plain windows only
  QMainWindow* main = nullptr;       // the main window only
  PlatDialog* dialog = nullptr;      // dialogs only
  QScrollBar* hscroll = nullptr;
  PLAT_DLGPROC proc = nullptr;
  void* user = nullptr;
  std::string class_name;
  int flags = 0;
  bool alive = true;
  bool ended = false;
  int result = 0;
  std::map<int, CONTROL> controls;
  QButtonGroup* radio_group = nullptr;  // the group the next radio button joins
  int last_kind = 0;
  std::map<int, std::unique_ptr<QTimer>> timers;
};

struct PLAT_MENU_s {
  std::string name;
  QMenu* menu = nullptr;           // a bar is kept as a menu whose entries are its drop-down menus
  std::vector<PLAT_MENU_s*> subs;  // by position; none for plain items
};

namespace {

struct QT_STATE {
  std::unique_ptr<QApplication> app;
  int argc = 0;
  std::vector<char*> argv;
  PLAT_WINDOW main_window = nullptr;
  std::vector<std::unique_ptr<PLAT_WINDOW_s>> windows;
  std::vector<std::unique_ptr<PLAT_MENU_s>> menus;
  int event_mods = -1;
  bool quit = false;
  int quit_code = 0;
  bool running = false;
  int char_width = 8, char_height = 16;
  QFont fixed_font;
  QIcon icon;
  PLAT_WINDOW capture = nullptr;
  std::vector<std::string> file_answers;  // scripted answers of the next file dialogs
  std::vector<int> box_answers;           // ... of the next message boxes
  std::vector<std::string> dialog_shots;  // pictures to take of the next modal dialogs
  std::vector<void (*)(PLAT_WINDOW, void*)> dialog_scripts;  // run in the next modal dialogs
  std::vector<void*> dialog_script_users;
  std::vector<int> popup_answers;  // scripted answers of the next pop-up menus
  std::string last_popup;
  int box_count = 0;
  std::string last_box_text;
  // The application object outlives every static of Qt's own that its destructor would touch,
  // so it is left to the end of the process rather than destroyed among the statics.
  ~QT_STATE() { (void)app.release(); }
};

QT_STATE& qs() {
  static QT_STATE s;
  return s;
}

bool alive(PLAT_WINDOW w) { return w && w->alive; }

int mods_of(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= PLAT_MOD_SHIFT;
  if (m & Qt::ControlModifier) r |= PLAT_MOD_CTRL;
  return r;
}

intptr_t send(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b) {
  if (!alive(w) || !w->proc) return 0;
  return w->proc(w, msg, a, b, w->user);
}

// Sends with the modifier state of the event being delivered.
intptr_t send_input(PLAT_WINDOW w, int msg, intptr_t a, intptr_t b, Qt::KeyboardModifiers m) {
  int saved = qs().event_mods;
  qs().event_mods = mods_of(m);
  intptr_t r = send(w, msg, a, b);
  qs().event_mods = saved;
  return r;
}

int map_key(const QKeyEvent* e) {
  int k = e->key();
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
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return PLAT_KEY_F1 + (k - Qt::Key_F1);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  return 0;
}

// ---- the surface widget of plain windows ----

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

  void Ensure() {
    QSize s = size();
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
    if (!in_paint) update(r);
  }

  void FlushMove() {
    if (!move_waiting_) return;
    move_waiting_ = false;
    send_input(win_, PLAT_MSG_MOUSEMOVE, move_pos_.x(), move_pos_.y(), move_mods_);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    Ensure();
    if (proc_paint && alive(win_)) {
      proc_paint = false;
      if (erase) image.fill(QColor::fromRgb(background));
      erase = true;
      in_paint = true;
      send(win_, PLAT_MSG_PAINT, 0, 0);
      in_paint = false;
    }
    QPainter p(this);
    p.drawImage(e->rect(), image, e->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    Ensure();
    proc_paint = true;
    if (alive(win_)) send(win_, PLAT_MSG_SIZE, width(), height());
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
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    FlushMove();
    int msg = e->button() == Qt::LeftButton    ? PLAT_MSG_LBUTTONUP
              : e->button() == Qt::RightButton ? PLAT_MSG_RBUTTONUP
                                               : 0;
    if (msg) Deliver(msg, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    move_pos_ = Target(e);
    move_mods_ = e->modifiers();
    if (move_waiting_) return;
    move_waiting_ = true;
    QTimer::singleShot(0, this, [this] { FlushMove(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    int k = map_key(e);
    if (!k || !alive(win_) || !send_input(win_, PLAT_MSG_KEYDOWN, k, 0, e->modifiers()))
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
  QPoint Target(QMouseEvent* e) { return e->position().toPoint(); }
  void Deliver(int msg, QMouseEvent* e) {
    QPoint p = Target(e);
    PLAT_WINDOW target = win_;
    if (alive(qs().capture) && qs().capture != win_ && qs().capture->surface) {
      target = qs().capture;
      p = qs().capture->surface->mapFromGlobal(e->globalPosition().toPoint());
    }
    send_input(target, msg, p.x(), p.y(), e->modifiers());
  }

  PLAT_WINDOW win_;
  bool move_waiting_ = false;
  QPoint move_pos_;
  Qt::KeyboardModifiers move_mods_;
};

// ---- top-level windows ----

class MainFrame : public QMainWindow {
 public:
  explicit MainFrame(PLAT_WINDOW w) : win_(w) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (!alive(win_)) return;
    if (!send(win_, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(win_);
  }

 private:
  PLAT_WINDOW win_;
};

class TopFrame : public QWidget {
 public:
  TopFrame(PLAT_WINDOW w, QWidget* owner) : QWidget(owner, Qt::Window), win_(w) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (!alive(win_)) return;
    if (!send(win_, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(win_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    int k = map_key(e);
    if (!k || !alive(win_) || !send_input(win_, PLAT_MSG_KEYDOWN, k, 0, e->modifiers()))
      QWidget::keyPressEvent(e);
  }

 private:
  PLAT_WINDOW win_;
};

class PlatDialog : public QDialog {
 public:
  PlatDialog(PLAT_WINDOW w, QWidget* owner) : QDialog(owner), win_(w) {}

  void reject() override {
    // Escape and the close box become the Cancel command; the procedure decides.
    if (alive(win_)) send(win_, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (!alive(win_)) return;
    if (!send(win_, PLAT_MSG_CLOSE, 0, 0))
      send(win_, PLAT_MSG_COMMAND, PLAT_ID_CANCEL, PLAT_NOTIFY_CLICKED);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !HasDefault()) {
      if (alive(win_)) send(win_, PLAT_MSG_COMMAND, PLAT_ID_OK, PLAT_NOTIFY_CLICKED);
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

PLAT_WINDOW new_window() {
  qs().windows.push_back(std::make_unique<PLAT_WINDOW_s>());
  return qs().windows.back().get();
}

QWidget* owner_widget(PLAT_WINDOW owner) {
  if (alive(owner)) return owner->outer;
  if (alive(qs().main_window)) return qs().main_window->outer;
  return nullptr;
}

CONTROL* control(PLAT_WINDOW w, int id) {
  if (!alive(w)) return nullptr;
  auto it = w->controls.find(id);
  return it == w->controls.end() ? nullptr : &it->second;
}

// ---- controls ----

std::string edit_text(const CONTROL& c) {
  QString t;
  if (auto* pe = qobject_cast<QPlainTextEdit*>(c.widget)) {
    t = pe->toPlainText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  } else if (auto* le = qobject_cast<QLineEdit*>(c.widget)) {
    t = le->text();
  } else if (auto* ab = qobject_cast<QAbstractButton*>(c.widget)) {
    t = ab->text();
  } else if (auto* gb = qobject_cast<QGroupBox*>(c.widget)) {
    t = gb->title();
  } else if (auto* lb = qobject_cast<QLabel*>(c.widget)) {
    t = lb->text();
  } else if (auto* cb = qobject_cast<QComboBox*>(c.widget)) {
    t = cb->currentText();
  }
  QByteArray b = t.toLatin1();
  return std::string(b.constData(), b.size());
}

void set_text(CONTROL& c, const char* text) {
  QString t = L1(text);
  if (auto* pe = qobject_cast<QPlainTextEdit*>(c.widget)) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (c.limit > 0 && t.size() > c.limit) t.truncate(c.limit);
    QSignalBlocker block(pe);
    pe->setPlainText(t);
  } else if (auto* le = qobject_cast<QLineEdit*>(c.widget)) {
    QSignalBlocker block(le);
    le->setText(t);
  } else if (auto* ab = qobject_cast<QAbstractButton*>(c.widget)) {
    ab->setText(t);
  } else if (auto* gb = qobject_cast<QGroupBox*>(c.widget)) {
    gb->setTitle(t);
  } else if (auto* lb = qobject_cast<QLabel*>(c.widget)) {
    lb->setText(t);
  }
}

// Keeps the entries of a sorted list in case-blind order, as the headless backend does.
int sorted_index(QListWidget* l, const QString& t) {
  int lo = 0, hi = l->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (QString::compare(l->item(mid)->text(), t, Qt::CaseInsensitive) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool make_control(PLAT_WINDOW w, int kind, int id, const char* text, int x, int y, int cw, int ch,
                  int flags, bool in_dialog) {
  if (!alive(w)) return false;
  QWidget* parent = w->client;
  QWidget* widget = nullptr;
  CONTROL c;
  c.kind = kind;
  c.flags = flags;
  QString t = L1(text);
  auto command = [w, id](int notify) {
    if (alive(w)) send(w, PLAT_MSG_COMMAND, id, notify);
  };
  bool radio = kind == PLAT_CTL_RADIO || kind == PLAT_CTL_PUSHRADIO;
  if (radio && (!w->radio_group || (flags & PLAT_CTL_GROUP) ||
                (w->last_kind != PLAT_CTL_RADIO && w->last_kind != PLAT_CTL_PUSHRADIO))) {
    w->radio_group = new QButtonGroup(parent);
    w->radio_group->setExclusive(true);
  }
  switch (kind) {
    case PLAT_CTL_STATIC: {
      auto* l = new QLabel(t, parent);
      int align = Qt::AlignTop;
      align |= (flags & PLAT_CTL_CENTER)  ? Qt::AlignHCenter
               : (flags & PLAT_CTL_RIGHT) ? Qt::AlignRight
                                          : Qt::AlignLeft;
      l->setAlignment(Qt::Alignment(align));
      l->setWordWrap(in_dialog);
      widget = l;
      break;
    }
    case PLAT_CTL_BUTTON: {
      auto* b = new QPushButton(t, parent);
      if (in_dialog) {
        b->setAutoDefault(false);
        b->setDefault(flags & PLAT_CTL_DEFAULT);
      } else {
        b->setFocusPolicy(Qt::NoFocus);
      }
      QObject::connect(b, &QPushButton::clicked, b, [command] { command(PLAT_NOTIFY_CLICKED); });
      widget = b;
      break;
    }
    case PLAT_CTL_CHECK: {
      auto* b = new QCheckBox(t, parent);
      b->setChecked(flags & PLAT_CTL_CHECKED);
      if (!in_dialog) b->setFocusPolicy(Qt::NoFocus);
      QObject::connect(b, &QCheckBox::clicked, b, [command] { command(PLAT_NOTIFY_CLICKED); });
      widget = b;
      break;
    }
    case PLAT_CTL_RADIO:
    case PLAT_CTL_PUSHRADIO: {
      QAbstractButton* b;
      if (kind == PLAT_CTL_RADIO) {
        b = new QRadioButton(t, parent);
      } else {
        auto* pb = new QPushButton(t, parent);
        pb->setCheckable(true);
        pb->setAutoDefault(false);
        if (!in_dialog) {
          // Laid out a few characters wide: a size smaller keeps the whole caption visible.
          QFont f = pb->font();
          f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1.0));
          pb->setFont(f);
        }
        b = pb;
      }
      b->setAutoExclusive(false);
      if (!in_dialog) b->setFocusPolicy(Qt::NoFocus);
      w->radio_group->addButton(b);
      c.group = w->radio_group;
      b->setChecked(flags & PLAT_CTL_CHECKED);
      QObject::connect(b, &QAbstractButton::clicked, b,
                       [command] { command(PLAT_NOTIFY_CLICKED); });
      widget = b;
      break;
    }
    case PLAT_CTL_GROUPBOX: {
      auto* g = new QGroupBox(t, parent);
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      widget = g;
      break;
    }
    case PLAT_CTL_EDIT: {
      if (flags & PLAT_CTL_MULTILINE) {
        auto* e = new QPlainTextEdit(parent);
        e->setPlainText(t);
        e->setReadOnly(flags & PLAT_CTL_READONLY);
        e->setTabChangesFocus(true);
        PLAT_WINDOW win = w;
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [win, id, e, command] {
          CONTROL* cc = control(win, id);
          if (cc && cc->limit > 0) {
            QString s = e->toPlainText();
            if (s.size() > cc->limit) {
              QSignalBlocker block(e);
              s.truncate(cc->limit);
              e->setPlainText(s);
              e->moveCursor(QTextCursor::End);
            }
          }
          command(PLAT_NOTIFY_EDITCHANGE);
        });
        widget = e;
      } else {
        auto* e = new QLineEdit(t, parent);
        e->setReadOnly(flags & PLAT_CTL_READONLY);
        QObject::connect(e, &QLineEdit::textEdited, e,
                         [command] { command(PLAT_NOTIFY_EDITCHANGE); });
        widget = e;
      }
      break;
    }
    case PLAT_CTL_LIST: {
      auto* l = new QListWidget(parent);
      QObject::connect(l, &QListWidget::itemSelectionChanged, l,
                       [command] { command(PLAT_NOTIFY_SELCHANGE); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                       [command] { command(PLAT_NOTIFY_DOUBLECLICK); });
      widget = l;
      break;
    }
    case PLAT_CTL_SELECTOR: {
      auto* s = new QComboBox(parent);
      s->setMaxVisibleItems(20);
      QObject::connect(s, &QComboBox::activated, s, [command] { command(PLAT_NOTIFY_SELCHANGE); });
      widget = s;
      break;
    }
    case PLAT_CTL_ICON: {
      auto* l = new QLabel(parent);
      l->setPixmap(qs().icon.pixmap(32, 32));
      widget = l;
      break;
    }
    default: return false;
  }
  w->last_kind = kind;
  // A template gives a selector the height of its open list; the closed box keeps its own.
  if (kind == PLAT_CTL_SELECTOR) ch = std::min(ch, widget->sizeHint().height());
  widget->setGeometry(x, y, cw, ch);
  widget->setEnabled(!(flags & PLAT_CTL_DISABLED));
  widget->show();
  c.widget = widget;
  if (id >= 0) w->controls[id] = c;
  return true;
}

int du_x(int v) { return v * qs().char_width / 4; }
int du_y(int v) { return v * qs().char_height / 8; }

PLAT_WINDOW build_dialog(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                         void* user) {
  const RES_DIALOG* d = res_FindDialog(template_name ? template_name : "");
  if (!d) return nullptr;
  PLAT_WINDOW w = new_window();
  w->class_name = d->name;
  w->proc = proc;
  w->user = user;
  w->dialog = new PlatDialog(w, owner_widget(owner));
  w->outer = w->dialog;
  w->client = w->dialog;
  w->dialog->setWindowTitle(L1(d->caption.c_str()));
  w->dialog->setFixedSize(du_x(d->w), du_y(d->h));
  for (const RES_CONTROL& rc : d->controls)
    make_control(w, rc.kind, rc.id, rc.text.c_str(), du_x(rc.x), du_y(rc.y), du_x(rc.w), du_y(rc.h),
                 rc.flags, true);
  return w;
}

void destroy_widgets(PLAT_WINDOW w) {
  w->timers.clear();
  if (w->outer) {
    w->outer->hide();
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

QImage& surface_of(PLAT_WINDOW w) {
  static QImage none;
  if (!alive(w) || !w->surface) return none;
  w->surface->Ensure();
  return w->surface->image;
}

void touched(PLAT_WINDOW w, const QRect& r) {
  if (alive(w) && w->surface) w->surface->Touched(r);
}

void copy_image(QImage& dst, const uint32_t* pixels, int width, int height, int pitch, int x,
                int y) {
  if (dst.isNull() || !pixels || width <= 0 || height <= 0) return;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(dst.width(), x + width), y1 = std::min(dst.height(), y + height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int r = y0; r < y1; ++r) {
    const uint32_t* src = pixels + (size_t)(r - y) * pitch + (x0 - x);
    auto* out = reinterpret_cast<uint32_t*>(dst.scanLine(r)) + x0;
    for (int c = 0, n = x1 - x0; c < n; ++c) out[c] = src[c] | 0xFF000000u;
  }
}

void plot(QImage& img, int x, int y, uint32_t color, int pen) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  auto* p = reinterpret_cast<uint32_t*>(img.scanLine(y)) + x;
  if (pen == PLAT_PEN_XOR)
    *p ^= (color & 0xFFFFFFu);
  else
    *p = (color & 0xFFFFFFu) | 0xFF000000u;
}

QString filter_string(const PLAT_FILE_FILTER& f) {
  QString pattern = L1(f.pattern);
  pattern.replace(';', ' ');
  return QStringLiteral("%1 (%2)").arg(L1(f.description), pattern);
}

}  // namespace

// ---- start-up and main loop ----

bool plat_Init(int argc, char** argv, std::string* error) {
  if (qs().app) return true;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!qpa || !*qpa) && (!display || !*display) && (!wayland || !*wayland)) {
    if (error)
      *error =
          "no display: run under a desktop session, under xvfb-run, or set "
          "QT_QPA_PLATFORM=offscreen";
    return false;
  }
  qs().argc = argc;
  qs().argv.assign(argv, argv + argc);
  qs().argv.push_back(nullptr);
  qs().app = std::make_unique<QApplication>(qs().argc, qs().argv.data());
  QApplication::setApplicationName(QStringLiteral("missioned"));
  for (const QT_EMBEDDED_RESOURCE* r = qt_embedded_resources; r->kind; ++r) {
    if (!std::strcmp(r->kind, "xpm")) {
      QPixmap pm;
      if (pm.loadFromData(reinterpret_cast<const uchar*>(r->text), std::strlen(r->text), "XPM"))
        qs().icon = QIcon(pm);
    } else {
      res_Add(r->kind, r->name, r->text);
    }
  }
  if (!qs().icon.isNull()) QApplication::setWindowIcon(qs().icon);
  // Logging off or shutting down asks the main window as its close box does; when it stays
  // open the session's end is cancelled.
  QObject::connect(qs().app.get(), &QGuiApplication::commitDataRequest, qs().app.get(),
                   [](QSessionManager& manager) {
                     PLAT_WINDOW main = qs().main_window;
                     if (!alive(main)) return;
                     if (!send(main, PLAT_MSG_CLOSE, 0, 0)) plat_DestroyWindow(main);
                     if (alive(main)) manager.cancel();
                   });
  // The layout unit: the system's fixed-pitch font a third larger than the text of the controls,
  // so the captions the layout gives a few characters fit their buttons.
  qs().fixed_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  {
    QFont ui = QApplication::font();
    double pt = ui.pointSizeF() > 0 ? ui.pointSizeF() : 9.0;
    qs().fixed_font.setPointSizeF(pt * 4.0 / 3.0);
  }
  QFontMetrics fm(qs().fixed_font);
  qs().char_width = std::max(1, fm.averageCharWidth());
  qs().char_height = std::max(1, fm.height() + std::max(0, fm.leading()));
  return true;
}

int plat_RunMainLoop() {
  if (!qs().app) return 1;
  if (qs().quit) return qs().quit_code;
  qs().running = true;
  // MD_SCREENSHOT=file.png saves a picture of the main window once it has been shown for
  // MD_SCREENSHOT_DELAY ms (default 500); MD_SCREENSHOT_QUIT=1 then ends the program.
  if (const char* shot = std::getenv("MD_SCREENSHOT")) {
    const char* delay = std::getenv("MD_SCREENSHOT_DELAY");
    std::string path = shot;
    bool quit = std::getenv("MD_SCREENSHOT_QUIT") != nullptr;
    QTimer::singleShot(delay ? std::atoi(delay) : 500, qs().app.get(), [path, quit] {
      if (!qt_GrabWindow(qs().main_window, path.c_str()))
        std::fprintf(stderr, "missioned: could not write %s\n", path.c_str());
      if (quit) QCoreApplication::exit(0);
    });
  }
  int code = QApplication::exec();
  qs().running = false;
  // Windows still open go now, while the platform plugin is still there.
  for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return qs().quit ? qs().quit_code : code;
}

void plat_PostQuit(int code) {
  qs().quit = true;
  qs().quit_code = code;
  if (qs().app) QCoreApplication::exit(code);
}

PLAT_WINDOW plat_MainWindow() { return qs().main_window; }
void plat_SetMainWindow(PLAT_WINDOW window) { qs().main_window = window; }

// ---- message boxes ----

int plat_MessageBox(PLAT_WINDOW owner, const char* text, const char* caption, int flags) {
  if (!qs().app) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return PLAT_IDOK;
  }
  QMessageBox box(owner_widget(owner));
  box.setWindowTitle(caption ? L1(caption) : QStringLiteral("Mission Editor"));
  box.setText(L1(text));
  switch (flags & PLAT_MB_ICONS) {
    case PLAT_MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case PLAT_MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case PLAT_MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case PLAT_MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (flags & PLAT_MB_BUTTONS) {
    case PLAT_MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case PLAT_MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  ++qs().box_count;
  qs().last_box_text = text ? text : "";
  if (!qs().box_answers.empty()) {
    int answer = qs().box_answers.front();
    qs().box_answers.erase(qs().box_answers.begin());
    QTimer::singleShot(50, &box, [&box, answer] {
      box.done(answer == PLAT_IDYES      ? QMessageBox::Yes
               : answer == PLAT_IDNO     ? QMessageBox::No
               : answer == PLAT_IDCANCEL ? QMessageBox::Cancel
                                         : QMessageBox::Ok);
    });
  }
  int r = box.exec();
  switch (r) {
    case QMessageBox::Yes: return PLAT_IDYES;
    case QMessageBox::No: return PLAT_IDNO;
    case QMessageBox::Cancel: return PLAT_IDCANCEL;
    default:
      // A Yes/No box closed by the window manager answers No.
      return (flags & PLAT_MB_BUTTONS) == PLAT_MB_YESNO         ? PLAT_IDNO
             : (flags & PLAT_MB_BUTTONS) == PLAT_MB_YESNOCANCEL ? PLAT_IDCANCEL
                                                                : PLAT_IDOK;
  }
}

int plat_KeyMods() {
  if (qs().event_mods >= 0) return qs().event_mods;
  if (!qs().app) return 0;
  return mods_of(QGuiApplication::queryKeyboardModifiers());
}

// ---- windows ----

PLAT_WINDOW plat_CreateWindow(PLAT_WINDOW parent, const char* class_name, const char* title, int x,
                              int y, int w, int h, int flags, PLAT_WNDPROC proc, void* user) {
  if (!qs().app) return nullptr;
  PLAT_WINDOW win = new_window();
  win->class_name = class_name ? class_name : "";
  win->flags = flags;
  win->proc = proc;
  win->user = user;
  uint32_t bg = (flags & PLAT_WS_BG_BLACK)   ? 0x000000
                : (flags & PLAT_WS_BG_WHITE) ? 0xFFFFFF
                                             : 0xC0C0C0;
  if (flags & PLAT_WS_CHILD) {
    if (!alive(parent) || !parent->client) return nullptr;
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
    frame->setGeometry(x, y, std::max(1, w), std::max(1, h));
  } else if (!parent && !alive(qs().main_window)) {
    // The first top-level window without an owner is the main window with its menu bar.
    win->main = new MainFrame(win);
    win->surface = new SurfaceWidget(win, win->main);
    win->main->setCentralWidget(win->surface);
    // Buttons laid out a few characters wide keep their whole caption.
    win->surface->setStyleSheet(QStringLiteral("QPushButton { padding: 0px 1px; }"));
    win->outer = win->main;
    win->main->setWindowTitle(L1(title));
    win->main->resize(w > 0 ? w : 1280, h > 0 ? h : 800);
  } else {
    auto* top = new TopFrame(win, owner_widget(parent));
    auto* lay = new QVBoxLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    win->surface = new SurfaceWidget(win, top);
    lay->addWidget(win->surface);
    if (w > 0 && h > 0) win->surface->setFixedSize(w, h);
    if (flags & PLAT_WS_HSCROLL) {
      win->hscroll = new QScrollBar(Qt::Horizontal, top);
      win->hscroll->setPageStep(1);
      lay->addWidget(win->hscroll);
      PLAT_WINDOW self = win;
      QObject::connect(win->hscroll, &QScrollBar::actionTriggered, win->hscroll,
                       [self](int action) {
                         if (!alive(self) || !self->hscroll) return;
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
                         int pos = self->hscroll->sliderPosition();
                         // The procedure places the thumb itself; undo Qt's own step.
                         if (code != PLAT_SB_THUMBTRACK)
                           self->hscroll->setSliderPosition(self->hscroll->value());
                         send(self, PLAT_MSG_HSCROLL, code, pos);
                       });
      QObject::connect(win->hscroll, &QScrollBar::sliderReleased, win->hscroll, [self] {
        if (alive(self) && self->hscroll)
          send(self, PLAT_MSG_HSCROLL, PLAT_SB_THUMBPOSITION, self->hscroll->sliderPosition());
      });
    }
    win->outer = top;
    top->setWindowTitle(L1(title));
    top->setAttribute(Qt::WA_DeleteOnClose, false);
    top->layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  win->client = win->surface;
  win->surface->background = bg;
  win->surface->setCursor((flags & PLAT_WS_CROSSCURSOR) ? Qt::CrossCursor : Qt::ArrowCursor);
  win->surface->setFocusPolicy((flags & PLAT_WS_NOFOCUS) ? Qt::NoFocus : Qt::StrongFocus);
  win->surface->Ensure();
  send(win, PLAT_MSG_CREATE, 0, 0);
  if (!alive(win)) return nullptr;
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
    win->outer->show();
  }
  return win;
}

void plat_DestroyWindow(PLAT_WINDOW window) {
  if (!alive(window)) return;
  send(window, PLAT_MSG_DESTROY, 0, 0);
  window->alive = false;
  // Panes, strips and modeless windows owned by this one go with it (Qt deletes their widgets
  // with it); they are told first.
  auto owned_by = [](QWidget* child, QWidget* root) {
    for (QWidget* p = child ? child->parentWidget() : nullptr; p; p = p->parentWidget())
      if (p == root) return true;
    return false;
  };
  for (auto& w : qs().windows)
    if (alive(w.get()) && w->outer && window->outer && owned_by(w->outer, window->outer)) {
      send(w.get(), PLAT_MSG_DESTROY, 0, 0);
      w->alive = false;
      w->outer = nullptr;  // deleted with the parent
      w->timers.clear();
    }
  if (qs().capture == window) plat_ReleaseCapture();
  if (window->dialog && window->dialog->isModal()) {
    window->dialog->done(window->result);
    window->controls.clear();
    return;  // the modal loop owns the dialog until it returns
  }
  destroy_widgets(window);
  if (qs().main_window == window) qs().main_window = nullptr;
}

void plat_SetWindowText(PLAT_WINDOW window, const char* text) {
  if (alive(window) && window->outer) window->outer->setWindowTitle(L1(text));
}

int plat_GetWindowText(PLAT_WINDOW window, char* buf, int size) {
  QByteArray t;
  if (alive(window) && window->outer) t = window->outer->windowTitle().toLatin1();
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return t.size();
}

void plat_MoveWindow(PLAT_WINDOW window, int x, int y, int w, int h) {
  if (alive(window) && window->outer)
    window->outer->setGeometry(x, y, std::max(1, w), std::max(1, h));
}

void plat_GetClientSize(PLAT_WINDOW window, int* w, int* h) {
  int cw = 0, ch = 0;
  if (alive(window) && window->client) {
    if (window->outer && window->outer->layout()) window->outer->layout()->activate();
    cw = window->client->width();
    ch = window->client->height();
  }
  if (w) *w = cw;
  if (h) *h = ch;
}

void plat_InvalidateWindow(PLAT_WINDOW window, int erase) {
  if (!alive(window)) return;
  if (window->surface) {
    window->surface->proc_paint = true;
    window->surface->erase = window->surface->erase && erase;
    if (!window->surface->in_paint) window->surface->update();
  } else if (window->outer) {
    window->outer->update();
  }
}

void plat_UpdateWindow(PLAT_WINDOW window) {
  if (alive(window) && window->surface && window->surface->proc_paint && !window->surface->in_paint)
    window->surface->repaint();
}

void plat_SetFocus(PLAT_WINDOW window) {
  if (alive(window) && window->client) window->client->setFocus();
}

intptr_t plat_SendCommand(PLAT_WINDOW window, int id, int notify) {
  return send(window, PLAT_MSG_COMMAND, id, notify);
}

void plat_SetScrollRange(PLAT_WINDOW window, int min, int max) {
  if (alive(window) && window->hscroll) window->hscroll->setRange(min, max);
}
void plat_SetScrollPos(PLAT_WINDOW window, int pos) {
  if (alive(window) && window->hscroll) {
    window->hscroll->setValue(pos);
    window->hscroll->setSliderPosition(pos);
  }
}
int plat_GetScrollPos(PLAT_WINDOW window) {
  return alive(window) && window->hscroll ? window->hscroll->value() : 0;
}

void plat_FontMetrics(int* char_width, int* char_height) {
  if (char_width) *char_width = qs().char_width;
  if (char_height) *char_height = qs().char_height;
}

// ---- timer, capture, pending moves ----

void plat_SetTimer(PLAT_WINDOW window, int id, int period_ms) {
  if (!alive(window)) return;
  auto t = std::make_unique<QTimer>();
  t->setInterval(std::max(1, period_ms));
  QObject::connect(t.get(), &QTimer::timeout, t.get(), [window, id] {
    if (alive(window)) send(window, PLAT_MSG_TIMER, id, 0);
  });
  t->start();
  window->timers[id] = std::move(t);
}

void plat_KillTimer(PLAT_WINDOW window, int id) {
  if (alive(window)) window->timers.erase(id);
}

void plat_SetCapture(PLAT_WINDOW window) {
  if (!alive(window) || !window->surface) return;
  qs().capture = window;
  if (window->surface->isVisible() && QGuiApplication::platformName() != "offscreen")
    window->surface->grabMouse();
}

void plat_ReleaseCapture() {
  PLAT_WINDOW w = qs().capture;
  qs().capture = nullptr;
  if (alive(w) && w->surface && QWidget::mouseGrabber() == w->surface) w->surface->releaseMouse();
}

// Moves are coalesced (see the top of this file), so none is ever waiting behind the one being
// handled.
bool plat_IsMovePending(PLAT_WINDOW) { return false; }

// ---- controls ----

bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags) {
  return make_control(window, kind, id, text, x, y, w, h, flags, window && window->dialog);
}

// ---- dialogs ----

int plat_DialogBox(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc, void* user) {
  if (!qs().app) return -1;
  PLAT_WINDOW w = build_dialog(owner, template_name, proc, user);
  if (!w) return -1;
  w->dialog->setModal(true);
  send(w, PLAT_MSG_INITDIALOG, 0, 0);
  if (!w->ended && !qs().dialog_shots.empty()) {
    // End-to-end tests: a picture of the dialog, then it is closed as a user would close it.
    std::string shot = qs().dialog_shots.front();
    qs().dialog_shots.erase(qs().dialog_shots.begin());
    PLAT_WINDOW self = w;
    QTimer::singleShot(60, w->dialog, [self, shot] {
      if (!shot.empty()) self->dialog->grab().save(QString::fromLocal8Bit(shot.c_str()), "PNG");
      for (int command : {PLAT_ID_CANCEL, PLAT_ID_OK})
        if (alive(self) && !self->ended) send(self, PLAT_MSG_COMMAND, command, PLAT_NOTIFY_CLICKED);
      if (alive(self) && !self->ended) plat_EndDialog(self, PLAT_IDCANCEL);
    });
  }
  if (!w->ended && !qs().dialog_scripts.empty()) {
    // End-to-end tests: a script plays the user in the dialog once it is on screen.
    auto script = qs().dialog_scripts.front();
    void* script_user = qs().dialog_script_users.front();
    qs().dialog_scripts.erase(qs().dialog_scripts.begin());
    qs().dialog_script_users.erase(qs().dialog_script_users.begin());
    PLAT_WINDOW self = w;
    QTimer::singleShot(60, w->dialog, [self, script, script_user] {
      if (alive(self) && !self->ended) script(self, script_user);
      if (alive(self) && !self->ended) plat_EndDialog(self, PLAT_IDCANCEL);
    });
  }
  if (!w->ended) {
    w->dialog->exec();
  }
  int result = w->result;
  if (w->alive) {
    send(w, PLAT_MSG_DESTROY, 0, 0);
    w->alive = false;
  }
  PlatDialog* d = w->dialog;
  w->dialog = nullptr;
  w->outer = nullptr;
  w->client = nullptr;
  w->controls.clear();
  delete d;
  return result;
}

void plat_EndDialog(PLAT_WINDOW dialog, int result) {
  if (!dialog || dialog->ended) return;
  dialog->ended = true;
  dialog->result = result;
  if (dialog->dialog && dialog->dialog->isModal()) dialog->dialog->done(result);
}

PLAT_WINDOW plat_CreateModeless(PLAT_WINDOW owner, const char* template_name, PLAT_DLGPROC proc,
                                void* user) {
  if (!qs().app) return nullptr;
  PLAT_WINDOW w = build_dialog(owner, template_name, proc, user);
  if (!w) return nullptr;
  w->dialog->setModal(false);
  send(w, PLAT_MSG_INITDIALOG, 0, 0);
  if (alive(w) && w->dialog) w->dialog->show();
  return alive(w) ? w : nullptr;
}

// ---- controls by id ----

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text) {
  if (CONTROL* c = control(window, id)) set_text(*c, text);
}

int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size) {
  std::string t;
  if (CONTROL* c = control(window, id)) t = edit_text(*c);
  if (!buf || size <= 0) return (int)t.size();
  int n = std::min<int>(t.size(), size - 1);
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
  return n;
}

void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars) {
  CONTROL* c = control(window, id);
  if (!c) return;
  c->limit = max_chars;
  if (auto* le = qobject_cast<QLineEdit*>(c->widget))
    le->setMaxLength(max_chars > 0 ? max_chars : 32767);
  if (auto* pe = qobject_cast<QPlainTextEdit*>(c->widget)) {
    if (max_chars > 0 && pe->toPlainText().size() > max_chars) {
      QSignalBlocker block(pe);
      pe->setPlainText(pe->toPlainText().left(max_chars));
    }
  }
}

void plat_CheckItem(PLAT_WINDOW window, int id, int checked) {
  CONTROL* c = control(window, id);
  if (!c) return;
  auto* b = qobject_cast<QAbstractButton*>(c->widget);
  if (!b) return;
  if (c->group && !checked) {
    // An exclusive group does not let its checked button be cleared directly.
    c->group->setExclusive(false);
    b->setChecked(false);
    c->group->setExclusive(true);
  } else {
    b->setChecked(checked != 0);
  }
}

int plat_IsItemChecked(PLAT_WINDOW window, int id) {
  CONTROL* c = control(window, id);
  auto* b = c ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
  return b && b->isChecked() ? 1 : 0;
}

void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id) {
  for (int i = first_id; i <= last_id; ++i)
    if (i != id) plat_CheckItem(window, i, 0);
  plat_CheckItem(window, id, 1);
}

void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (CONTROL* c = control(window, id)) c->widget->setEnabled(enabled != 0);
}

void plat_ShowItem(PLAT_WINDOW window, int id, int visible) {
  if (CONTROL* c = control(window, id)) c->widget->setVisible(visible != 0);
}

namespace {
QComboBox* selector(PLAT_WINDOW w, int id) {
  CONTROL* c = control(w, id);
  return c ? qobject_cast<QComboBox*>(c->widget) : nullptr;
}
QListWidget* list(PLAT_WINDOW w, int id) {
  CONTROL* c = control(w, id);
  return c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
}
}  // namespace

void plat_SelectorClear(PLAT_WINDOW window, int id) {
  if (QComboBox* s = selector(window, id)) {
    QSignalBlocker block(s);
    s->clear();
  }
}
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value) {
  QComboBox* s = selector(window, id);
  if (!s) return -1;
  QSignalBlocker block(s);
  int index = s->count();
  if (control(window, id)->flags & PLAT_CTL_SORTED) {
    // Case-blind order, as the list boxes and the headless backend keep it.
    QString t = L1(text);
    int lo = 0, hi = s->count();
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (QString::compare(s->itemText(mid), t, Qt::CaseInsensitive) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    index = lo;
  }
  int current = s->currentIndex();
  s->insertItem(index, L1(text), value);
  // A new selector has no entry selected; inserting keeps the selected entry.
  s->setCurrentIndex(current < 0 ? -1 : (current >= index ? current + 1 : current));
  return index;
}
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value) {
  QComboBox* s = selector(window, id);
  if (!s || !s->count()) return;
  QSignalBlocker block(s);
  int i = s->findData(value);
  s->setCurrentIndex(i < 0 ? 0 : i);
}
int plat_SelectorValue(PLAT_WINDOW window, int id) {
  QComboBox* s = selector(window, id);
  if (!s || !s->count()) return -1;
  int i = s->currentIndex() < 0 ? 0 : s->currentIndex();
  return s->itemData(i).toInt();
}
int plat_SelectorCount(PLAT_WINDOW window, int id) {
  QComboBox* s = selector(window, id);
  return s ? s->count() : 0;
}
void plat_SelectorSetIndex(PLAT_WINDOW window, int id, int index) {
  QComboBox* s = selector(window, id);
  if (!s) return;
  QSignalBlocker block(s);
  s->setCurrentIndex(index >= 0 && index < s->count() ? index : -1);
}
int plat_SelectorIndex(PLAT_WINDOW window, int id) {
  QComboBox* s = selector(window, id);
  return s ? s->currentIndex() : -1;
}

void plat_ListClear(PLAT_WINDOW window, int id) {
  if (QListWidget* l = list(window, id)) {
    QSignalBlocker block(l);
    l->clear();
  }
}
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  QSignalBlocker block(l);
  CONTROL* c = control(window, id);
  int index = (c->flags & PLAT_CTL_SORTED) ? sorted_index(l, L1(text)) : l->count();
  l->insertItem(index, L1(text));
  return index;
}
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  QSignalBlocker block(l);
  if (index < 0 || index > l->count()) index = l->count();
  l->insertItem(index, L1(text));
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  QListWidget* l = list(window, id);
  if (!l || index < 0 || index >= l->count()) return;
  QSignalBlocker block(l);
  delete l->takeItem(index);
}
int plat_ListCount(PLAT_WINDOW window, int id) {
  QListWidget* l = list(window, id);
  return l ? l->count() : 0;
}
int plat_ListSelection(PLAT_WINDOW window, int id) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  QList<QListWidgetItem*> sel = l->selectedItems();
  return sel.isEmpty() ? -1 : l->row(sel.first());
}
void plat_ListSetSelection(PLAT_WINDOW window, int id, int index) {
  QListWidget* l = list(window, id);
  if (!l) return;
  QSignalBlocker block(l);
  if (index >= 0 && index < l->count()) {
    l->setCurrentRow(index);
    l->scrollToItem(l->item(index));
  } else {
    l->clearSelection();
    l->setCurrentRow(-1);
  }
}
int plat_ListGetText(PLAT_WINDOW window, int id, int index, char* buf, int size) {
  QListWidget* l = list(window, id);
  if (!l || index < 0 || index >= l->count()) {
    if (buf && size > 0) buf[0] = 0;
    return -1;
  }
  QByteArray t = l->item(index)->text().toLatin1();
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return t.size();
}

// ---- menus ----

namespace {

PLAT_MENU_s* build_menu(const std::string& name, const std::vector<RES_MENU_ITEM>& items) {
  qs().menus.push_back(std::make_unique<PLAT_MENU_s>());
  PLAT_MENU_s* m = qs().menus.back().get();
  m->name = name;
  m->menu = new QMenu();
  int pos = 0;
  for (const RES_MENU_ITEM& it : items) {
    if (it.kind == RES_MENU_ITEM::SEPARATOR) {
      m->menu->addSeparator();
      m->subs.push_back(nullptr);
    } else if (it.kind == RES_MENU_ITEM::POPUP) {
      PLAT_MENU_s* sub = build_menu(name + "#" + std::to_string(pos), it.items);
      sub->menu->setTitle(L1(it.text.c_str()));
      m->menu->addMenu(sub->menu);
      m->subs.push_back(sub);
    } else {
      QAction* a = m->menu->addAction(L1(it.text.c_str()));
      a->setData(it.command);
      m->subs.push_back(nullptr);
    }
    ++pos;
  }
  return m;
}

QAction* find_action(QMenu* menu, int command) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions()) {
    if (a->menu()) {
      if (QAction* f = find_action(a->menu(), command)) return f;
    } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == command) {
      return a;
    }
  }
  return nullptr;
}

}  // namespace

PLAT_MENU plat_LoadMenu(const char* name) {
  const RES_MENU* r = res_FindMenu(name ? name : "");
  if (!r || !qs().app) return nullptr;
  return build_menu(r->name, r->items);
}

PLAT_MENU plat_SubMenu(PLAT_MENU menu, int pos) {
  if (!menu || pos < 0 || pos >= (int)menu->subs.size()) return nullptr;
  return menu->subs[pos];
}

void plat_SetMenu(PLAT_WINDOW window, PLAT_MENU menu) {
  if (!alive(window) || !window->main || !menu) return;
  QMenuBar* bar = window->main->menuBar();
  bar->clear();
  for (QAction* a : menu->menu->actions()) bar->addAction(a);
  QObject::connect(menu->menu, &QMenu::triggered, bar, [window](QAction* a) {
    if (alive(window) && a->data().isValid()) send(window, PLAT_MSG_COMMAND, a->data().toInt(), 0);
  });
}

bool plat_MenuSetItemText(PLAT_MENU menu, int command, const char* text) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  if (!a) return false;
  a->setText(L1(text));
  return true;
}

bool plat_MenuSetTopText(PLAT_MENU menu, int pos, const char* text) {
  if (!menu || pos < 0) return false;
  QList<QAction*> acts = menu->menu->actions();
  if (pos >= acts.size()) return false;
  acts[pos]->setText(L1(text));
  return true;
}

int plat_MenuGetItemText(PLAT_MENU menu, int command, char* buf, int size) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  QByteArray t = a ? a->text().toLatin1() : QByteArray();
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return a ? t.size() : -1;
}

int plat_MenuGetTopText(PLAT_MENU menu, int pos, char* buf, int size) {
  QByteArray t;
  bool ok = false;
  if (menu && pos >= 0 && pos < menu->menu->actions().size()) {
    t = menu->menu->actions()[pos]->text().toLatin1();
    ok = true;
  }
  if (buf && size > 0) {
    int n = std::min<int>(t.size(), size - 1);
    std::memcpy(buf, t.constData(), n);
    buf[n] = 0;
  }
  return ok ? t.size() : -1;
}

void plat_MenuCheckItem(PLAT_MENU menu, int command, int checked) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  if (!a) return;
  a->setCheckable(true);
  a->setChecked(checked != 0);
}

int plat_MenuIsItemChecked(PLAT_MENU menu, int command) {
  QAction* a = menu ? find_action(menu->menu, command) : nullptr;
  return a ? (a->isChecked() ? 1 : 0) : -1;
}

int plat_TrackPopupMenu(PLAT_MENU menu, PLAT_WINDOW window, int x, int y) {
  if (!menu || !alive(window) || !window->client) return 0;
  qs().last_popup = menu->name;
  if (!qs().popup_answers.empty()) {
    int command = qs().popup_answers.front();
    qs().popup_answers.erase(qs().popup_answers.begin());
    return command && find_action(menu->menu, command) ? command : 0;
  }
  QAction* a = menu->menu->exec(window->client->mapToGlobal(QPoint(x, y)));
  return a && a->data().isValid() ? a->data().toInt() : 0;
}

// ---- file dialogs ----

namespace {

bool run_file_dialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& f, bool save, char* path,
                     int size) {
  if (!qs().app || !path || size <= 0) return false;
  QFileDialog dlg(owner_widget(owner));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setDirectory(QDir::currentPath());
  dlg.setNameFilter(filter_string(f));
  if (f.default_ext && *f.default_ext) dlg.setDefaultSuffix(L1(f.default_ext));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setWindowTitle(save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  for (;;) {
    if (!qs().file_answers.empty()) {
      // A scripted answer (end-to-end tests) stands for the user's choice in the dialog.
      std::string answer = qs().file_answers.front();
      qs().file_answers.erase(qs().file_answers.begin());
      if (answer.empty() || (int)answer.size() >= size) return false;
      std::memcpy(path, answer.data(), answer.size());
      path[answer.size()] = 0;
      return true;
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    QString chosen = dlg.selectedFiles().first();
    if (!save && !QFileInfo::exists(chosen)) {
      QString q = QStringLiteral("%1\nThis file does not exist.\nCreate the file?")
                      .arg(QFileInfo(chosen).fileName());
      if (QMessageBox::question(&dlg, dlg.windowTitle(), q) != QMessageBox::Yes) continue;
    }
    QByteArray b = QDir::toNativeSeparators(chosen).toLatin1();
    if (b.size() >= size) {
      QMessageBox::warning(&dlg, dlg.windowTitle(), QStringLiteral("The path is too long."));
      continue;
    }
    std::memcpy(path, b.constData(), b.size());
    path[b.size()] = 0;
    return true;
  }
}

}  // namespace

bool plat_OpenFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return run_file_dialog(owner, filter, false, path, size);
}

bool plat_SaveFileDialog(PLAT_WINDOW owner, const PLAT_FILE_FILTER& filter, char* path, int size) {
  return run_file_dialog(owner, filter, true, path, size);
}

// ---- 2D drawing ----

void plat_DrawImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                    int x, int y) {
  QImage& img = surface_of(window);
  copy_image(img, pixels, width, height, pitch, x, y);
  touched(window, QRect(x, y, width, height));
}

void plat_StretchImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height, int pitch,
                       int x, int y, int w, int h) {
  QImage& img = surface_of(window);
  if (img.isNull() || !pixels || width <= 0 || height <= 0) return;
  QImage src(reinterpret_cast<const uchar*>(pixels), width, height, pitch * 4,
             QImage::Format_RGB32);
  QPainter p(&img);
  p.drawImage(QRect(x, y, w, h), src);
  touched(window, QRect(x, y, w, h));
}

void plat_PresentImage(PLAT_WINDOW window, const uint32_t* pixels, int width, int height,
                       int pitch) {
  plat_DrawImage(window, pixels, width, height, pitch, 0, 0);
}

void plat_DrawLine(PLAT_WINDOW window, int x0, int y0, int x1, int y1, uint32_t color, int pen) {
  QImage& img = surface_of(window);
  if (img.isNull()) return;
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // Long lines far outside the surface are cut to it first would be faster; the editor's lines
  // are short (the rubber band and the strip grid).
  for (int guard = 0; guard < 1 << 16; ++guard) {
    plot(img, x, y, color, pen);
    if (x == x1 && y == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  touched(window, QRect(QPoint(std::min(x0, x1), std::min(y0, y1)),
                        QPoint(std::max(x0, x1), std::max(y0, y1))));
}

void plat_FillRect(PLAT_WINDOW window, int x, int y, int w, int h, uint32_t color) {
  QImage& img = surface_of(window);
  if (img.isNull()) return;
  QPainter p(&img);
  p.fillRect(QRect(x, y, w, h), QColor::fromRgb(color & 0xFFFFFF));
  touched(window, QRect(x, y, w, h));
}

void plat_DrawText(PLAT_WINDOW window, int x, int y, const char* text, int align) {
  QImage& img = surface_of(window);
  if (img.isNull() || !window->surface) return;
  QPainter p(&img);
  QFont f = window->surface->font();
  p.setFont(f);
  p.setPen(Qt::black);
  QFontMetrics fm(f);
  QString t = L1(text);
  int w = fm.horizontalAdvance(t);
  int left = align == PLAT_TEXT_RIGHT ? x - w : x;
  p.drawText(left, y + fm.ascent(), t);
  touched(window, QRect(left, y, w + 1, fm.height()));
}

// ---- for the backend's own tests and the screenshot switch ----

bool qt_GrabWindow(PLAT_WINDOW window, const char* png_path) {
  if (!alive(window) || !window->outer) return false;
  QPixmap pm = window->outer->grab();
  return pm.save(QString::fromLocal8Bit(png_path), "PNG");
}

void qt_ProcessEvents() {
  if (qs().app) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void* qt_Widget(PLAT_WINDOW window) { return alive(window) ? window->outer : nullptr; }
void* qt_ClientWidget(PLAT_WINDOW window) { return alive(window) ? window->client : nullptr; }

uint32_t qt_SurfacePixel(PLAT_WINDOW window, int x, int y) {
  QImage& img = surface_of(window);
  if (img.isNull() || x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;
  return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x] & 0xFFFFFFu;
}

void qt_AnswerNextFileDialog(const char* path) { qs().file_answers.push_back(path ? path : ""); }
void qt_AnswerNextMessageBox(int answer) { qs().box_answers.push_back(answer); }
int qt_MessageBoxCount() { return qs().box_count; }
const char* qt_LastMessageBoxText() { return qs().last_box_text.c_str(); }

void qt_SendMouse(PLAT_WINDOW window, int msg, int x, int y, int mods) {
  if (!alive(window) || !window->client) return;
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
    default: break;
  }
  QWidget* w = window->client;
  QPointF local(x, y);
  QMouseEvent e(type, local, w->mapToGlobal(local), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), m);
  QCoreApplication::sendEvent(w, &e);
}

void qt_SendKey(PLAT_WINDOW window, int plat_key, int mods) {
  if (!alive(window) || !window->client) return;
  Qt::KeyboardModifiers m;
  if (mods & PLAT_MOD_SHIFT) m |= Qt::ShiftModifier;
  if (mods & PLAT_MOD_CTRL) m |= Qt::ControlModifier;
  int k = plat_key;
  if (plat_key >= PLAT_KEY_NUMPAD0 && plat_key <= PLAT_KEY_NUMPAD9) {
    k = Qt::Key_0 + (plat_key - PLAT_KEY_NUMPAD0);
    m |= Qt::KeypadModifier;
  } else if (plat_key >= PLAT_KEY_F1 && plat_key <= PLAT_KEY_F12) {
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
  qs().dialog_shots.push_back(png_path ? png_path : "");
}

void qt_ScriptNextDialog(void (*script)(PLAT_WINDOW dialog, void* user), void* user) {
  qs().dialog_scripts.push_back(script);
  qs().dialog_script_users.push_back(user);
}

void qt_AnswerNextPopup(int command) { qs().popup_answers.push_back(command); }
const char* qt_LastPopupName() { return qs().last_popup.c_str(); }
