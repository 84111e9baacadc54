// The Qt backend: controls, made in windows and dialogs and reached by id.
#include <QKeyEvent>
#include <QValidator>
#include <functional>

#include "platform/editfilter.h"
#include "platform/qt/qt_private.h"

// Makes a Qt widget for a control kind, keeps it in the window's map under its id, and gives the
// rest of the program ways to read and change it by that id. A user's action goes from a Qt signal
// through the command lambda of qtb_MakeControl to the window's procedure, as PLAT_MSG_COMMAND
// with the id and a notification code. The plat_ functions go the other way: they look the control
// up, cast its widget to the type they need, and do nothing or return a default when the window is
// dead, the id unknown or the kind wrong. Where a program's change could come back as a command,
// signals are blocked around it.
QT_CONTROL* qtb_Control(PLAT_WINDOW w, int id) {
  if (!qtb_Alive(w)) return nullptr;
  auto it = w->controls.find(id);
  return it == w->controls.end() ? nullptr : &it->second;
}

namespace {

// The typing rules of platform/editfilter.h for a one-line edit: the whole text after each
// keystroke or paste is filtered; a text the rules refuse leaves the edit as it was. Texts the
// program sets are not filtered.
class EditRules : public QValidator {
 public:
  EditRules(int flags, QObject* parent) : QValidator(parent), flags_(flags) {}
  // A validator may rewrite its input, so the text as editfilter_Apply leaves it is written back
  // for the edit to show. Intermediate is not returned: a text is either taken or refused at once.
  State validate(QString& input, int&) const override {
    QByteArray bytes = input.toLatin1();
    std::string text(bytes.constData(), bytes.size());
    if (!editfilter_Apply(flags_, text)) return Invalid;
    input = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return Acceptable;
  }

 private:
  int flags_;
};

// The Up and Down keys of a history edit: the notifications, instead of the cursor's moves.
class HistoryKeys : public QObject {
 public:
  // The parent owns the filter; qtb_MakeControl passes the watched edit itself, so both go
  // together.
  HistoryKeys(std::function<void(int)> command, QObject* parent)
      : QObject(parent), command_(std::move(command)) {}
  // Returning true keeps the key press from the edit. Everything else, the release of the same
  // keys included, passes on.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        command_(key == Qt::Key_Up ? PLAT_NOTIFY_PREVIOUS : PLAT_NOTIFY_NEXT);
        return true;
      }
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void(int)> command_;
};

// Qt ends a line with \n, callers get \r\n, so "a\nb\nc" with 5 characters comes back as 7 bytes.
// A selector gives the text of its current entry; a list gives an empty string.
std::string edit_text(const QT_CONTROL& c) {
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

// Selectors and lists are left alone. In a multi-line edit the limit counts a line end as one
// character: with limit 5, "ab\r\ncdef" becomes "ab\ncd". A one-line edit holds its limit in the
// widget, set by plat_SetEditLimit.
void set_text(QT_CONTROL& c, const char* text) {
  QString t = qtb_Latin1(text);
  if (auto* pe = qobject_cast<QPlainTextEdit*>(c.widget)) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (c.limit > 0 && t.size() > c.limit) t.truncate(c.limit);
    // setPlainText emits textChanged, which would reach the window as an edit by the user.
    QSignalBlocker block(pe);
    pe->setPlainText(t);
    if (c.flags & PLAT_CTL_HISTORY) pe->moveCursor(QTextCursor::End);  // a console's newest line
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
  // Finds the place after the last entry not greater than t, so equal texts keep their order of
  // arrival. With "alpha", "Beta", "gamma" and t "beta": mid 1 is equal, lo becomes 2; mid 2 is
  // greater, hi becomes 2; the result is 2. The list must already be in order.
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

}  // namespace

// Returns false for a dead window or an unknown kind. Positions are pixels of the client widget,
// which becomes the parent and so owns the control.
bool qtb_MakeControl(PLAT_WINDOW w, int kind, int id, const char* text, int x, int y, int cw,
                     int ch, int flags, bool in_dialog) {
  if (!qtb_Alive(w)) return false;
  QWidget* parent = w->client;
  QWidget* widget = nullptr;
  QT_CONTROL c;
  c.kind = kind;
  c.flags = flags;
  QString t = qtb_Latin1(text);
  // Holds the window record and the id by value, since it runs long after this call returns; the
  // window may have ended by then, so it is checked each time.
  auto command = [w, id](int notify) {
    if (qtb_Alive(w)) qtb_Send(w, PLAT_MSG_COMMAND, id, notify);
  };
  bool radio = kind == PLAT_CTL_RADIO || kind == PLAT_CTL_PUSHRADIO;
  // A run of radio buttons made one after another shares a group. Radio, radio, static, radio
  // gives two groups: the first two buttons, and the last one alone. PLAT_CTL_GROUP starts a new
  // group within a run.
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
        // Qt would otherwise let a focused button take over Return; this leaves it with the button
        // marked PLAT_CTL_DEFAULT.
        b->setAutoDefault(false);
        b->setDefault(flags & PLAT_CTL_DEFAULT);
      } else {
        // A click in a plain window leaves the keyboard focus where it was.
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
          // Laid out a few characters wide: two sizes smaller keeps the whole caption clear of
          // the edges.
          QFont f = pb->font();
          f.setPointSizeF(std::max(6.0, f.pointSizeF() - 2.0));
          pb->setFont(f);
        }
        b = pb;
      }
      // Auto-exclusive radio buttons exclude all others of the same parent, which would join
      // separate groups; the button group alone decides here.
      b->setAutoExclusive(false);
      if (!in_dialog) b->setFocusPolicy(Qt::NoFocus);
      w->radio_group->addButton(b);
      c.group = w->radio_group;
      // Checked after joining the group, so that an earlier checked button of the group is
      // cleared.
      b->setChecked(flags & PLAT_CTL_CHECKED);
      QObject::connect(b, &QAbstractButton::clicked, b,
                       [command] { command(PLAT_NOTIFY_CLICKED); });
      widget = b;
      break;
    }
    case PLAT_CTL_GROUPBOX: {
      auto* g = new QGroupBox(t, parent);
      // The controls inside the frame are its siblings, not its children, so the box must let the
      // mouse through to them.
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
          // Looked up on each change, because the limit is set after the control is made. A
          // control with a negative id is not in the map and has no limit.
          QT_CONTROL* cc = qtb_Control(win, id);
          // A double quote typed or pasted arrives as a single quote, as in one-line edits.
          if (e->toPlainText().contains(QLatin1Char('"'))) {
            // Without the block, setPlainText would enter this handler again and send a second
            // command. It also moves the cursor, hence the saved position.
            QSignalBlocker block(e);
            int at = e->textCursor().position();
            QString s = e->toPlainText();
            s.replace(QLatin1Char('"'), QLatin1Char('\''));
            e->setPlainText(s);
            QTextCursor cursor = e->textCursor();
            cursor.setPosition(std::min(at, static_cast<int>(s.size())));
            e->setTextCursor(cursor);
          }
          if (cc && cc->limit > 0) {
            QString s = e->toPlainText();
            if (s.size() > cc->limit) {
              // Cuts from the end wherever the typing took place: with limit 10, a character typed
              // at the front of a full text pushes out the last one.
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
        e->setValidator(new EditRules(flags, e));
        if (flags & PLAT_CTL_HISTORY) e->installEventFilter(new HistoryKeys(command, e));
        // textEdited is emitted for the user's edits only, not for setText.
        QObject::connect(e, &QLineEdit::textEdited, e,
                         [command] { command(PLAT_NOTIFY_EDITCHANGE); });
        widget = e;
      }
      break;
    }
    case PLAT_CTL_LIST: {
      auto* l = new QListWidget(parent);
      // This signal also follows changes made by the program, so the plat_List functions that
      // change a list block it.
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
      // activated comes only from the user's choice, also when the entry chosen is the one already
      // shown.
      QObject::connect(s, &QComboBox::activated, s, [command] { command(PLAT_NOTIFY_SELCHANGE); });
      widget = s;
      break;
    }
    case PLAT_CTL_ICON: {
      auto* l = new QLabel(parent);
      l->setPixmap(qtb_State().icon.pixmap(32, 32));
      widget = l;
      break;
    }
    default: return false;
  }
  // Set for controls without an id too: the next radio button reads it to tell whether its run
  // goes on.
  w->last_kind = kind;
  // A template gives a selector the height of its open list; the closed box keeps its own.
  if (kind == PLAT_CTL_SELECTOR) ch = std::min(ch, widget->sizeHint().height());
  widget->setGeometry(x, y, cw, ch);
  widget->setEnabled(!(flags & PLAT_CTL_DISABLED));
  // A child added to a window already on screen stays hidden until it is shown.
  widget->show();
  c.widget = widget;
  // A control with a negative id is shown but cannot be reached by id.
  if (id >= 0) w->controls[id] = c;
  return true;
}

// ---- controls ----

bool plat_CreateControl(PLAT_WINDOW window, int kind, int id, const char* text, int x, int y, int w,
                        int h, int flags) {
  // A null window passes false here and is refused by qtb_MakeControl.
  return qtb_MakeControl(window, kind, id, text, x, y, w, h, flags, window && window->dialog);
}

// ---- controls by id ----

void plat_SetItemText(PLAT_WINDOW window, int id, const char* text) {
  if (QT_CONTROL* c = qtb_Control(window, id)) set_text(*c, text);
}

// Without a buffer, returns the full length, not counting the NUL; with one, the bytes copied.
// "Mission" into size 5 stores "Miss" and returns 4.
int plat_GetItemText(PLAT_WINDOW window, int id, char* buf, int size) {
  std::string t;
  if (QT_CONTROL* c = qtb_Control(window, id)) t = edit_text(*c);
  if (!buf || size <= 0) return (int)t.size();
  int n = std::min<int>(t.size(), size - 1);
  std::memcpy(buf, t.data(), n);
  buf[n] = 0;
  return n;
}

// Zero or less lifts the limit; 32767 is QLineEdit's own default. A multi-line edit has no such
// setting, so its present text is cut here and later typing in its textChanged handler.
void plat_SetEditLimit(PLAT_WINDOW window, int id, int max_chars) {
  QT_CONTROL* c = qtb_Control(window, id);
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
  QT_CONTROL* c = qtb_Control(window, id);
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
  QT_CONTROL* c = qtb_Control(window, id);
  auto* b = c ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
  return b && b->isChecked() ? 1 : 0;
}

// Ids in the range that have no button are skipped.
void plat_CheckRadioButton(PLAT_WINDOW window, int first_id, int last_id, int id) {
  for (int i = first_id; i <= last_id; ++i)
    if (i != id) plat_CheckItem(window, i, 0);
  plat_CheckItem(window, id, 1);
}

void plat_EnableItem(PLAT_WINDOW window, int id, int enabled) {
  if (QT_CONTROL* c = qtb_Control(window, id)) c->widget->setEnabled(enabled != 0);
}

void plat_ShowItem(PLAT_WINDOW window, int id, int visible) {
  if (QT_CONTROL* c = qtb_Control(window, id)) c->widget->setVisible(visible != 0);
}

void plat_SetItemFocus(PLAT_WINDOW window, int id) {
  QT_CONTROL* c = qtb_Control(window, id);
  if (!c) return;
  // Keyboard input goes to the active window, so the control's window is activated before the
  // focus is set.
  if (QWidget* top = c->widget->window()) {
    top->raise();
    top->activateWindow();
  }
  c->widget->setFocus(Qt::OtherFocusReason);
}

namespace {
QComboBox* selector(PLAT_WINDOW w, int id) {
  QT_CONTROL* c = qtb_Control(w, id);
  return c ? qobject_cast<QComboBox*>(c->widget) : nullptr;
}
QListWidget* list(PLAT_WINDOW w, int id) {
  QT_CONTROL* c = qtb_Control(w, id);
  return c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
}
}  // namespace

void plat_SelectorClear(PLAT_WINDOW window, int id) {
  if (QComboBox* s = selector(window, id)) {
    QSignalBlocker block(s);
    s->clear();
  }
}
// Returns the entry's index, or -1 without a selector. The value is stored as item data, where
// plat_SelectorSelectValue and plat_SelectorValue find it.
int plat_SelectorAdd(PLAT_WINDOW window, int id, const char* text, int value) {
  QComboBox* s = selector(window, id);
  if (!s) return -1;
  QSignalBlocker block(s);
  int index = s->count();
  if (qtb_Control(window, id)->flags & PLAT_CTL_SORTED) {
    // Case-blind order, as the list boxes and the headless backend keep it.
    QString t = qtb_Latin1(text);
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
  // Read before inserting, since Qt itself selects the first entry put into an empty combo box.
  // With entry 2 selected, inserting at 1 moves the selection to 3; inserting at 3 leaves it at 2.
  int current = s->currentIndex();
  s->insertItem(index, qtb_Latin1(text), value);
  // A new selector has no entry selected; inserting keeps the selected entry.
  s->setCurrentIndex(current < 0 ? -1 : (current >= index ? current + 1 : current));
  return index;
}
// A value not found selects the first entry.
void plat_SelectorSelectValue(PLAT_WINDOW window, int id, int value) {
  QComboBox* s = selector(window, id);
  if (!s || !s->count()) return;
  QSignalBlocker block(s);
  int i = s->findData(value);
  s->setCurrentIndex(i < 0 ? 0 : i);
}
// With nothing selected this gives the first entry's value, while plat_SelectorIndex gives -1.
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
// An index out of range clears the selection.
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
// In a sorted list the new entry may land before others and shift their indexes, so callers need
// the returned one.
int plat_ListAdd(PLAT_WINDOW window, int id, const char* text) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  QSignalBlocker block(l);
  QT_CONTROL* c = qtb_Control(window, id);
  int index = (c->flags & PLAT_CTL_SORTED) ? sorted_index(l, qtb_Latin1(text)) : l->count();
  l->insertItem(index, qtb_Latin1(text));
  return index;
}
// Takes the index as given even in a sorted list; one out of range appends.
int plat_ListInsert(PLAT_WINDOW window, int id, int index, const char* text) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  QSignalBlocker block(l);
  if (index < 0 || index > l->count()) index = l->count();
  l->insertItem(index, qtb_Latin1(text));
  return index;
}
void plat_ListDelete(PLAT_WINDOW window, int id, int index) {
  QListWidget* l = list(window, id);
  if (!l || index < 0 || index >= l->count()) return;
  QSignalBlocker block(l);
  // takeItem gives up ownership, so the item must be deleted here.
  delete l->takeItem(index);
}
int plat_ListCount(PLAT_WINDOW window, int id) {
  QListWidget* l = list(window, id);
  return l ? l->count() : 0;
}
int plat_ListSelection(PLAT_WINDOW window, int id) {
  QListWidget* l = list(window, id);
  if (!l) return -1;
  // Asks for the selection, not the current row, as a list can have a current row with nothing
  // selected.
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
    // The current row is separate from the selection and must be reset as well.
    l->setCurrentRow(-1);
  }
}
// Returns the full length even when the copy is cut, unlike plat_GetItemText: 12 bytes into size 8
// stores 7 and returns 12. A bad index empties the buffer and returns -1.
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
