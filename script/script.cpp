// script.cpp -- the JavaScript binding of a page.
//
// One QJSEngine per session, with no extension installed: the engine gives the language alone
// (no console, no imports of files, no network), and the prelude (prelude.js) adds the objects
// of docs/scripting.md over a host object that only the prelude's closures hold. The host reads
// the page as const MISSION& and changes it only through the mission layer's edit functions,
// each checked as the editors check it (the item fields by the field table of
// mission/itemattr.h). A run is one undo session "Script NAME"; an error or a stop cancels the
// session, which puts back everything the run changed.
//
// Items are named to the scripts by index and id: the index is tried first and the id decides,
// so an item object stays right when items before it are removed. The host's generation changes
// whenever indices may have moved, and the prelude then builds its item list again.
#include "script/script.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "foundation/format.h"
#include "foundation/texttable.h"
#include "gamedata/items.h"
#include "mission/check.h"
#include "mission/find.h"
#include "mission/info.h"
#include "mission/itemattr.h"
#include "mission/records.h"
#include "mission/undo.h"
#include "script/prelude_js.h"  // generated from script/prelude.js

namespace {

// Section of the text table in which the script messages are looked up. Each lookup also carries
// its English wording as the fallback, so a new message needs a key of its own and a default with
// the same placeholders.
constexpr const char* kSection = "Script";
// File name given to the prelude when it is evaluated. It shows up in stack frames, where
// ErrorLine passes over it because it differs from the script's own name, so an error raised
// inside the prelude is reported at the script line that led there.
constexpr const char* kPreludeFile = "<binding>";

// Str and Q convert between Qt strings and UTF-8, the encoding of script sources, arguments and
// messages. Texts stored in the page go through Latin1 instead: a byte such as 0xE9 is a whole
// character there but an incomplete sequence in UTF-8.
std::string Str(const QString& s) { return s.toStdString(); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
// The game's texts are Latin-1.
QString Latin1(const char* s) { return QString::fromLatin1(s); }

// One flag for the whole process, set by script_RequestStop and polled by the WATCHDOG of a run.
// It is atomic because the polling happens on another thread. script_Run clears it on entry, so a
// request made while nothing runs does not stop the next run.
std::atomic<bool> g_stop{false};

// ---- the item fields a script sees ----

// The fields beyond the field table: read-only, or checked by rules of their own.
enum EXTRA_FIELD : int {
  // The values are offsets past the end of the field table: a script field has the number
  // TableCount() + value. With a table of 40 fields, 40 would be index, 41 id and 42 kind.
  EXTRA_INDEX,
  EXTRA_ID,
  EXTRA_KIND,
  EXTRA_TYPE_ID,
  EXTRA_TYPE,
  EXTRA_NAME,
  EXTRA_HIDDEN,
  EXTRA_BMSI_ATTRIBUTES,
  EXTRA_SWEAPON_TYPE,
  EXTRA_GROUP_REL,
  EXTRA_ATTRIBUTES,
  EXTRA_PERFECTIONIST,
  EXTRA_SHOOTTIMER,
  EXTRA_COUNT
};
// Must stay in the order of EXTRA_FIELD, since itemFieldNames hands out the names by position and
// itemSet picks the name for its error by the same offset. The array is sized by EXTRA_COUNT, so
// an enumerator added without a name leaves a null pointer at the end.
constexpr const char* kExtraNames[EXTRA_COUNT] = {
    "index",        "id",        "kind",       "type_id",
    "type",         "name",      "hidden",     "bmsi_attributes",
    "sweapon_type", "group_rel", "attributes", "perfectionist",
    "shoottimer"};

// Border between the two ranges of item field numbers: below it k indexes itemattr_Fields(), from
// it on k is an EXTRA_FIELD offset.
int TableCount() { return static_cast<int>(itemattr_Fields().size()); }

// ---- the record fields ----

enum RECORD_FIELD : int {
  // One numbering serves all five record lists, though no list has every field. recordGet gives
  // undefined for a field its list lacks, and recordSet throws for it.
  RECORD_NUMBER,
  RECORD_DESCRIPTION,
  RECORD_COLOR,
  RECORD_ATTRIB,
  RECORD_FILE_NAME,
  RECORD_POINTS,
  RECORD_MEMBER_COUNT,
  RECORD_COMMANDER,
  RECORD_MIN_X,
  RECORD_MAX_Y,
  RECORD_MAX_X,
  RECORD_MIN_Y,
  RECORD_FIELD_COUNT
};
// In the order of RECORD_FIELD: the position of a name in recordFieldNames is the k that recordGet
// and recordSet take.
constexpr const char* kRecordNames[RECORD_FIELD_COUNT] = {
    "number",       "description", "color", "attrib", "file_name", "points",
    "member_count", "commander",   "min_x", "max_y",  "max_x",     "min_y"};
// The prelude's record lists, in this order.
constexpr RECORD_KIND kRecordKinds[] = {RECORD_WAYPOINTS, RECORD_GROUPS, RECORD_AREA_TRIGGERS,
                                        RECORD_LAYERS, RECORD_WAV_LISTS};
// Runs parallel to kRecordKinds, as kRecordListNames does. A list added to one of the three needs
// its entry at the same position in the others, or counts, kinds and error texts would belong to
// different lists.
constexpr int kRecordCapacity[] = {MIS_MAX_WAYPOINTS, MIS_MAX_GROUPS, MIS_MAX_AREATRIGS,
                                   MIS_MAX_LAYERS, MIS_MAX_WAVLISTS};
constexpr const char* kRecordListNames[] = {"waypoints", "groups", "area_triggers", "layers",
                                            "wav_lists"};

// ---- the general information fields ----

enum INFO_FIELD : int {
  // The position in kInfoNames is the k of infoGet and infoSet, so both lists change together. Of
  // these fields infoSet writes the name and the designer; the others are read-only to scripts.
  INFO_NAME,
  INFO_DESIGNER,
  INFO_TERRAIN,
  INFO_CNV_FILE,
  INFO_TT_FILE,
  INFO_ATTRIB,
  INFO_WATER_LEVEL,
  INFO_FOG_LEVEL,
  INFO_FOG_COLOR,
  INFO_WEATHER_TYPE,
  INFO_SUNSET,
  INFO_WIND_SPEED,
  INFO_WIND_DIRECTION,
  INFO_FILE_PATH,
  INFO_FIELD_COUNT
};
constexpr const char* kInfoNames[INFO_FIELD_COUNT] = {
    "name",   "designer",    "terrain",        "cnv_file",  "tt_file",
    "attrib", "water_level", "fog_level",      "fog_color", "weather_type",
    "sunset", "wind_speed",  "wind_direction", "file_path"};

// Words for the kinds in error messages. Scripts read the number itself, through ReadItem and
// TypeObject, so a kind missing here affects the wording alone.
const char* KindName(int kind) {
  switch (kind) {
    case ITEM_KIND_VEHICLE: return "vehicle";
    case ITEM_KIND_DECORATION: return "decoration";
    case ITEM_KIND_PERSON: return "person";
    case ITEM_KIND_MARKER: return "marker";
    case ITEM_KIND_BUILDING: return "building";
    case ITEM_KIND_OBJECT: return "object";
    case ITEM_KIND_EFFECT: return "effect";
    default: return "unknown";
  }
}

// ==== the host ====

// What the prelude calls. Every method that meets a bad argument throws a JavaScript error in
// the engine and returns an undefined value.
class ScriptHost : public QObject {
  Q_OBJECT

 public:
  // Points at the engine of the same SCRIPT_SESSION and is not owned. script_NewSession sets it
  // before the prelude gets the host, because Throw and the methods that build lists use it
  // without a test.
  QJSEngine* engine = nullptr;
  PAGE_REF page;  // the run's page; read as const, changed through mission/ only
  // Supplied by the caller of script_NewSession. Its print and ground callbacks may be empty,
  // which print and ground test for; color_count is the upper bound for record colors.
  SCRIPT_ENV env;
  // Raised by script_Run before and after each run and by remove. insert leaves it alone, because
  // an appended item moves no existing index.
  int generation_ = 0;

  // Read access goes through this const view, so a direct write to the page does not compile.
  // Writes pass page itself to the mission layer.
  const MISSION& P() const { return *page; }

  // throwError only records the error in the engine; JavaScript sees it once the C++ method has
  // returned. The C++ code after a Throw goes on running, so each caller has to return before it
  // changes the page.
  void Throw(QJSValue::ErrorType type, const std::string& message) {
    engine->throwError(type, Q(message));
  }

  // The index of the item named by (index, id); -1, after an error, when it is gone.
  int Locate(int index, int id) {
    // If an item with id 70 was at index 5 and item 2 is removed, the item now sits at 4. Index 5
    // holds another id or lies past the end, so the scan runs and finds 4. While indices are
    // current, the first test answers without a scan.
    const MISSION& p = P();
    if (index >= 0 && index < p.item_count && p.items[index].id == id) return index;
    for (int i = 0; i < p.item_count; ++i)
      if (p.items[i].id == id) return i;
    Throw(
        QJSValue::ReferenceError,
        fmt_String(text_GetOr(kSection, "GONE", "the item with id %d is no longer in the mission"),
                   {id}));
    return -1;
  }

  // value as a whole 32-bit number into *out; false, after an error naming field, otherwise.
  // A flag takes true and false too.
  bool Whole(const QJSValue& value, const char* field, bool flag, int64_t* out) {
    // Accepts booleans for flag fields alone: true gives 1 and false 0. For any other field a
    // boolean falls through to the number test and is refused.
    if (flag && value.isBool()) {
      *out = value.toBool() ? 1 : 0;
      return true;
    }
    // Anything that is not a number becomes NAN and fails the isfinite test, so the text "12" is
    // refused and not converted. 3.0 passes; 3.5 fails because trunc gives 3; 2147483648 fails the
    // upper bound. After this check callers can cast the result to int without loss.
    double d = value.isNumber() ? value.toNumber() : NAN;
    if (!std::isfinite(d) || d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX) {
      Throw(QJSValue::TypeError,
            fmt_String(text_GetOr(kSection, "NOT_A_NUMBER", "%s: %s is not a whole number"),
                       {field, Str(value.toString())}));
      return false;
    }
    *out = static_cast<int64_t>(d);
    return true;
  }

  // Text for a string field of capacity size (NUL included); false, after an error, when it is
  // not a text or too long for the field (the dialogs' boxes take no more).
  bool TextValue(const QJSValue& value, const char* field, int size, std::string* out) {
    // Numbers are refused here and not turned into text, so a script has to convert them itself.
    if (!value.isString()) {
      Throw(QJSValue::TypeError,
            fmt_String(text_GetOr(kSection, "NOT_A_TEXT", "%s: %s is not a text"),
                       {field, Str(value.toString())}));
      return false;
    }
    // The length is measured after the conversion to Latin-1, where a character is one byte, so
    // the limit in characters equals the room in the field. A size of 32 takes 31 characters and
    // leaves one byte for the NUL.
    QByteArray bytes = value.toString().toLatin1();
    if (bytes.size() > size - 1) {
      Throw(
          QJSValue::RangeError,
          fmt_String(text_GetOr(kSection, "TOO_LONG", "%s: the text is longer than %d characters"),
                     {field, size - 1}));
      return false;
    }
    *out = bytes.toStdString();
    return true;
  }

  // A lower bound of INT32_MIN means the field has no real minimum. Whole has already kept the
  // value within 32 bits, so it can only be too large, and the message names the maximum alone.
  // With bounds 0 and 255, a value of 300 gives "300 is outside 0 ... 255".
  void RangeError(const char* field, int64_t value, int64_t lo, int64_t hi) {
    const std::string v = std::to_string(value);
    if (lo <= INT32_MIN)
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "TOO_LARGE", "%s: %s is more than %s"),
                       {field, v, std::to_string(hi)}));
    else
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "OUT_OF_RANGE", "%s: %s is outside %s ... %s"),
                       {field, v, std::to_string(lo), std::to_string(hi)}));
  }

  void ReadOnly(const char* field) {
    Throw(QJSValue::TypeError,
          fmt_String(text_GetOr(kSection, "READ_ONLY", "%s cannot be changed"), {field}));
  }

  // Writes one field of the table into item index as the item attributes editor would.
  void WriteField(int index, const ITEMATTR_FIELD_DEF& def, const QJSValue& value) {
    // The checks run from general to specific: a whole number, a field that this kind and type of
    // item uses, then a value that fits the type. Each failure throws and returns before a change
    // is built, so a refused value leaves the item as it was.
    const MIS_ITEM& it = P().items[index];
    int64_t v = 0;
    if (!Whole(value, def.name, def.check == ITEMATTR_CHECK_FLAG, &v)) return;
    if (!itemattr_UsesField(itemattr_Uses(it.kind, it.type_id), def)) {
      Throw(QJSValue::TypeError,
            fmt_String(
                text_GetOr(kSection, "NOT_USED", "%s: a %s of type %d does not use this field"),
                {def.name, KindName(it.kind), it.type_id}));
      return;
    }
    if (!itemattr_ValueFits(def, it.type_id, v)) {
      // A weapon field is checked against a list and not a range, so naming a minimum and maximum
      // would mislead; it has a message of its own.
      if (def.check == ITEMATTR_CHECK_NPC_WEAPON)
        Throw(QJSValue::RangeError,
              fmt_String(text_GetOr(kSection, "NOT_A_WEAPON", "%s: %s is not a weapon of the list"),
                         {def.name, std::to_string(v)}));
      else
        RangeError(def.name, v, def.min, itemattr_FieldMax(def, it.type_id));
      return;
    }
    // The setter works on a copy of the item, not on the page. The fields and attribute_bits
    // members then tell itemattr_ApplyTo which part of the copy counts, and type_pick -1 says that
    // no type was chosen.
    ITEMATTR_CHANGE change{};
    change.after = it;
    change.type_pick = -1;
    def.set(change.after, v);
    change.fields = def.field;
    change.attribute_bits = def.attribute;
    // itemattr_ApplyTo takes a list of item indices; a script assignment passes a list of one.
    const int one[] = {index};
    itemattr_ApplyTo(page, one, change, env.ground);
  }

  // A new type for item index, by catalogue name or type id: one of the item's own kind, as the
  // editor's type list offers (a type with variants gives a variant of its own).
  void WriteType(int index, const QJSValue& value) {
    // Finds the catalogue index first, by name or by id, then runs the same checks for both. found
    // stays -1 when nothing matches, and items_Get(found) is expected to give null for it, which
    // leads to the unknown type error.
    const MIS_ITEM& it = P().items[index];
    int found = -1;
    std::string shown;
    if (value.isString()) {
      shown = Str(value.toString());
      std::span<const ITEM_DEF> all = items_All();
      QByteArray name = value.toString().toLatin1();
      // The result of the name search is accepted only if its name equals the text asked for,
      // ignoring case. This keeps a search result with a different name from being taken as the
      // type.
      int at = items_FindByName(name.constData());
      if (at >= 0 && at < static_cast<int>(all.size()) &&
          str_EqualNoCase(all[at].name, name.constData()))
        found = at;
    } else {
      int64_t id = 0;
      if (!Whole(value, "type_id", false, &id)) return;
      shown = std::to_string(id);
      if (items_GetById(static_cast<int>(id))) found = items_IndexById(static_cast<int>(id));
    }
    const ITEM_DEF* def = items_Get(found);
    if (!def) {
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "UNKNOWN_TYPE", "type: %s is no type of the catalogue"),
                       {shown}));
      return;
    }
    // A change across kinds is refused, so a vehicle can become another vehicle but not a
    // building.
    if (def->kind != it.kind) {
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "OTHER_KIND", "type: %s is a %s, the item a %s"),
                       {shown, KindName(def->kind), KindName(it.kind)}));
      return;
    }
    // Assigning the type an item already has does nothing, unless the type has variants
    // (random_size of 1 or more). Then the change goes through, since the item may hold one
    // variant and be given another.
    if (def->id == it.type_id && def->random_size < 1) return;
    ITEMATTR_CHANGE change{};
    change.after = it;
    // type_id and def_index describe the same catalogue entry and have to be set together.
    // type_pick carries the index that was looked up, and the fields mask limits the change to the
    // type.
    change.after.type_id = def->id;
    change.after.def_index = items_IndexById(def->id);
    change.type_pick = found;
    change.fields = ITEMATTR_FIELD_TYPE;
    const int one[] = {index};
    itemattr_ApplyTo(page, one, change, env.ground);
  }

  // index must be a valid item index, as Locate returns it, and k must not be negative: a k below
  // the table size goes straight into the field table. A k past the extra fields gives undefined.
  QJSValue ReadItem(int index, int k) {
    const MIS_ITEM& it = P().items[index];
    const int table = TableCount();
    if (k < table) {
      const ITEMATTR_FIELD_DEF& def = itemattr_Fields()[k];
      int64_t v = def.get(it);
      // Fields that stand for an attribute bit read as true or false. The others become a double,
      // which holds every 32-bit whole number exactly.
      if (def.attribute) return QJSValue(v != 0);
      return QJSValue(static_cast<double>(v));
    }
    switch (k - table) {
      case EXTRA_INDEX: return QJSValue(index);
      case EXTRA_ID: return QJSValue(it.id);
      case EXTRA_KIND: return QJSValue(it.kind);
      case EXTRA_TYPE_ID: return QJSValue(it.type_id);
      case EXTRA_TYPE: return QJSValue(Latin1(find_TypeName(it)));
      case EXTRA_NAME: {
        char name[FIND_NAME_SIZE];
        find_ItemName(it, name, sizeof name);
        return QJSValue(Latin1(name));
      }
      case EXTRA_HIDDEN: return QJSValue(it.hidden != 0);
      case EXTRA_BMSI_ATTRIBUTES: return QJSValue(it.bmsi_attributes);
      case EXTRA_SWEAPON_TYPE: return QJSValue(it.sweapon_type);
      case EXTRA_GROUP_REL: return QJSValue(it.group_rel);
      case EXTRA_ATTRIBUTES: return QJSValue(it.attributes);
      case EXTRA_PERFECTIONIST: return QJSValue(it.perfectionist);
      case EXTRA_SHOOTTIMER: return QJSValue(it.shoottimer);
      default: return QJSValue();
    }
  }

  // Looks up a message for the prelude under its key. The fallback is the same for every key, so
  // it suits only a message that says just that.
  Q_INVOKABLE QJSValue text(const QString& key) {
    return QJSValue(
        Latin1(text_GetOr(kSection, key.toLatin1().constData(), "not an object of the mission")));
  }

  Q_INVOKABLE QJSValue unknownField(const QString& kind, const QString& name) {
    return QJSValue(Q(fmt_String(text_GetOr(kSection, "UNKNOWN_FIELD", "%s has no field '%s'"),
                                 {Str(kind), Str(name)})));
  }

  // ---- items ----

  Q_INVOKABLE QStringList itemFieldNames() {
    // Table fields come first and the extra ones after them. A name's position in this list is the
    // k that itemGet and itemSet expect, so the order must match the split at TableCount().
    QStringList names;
    for (const ITEMATTR_FIELD_DEF& d : itemattr_Fields()) names << QString::fromLatin1(d.name);
    for (const char* n : kExtraNames) names << QString::fromLatin1(n);
    return names;
  }
  Q_INVOKABLE int generation() { return generation_; }
  Q_INVOKABLE int itemCount() { return P().item_count; }
  // Gives the ids from index from to the end, so a caller that knows the first items can fetch
  // just those appended since. With 10 items, from 8 gives two ids; from 10 or more gives an empty
  // list, and a negative from counts as 0.
  Q_INVOKABLE QJSValue itemIds(int from) {
    const MISSION& p = P();
    from = std::clamp(from, 0, p.item_count);
    QJSValue list = engine->newArray(static_cast<uint>(p.item_count - from));
    for (int i = from; i < p.item_count; ++i)
      list.setProperty(static_cast<quint32>(i - from), p.items[i].id);
    return list;
  }
  Q_INVOKABLE QJSValue idAt(int index) {
    if (index < 0 || index >= P().item_count) {
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "NO_ITEM", "there is no item %d"), {index}));
      return QJSValue();
    }
    return QJSValue(P().items[index].id);
  }
  // Locate has already thrown when it gives -1, so the undefined value returned here is not seen
  // as a result.
  Q_INVOKABLE QJSValue itemGet(int index, int id, int k) {
    int i = Locate(index, id);
    return i < 0 ? QJSValue() : ReadItem(i, k);
  }
  // Sends the value to the writer that knows the field's rules: table fields to WriteField, type
  // and type_id both to WriteType. The remaining extra fields are reported as read-only. A k
  // outside both ranges changes nothing and throws nothing.
  Q_INVOKABLE void itemSet(int index, int id, int k, const QJSValue& value) {
    int i = Locate(index, id);
    if (i < 0) return;
    const int table = TableCount();
    if (k >= 0 && k < table) return WriteField(i, itemattr_Fields()[k], value);
    if (k == table + EXTRA_TYPE || k == table + EXTRA_TYPE_ID) return WriteType(i, value);
    if (k >= table && k < table + EXTRA_COUNT) ReadOnly(kExtraNames[k - table]);
  }
  Q_INVOKABLE bool itemUses(int index, int id, const QString& field) {
    int i = Locate(index, id);
    if (i < 0) return false;
    // A field name that is not found gives false and no error; an item that is gone throws in
    // Locate.
    const ITEMATTR_FIELD_DEF* def = itemattr_FieldByName(Str(field));
    if (!def) return false;
    const MIS_ITEM& it = P().items[i];
    return itemattr_UsesField(itemattr_Uses(it.kind, it.type_id), *def);
  }
  Q_INVOKABLE QString itemText(int index, int id) {
    int i = Locate(index, id);
    if (i < 0) return QString();
    const MIS_ITEM& it = P().items[i];
    return Q(fmt_String("item %d (id %d, %s)", {i, it.id, find_TypeName(it)}));
  }

  // Appends an item of type (catalogue name or type id) at (x, y) on the ground; its index.
  Q_INVOKABLE QJSValue insert(const QJSValue& type, const QJSValue& x, const QJSValue& y) {
    // Both coordinates, the room on the page and the type are checked before anything is appended.
    // index stays -1 until an edit function has made the item.
    int64_t wx = 0, wy = 0;
    if (!Whole(x, "x", false, &wx) || !Whole(y, "y", false, &wy)) return QJSValue();
    if (P().item_count >= MIS_MAX_ITEMS) {
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "PAGE_FULL",
                                  "insert: the mission holds %d items, no more fit"),
                       {MIS_MAX_ITEMS}));
      return QJSValue();
    }
    int index = -1;
    if (type.isString()) {
      QByteArray name = type.toString().toLatin1();
      int at = items_FindByName(name.constData());
      // As in WriteType, a found name must equal the one given apart from case. The insertion then
      // uses the catalogue's own spelling.
      const ITEM_DEF* def = items_Get(at);
      if (def && str_EqualNoCase(def->name, name.constData()))
        index = edit_InsertByName(page, def->name, static_cast<int>(wx), static_cast<int>(wy), 0,
                                  false);
    } else {
      int64_t id = 0;
      if (!Whole(type, "type", false, &id)) return QJSValue();
      if (items_GetById(static_cast<int>(id)))
        index = edit_InsertItem(page, static_cast<int>(id), static_cast<int>(wx),
                                static_cast<int>(wy), 0);
    }
    // Reached when the name or id is not in the catalogue, and also when the edit function itself
    // gives a negative index; both are reported as an unknown type.
    if (index < 0) {
      Throw(QJSValue::RangeError,
            fmt_String(text_GetOr(kSection, "UNKNOWN_TYPE", "type: %s is no type of the catalogue"),
                       {Str(type.toString())}));
      return QJSValue();
    }
    return QJSValue(index);
  }

  // Removes the items of the ids; the selection keeps the others it held.
  Q_INVOKABLE void remove(const QJSValue& ids) {
    // Deletes by way of the selection, since edit_Delete works on the selected items. The
    // selection of the other items is therefore noted first, replaced by the doomed items, and
    // rebuilt after the deletion.
    const MISSION& p = P();
    std::unordered_map<int, int> index_of;
    for (int i = 0; i < p.item_count; ++i) index_of.emplace(p.items[i].id, i);
    std::vector<int> kept;
    const int n = ids.property("length").toInt();
    std::vector<int> gone;
    for (int k = 0; k < n; ++k) {
      auto f = index_of.find(ids.property(static_cast<quint32>(k)).toInt());
      // Ids that are not in the mission are skipped without an error, unlike in setSelection. If
      // none is left, the method returns before it touches the selection or the generation.
      if (f == index_of.end()) continue;
      gone.push_back(f->second);
    }
    if (gone.empty()) return;
    // Marks by index which items go, so that the selection can be filtered in one pass.
    std::vector<bool> removing(static_cast<size_t>(p.item_count), false);
    for (int g : gone) removing[static_cast<size_t>(g)] = true;
    for (int s = 0; s < p.selected_count; ++s) {
      int i = p.selected[s];
      // The selection is kept as ids because the deletion shifts indices. With items 3 and 7
      // selected and item 5 removed, the old 7 is at 6 afterwards, and its id still finds it.
      if (i >= 0 && i < p.item_count && !removing[static_cast<size_t>(i)])
        kept.push_back(p.items[i].id);
    }
    sel_Clear(page);
    for (int g : gone) sel_Add(page, g);
    edit_Delete(page);
    // Raised after the deletion, so that item lists built on the old indices count as stale.
    ++generation_;
    index_of.clear();
    for (int i = 0; i < p.item_count; ++i) index_of.emplace(p.items[i].id, i);
    for (int id : kept)
      if (auto f = index_of.find(id); f != index_of.end()) sel_Add(page, f->second);
  }

  // Gives item indices in the order of selection, whereas setSelection takes ids. A caller that
  // wants to put a selection back has to translate, for example with idAt.
  Q_INVOKABLE QJSValue selection() {
    const MISSION& p = P();
    QJSValue list = engine->newArray(static_cast<uint>(p.selected_count));
    for (int s = 0; s < p.selected_count; ++s)
      list.setProperty(static_cast<quint32>(s), p.selected[s]);
    return list;
  }
  Q_INVOKABLE void setSelection(const QJSValue& ids) {
    const MISSION& p = P();
    std::unordered_map<int, int> index_of;
    for (int i = 0; i < p.item_count; ++i) index_of.emplace(p.items[i].id, i);
    // Replaces the selection and does not add to it, so an empty list clears it. An id not in the
    // mission ends the loop with an error.
    sel_Clear(page);
    const int n = ids.property("length").toInt();
    for (int k = 0; k < n; ++k) {
      const int id = ids.property(static_cast<quint32>(k)).toInt();
      auto f = index_of.find(id);
      if (f == index_of.end()) {
        Throw(QJSValue::ReferenceError,
              fmt_String(
                  text_GetOr(kSection, "GONE", "the item with id %d is no longer in the mission"),
                  {id}));
        return;
      }
      sel_Add(page, f->second);
    }
  }

  // The Find dialog's filters: text, id, type (a name or an id), kind, team, group_id, layer
  // (as the dialog shows it, from 1), waypoint_id, areatrig, hidden.
  Q_INVOKABLE QJSValue find(const QJSValue& query) {
    // Starts from a query that matches any item and narrows it by the properties present. A
    // property left undefined keeps its starting value. The result is a list of item indices, not
    // ids.
    FIND_QUERY q = find_AnyQuery();
    QJSValue text = query.property("text");
    if (!text.isUndefined()) {
      std::string t;
      if (!TextValue(text, "text", FIND_TEXT_SIZE, &t)) return QJSValue();
      find_SetText(q, t.c_str());
    }
    // Pairs each property name with the member of q it fills, so a further whole-number filter
    // needs just a line here. The pointers refer to the local q and are used before it goes out of
    // scope.
    struct FILTER {
      const char* name;
      int* field;
    } filters[] = {{"id", &q.id},
                   {"kind", &q.kind},
                   {"team", &q.team},
                   {"group_id", &q.group_id},
                   {"layer", &q.layer},
                   {"waypoint_id", &q.waypoint_id},
                   {"areatrig", &q.areatrig}};
    for (const FILTER& f : filters) {
      QJSValue v = query.property(QString::fromLatin1(f.name));
      if (v.isUndefined()) continue;
      int64_t n = 0;
      if (!Whole(v, f.name, false, &n)) return QJSValue();
      *f.field = static_cast<int>(n);
    }
    QJSValue type = query.property("type");
    if (!type.isUndefined()) {
      if (type.isString()) {
        QByteArray name = type.toString().toLatin1();
        const ITEM_DEF* def = items_Get(items_FindByName(name.constData()));
        if (!def || !str_EqualNoCase(def->name, name.constData())) {
          Throw(QJSValue::RangeError, fmt_String(text_GetOr(kSection, "UNKNOWN_TYPE",
                                                            "type: %s is no type of the catalogue"),
                                                 {Str(type.toString())}));
          return QJSValue();
        }
        q.type_id = def->id;
      } else {
        int64_t n = 0;
        if (!Whole(type, "type", false, &n)) return QJSValue();
        // A type given as a number is taken without a look at the catalogue, so an unknown id is
        // no error here, while an unknown name is.
        q.type_id = static_cast<int>(n);
      }
    }
    QJSValue hidden = query.property("hidden");
    if (!hidden.isUndefined()) q.hidden_only = hidden.toBool() ? 1 : 0;
    // Sized for all items of the page, so a query that matches everything still has room. Only the
    // first n entries are copied into the result.
    std::vector<int> out(static_cast<size_t>(std::max(P().item_count, 0)));
    int n = find_Items(P(), q, out);
    QJSValue list = engine->newArray(static_cast<uint>(n));
    for (int k = 0; k < n; ++k)
      list.setProperty(static_cast<quint32>(k), out[static_cast<size_t>(k)]);
    return list;
  }

  // Runs the mission check on the page as it is now and copies each finding into a plain object.
  // The list does not follow later edits; a script calls again for a new report.
  Q_INVOKABLE QJSValue check() {
    CHECK_REPORT report;
    check_Mission(P(), report);
    QJSValue list = engine->newArray(static_cast<uint>(report.findings.size()));
    for (size_t k = 0; k < report.findings.size(); ++k) {
      const CHECK_FINDING& f = report.findings[k];
      QJSValue o = engine->newObject();
      o.setProperty("severity", QString::fromLatin1(check_SeverityName(f.severity)));
      o.setProperty("kind", QString::fromLatin1(check_KindName(f.kind)));
      o.setProperty("where", Latin1(check_Where(P(), f).c_str()));
      o.setProperty("text", Latin1(check_Sentence(f).c_str()));
      o.setProperty("item", f.item);
      list.setProperty(static_cast<quint32>(k), o);
    }
    return list;
  }

  Q_INVOKABLE QJSValue ground(const QJSValue& x, const QJSValue& y) {
    int64_t wx = 0, wy = 0;
    if (!Whole(x, "x", false, &wx) || !Whole(y, "y", false, &wy)) return QJSValue();
    // Without a ground callback every point has height 0. The coordinates are checked before that,
    // so a bad argument throws in either case.
    if (!env.ground) return QJSValue(0);
    return QJSValue(env.ground(P(), static_cast<int32_t>(wx), static_cast<int32_t>(wy)));
  }

  // ---- records ----

  Q_INVOKABLE QStringList recordFieldNames() {
    QStringList names;
    for (const char* n : kRecordNames) names << QString::fromLatin1(n);
    return names;
  }
  // Gives the capacity of the list, not the number of records in use: records are fixed slots,
  // numbered from 0. An unknown list number gives 0, so a loop over it does nothing.
  Q_INVOKABLE int recordCount(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kRecordCapacity)) ? kRecordCapacity[kind]
                                                                            : 0;
  }
  // list and n index fixed arrays directly, so both must be in range: list below the five kinds, n
  // below recordCount(list). Number and description are common to all lists and are answered
  // before the switch.
  Q_INVOKABLE QJSValue recordGet(int list, int n, int k) {
    const MISSION& p = P();
    const RECORD_KIND kind = kRecordKinds[list];
    if (k == RECORD_NUMBER) return QJSValue(n);
    if (k == RECORD_DESCRIPTION) return QJSValue(Latin1(records_Description(p, kind, n)));
    switch (kind) {
      case RECORD_WAYPOINTS: {
        const MIS_WAYPOINT& w = p.waypoints[n];
        if (k == RECORD_COLOR) return QJSValue(w.color);
        if (k == RECORD_ATTRIB) return QJSValue(w.attrib);
        if (k == RECORD_POINTS) {
          // The points are copied into a new array, so changing an element of it in a script does
          // not change the waypoint.
          QJSValue list = engine->newArray(static_cast<uint>(w.point_count));
          for (int i = 0; i < w.point_count; ++i)
            list.setProperty(static_cast<quint32>(i), w.points[i]);
          return list;
        }
        break;
      }
      case RECORD_GROUPS: {
        const MIS_GROUP& g = p.groups[n];
        if (k == RECORD_COLOR) return QJSValue(g.color);
        if (k == RECORD_ATTRIB) return QJSValue(g.attrib);
        if (k == RECORD_MEMBER_COUNT) return QJSValue(g.member_count);
        if (k == RECORD_COMMANDER) return QJSValue(g.commander);
        break;
      }
      case RECORD_AREA_TRIGGERS: {
        const MIS_AREATRIG& a = p.area_triggers[n];
        if (k == RECORD_COLOR) return QJSValue(a.color);
        if (k == RECORD_ATTRIB) return QJSValue(a.attrib);
        if (k == RECORD_MIN_X) return QJSValue(a.min_x);
        if (k == RECORD_MAX_Y) return QJSValue(a.max_y);
        if (k == RECORD_MAX_X) return QJSValue(a.max_x);
        if (k == RECORD_MIN_Y) return QJSValue(a.min_y);
        break;
      }
      case RECORD_LAYERS:
        if (k == RECORD_COLOR) return QJSValue(p.layers[n].color);
        break;
      case RECORD_WAV_LISTS:
        if (k == RECORD_FILE_NAME) return QJSValue(Latin1(p.wav_lists[n].file_name));
        break;
    }
    return QJSValue();
  }
  // Each branch accepts a field only for the lists that have it. done stays false both when no
  // branch takes the field and when the mission layer refuses the change, and either ends in the
  // one error at the bottom, such as "commander of groups 3 cannot be changed".
  Q_INVOKABLE void recordSet(int list, int n, int k, const QJSValue& value) {
    const RECORD_KIND kind = kRecordKinds[list];
    const char* field = kRecordNames[k];
    bool done = false;
    if (k == RECORD_DESCRIPTION) {
      std::string t;
      if (!TextValue(value, field, MIS_DESC_SIZE, &t)) return;
      done = records_SetDescription(page, kind, n, t);
    } else if (k == RECORD_FILE_NAME && kind == RECORD_WAV_LISTS) {
      std::string t;
      if (!TextValue(value, field, MIS_WAV_FILE_SIZE, &t)) return;
      done = records_SetWavFile(page, n, t);
    } else if (k == RECORD_COLOR && kind != RECORD_WAV_LISTS) {
      int64_t v = 0;
      if (!Whole(value, field, false, &v)) return;
      // Colors are indices from 0 to color_count - 1: with 16 colors, 15 is accepted and 16 is
      // refused with the range "0 ... 15".
      if (v < 0 || v >= env.color_count) return RangeError(field, v, 0, env.color_count - 1);
      done = records_SetColor(page, kind, n, static_cast<int>(v));
    } else if (k == RECORD_ATTRIB && kind != RECORD_LAYERS && kind != RECORD_WAV_LISTS) {
      int64_t v = 0;
      if (!Whole(value, field, false, &v)) return;
      done = records_SetAttrib(page, kind, n, static_cast<int>(v));
    }
    if (!done)
      Throw(QJSValue::TypeError,
            fmt_String(text_GetOr(kSection, "RECORD_FIELD", "%s of %s %d cannot be changed"),
                       {field, kRecordListNames[list], n}));
  }

  // ---- the general information, the briefing, the events ----

  Q_INVOKABLE QStringList infoFieldNames() {
    QStringList names;
    for (const char* n : kInfoNames) names << QString::fromLatin1(n);
    return names;
  }
  Q_INVOKABLE QJSValue infoGet(int k) {
    const MIS_INFO& i = P().info;
    switch (k) {
      case INFO_NAME: return QJSValue(Latin1(i.name));
      case INFO_DESIGNER: return QJSValue(Latin1(i.designer));
      case INFO_TERRAIN: return QJSValue(Latin1(i.terrain));
      case INFO_CNV_FILE: return QJSValue(Latin1(i.cnv_file));
      case INFO_TT_FILE: return QJSValue(Latin1(i.tt_file));
      case INFO_ATTRIB: return QJSValue(static_cast<double>(i.attrib));
      case INFO_WATER_LEVEL: return QJSValue(i.water_level);
      case INFO_FOG_LEVEL: return QJSValue(i.fog_level);
      case INFO_FOG_COLOR: return QJSValue(static_cast<double>(i.fog_color));
      case INFO_WEATHER_TYPE: return QJSValue(i.weather_type);
      case INFO_SUNSET: return QJSValue(i.sunset);
      case INFO_WIND_SPEED: return QJSValue(i.wind_speed);
      case INFO_WIND_DIRECTION: return QJSValue(i.wind_direction);
      case INFO_FILE_PATH: return QJSValue(Latin1(i.file_path));
      default: return QJSValue();
    }
  }
  Q_INVOKABLE void infoSet(int k, const QJSValue& value) {
    // Everything but the two names is refused before the value is looked at, so even a value equal
    // to the present one throws.
    if (k != INFO_NAME && k != INFO_DESIGNER) return ReadOnly(kInfoNames[k]);
    std::string t;
    if (!TextValue(value, kInfoNames[k], MIS_NAME_SIZE, &t)) return;
    // Starts from a copy of the page's present information and replaces one text, so that
    // info_Apply gets unchanged values for the rest. TextValue has already made sure that the text
    // fits MIS_NAME_SIZE.
    INFO_EDIT edit = info_EditOf(P());
    str_Copy(k == INFO_NAME ? edit.info.name : edit.info.designer, t);
    info_Apply(page, edit);
  }
  Q_INVOKABLE QJSValue briefing() { return QJSValue(Latin1(P().briefing)); }
  // Replaces the whole briefing. A text that is too long is refused and not cut, so the old
  // briefing stays.
  Q_INVOKABLE void setBriefing(const QJSValue& value) {
    std::string t;
    if (!TextValue(value, "briefing", MIS_BRIEFING_SIZE, &t)) return;
    info_SetBriefing(page, t);
  }
  // Builds plain objects from the event table. They are copies: assigning to them, or to their
  // trigger and action arrays, does not reach the page.
  Q_INVOKABLE QJSValue events() {
    const MISSION& p = P();
    // The counts are held to the array sizes here and for triggers and actions below, so a count
    // in the page beyond its array cannot make the loops read past the end.
    const int n = std::clamp(p.event_count, 0, MIS_MAX_EVENTS);
    QJSValue list = engine->newArray(static_cast<uint>(n));
    auto values = [this](const int* v) {
      QJSValue a = engine->newArray(MIS_EVENT_VALUES);
      for (int i = 0; i < MIS_EVENT_VALUES; ++i) a.setProperty(static_cast<quint32>(i), v[i]);
      return a;
    };
    for (int e = 0; e < n; ++e) {
      const MIS_EVENT& ev = p.events[e];
      QJSValue o = engine->newObject();
      o.setProperty("index", e);
      o.setProperty("name", Latin1(ev.name));
      o.setProperty("attrib", ev.attrib);
      o.setProperty("reset_value", ev.reset_value);
      o.setProperty("delay_value", ev.delay_value);
      const int tc = std::clamp(ev.trigger_count, 0, MIS_MAX_TRIGGERS);
      const int ac = std::clamp(ev.action_count, 0, MIS_MAX_ACTIONS);
      QJSValue triggers = engine->newArray(static_cast<uint>(tc));
      for (int t = 0; t < tc; ++t)
        triggers.setProperty(static_cast<quint32>(t), values(ev.triggers[t].values));
      QJSValue actions = engine->newArray(static_cast<uint>(ac));
      for (int a = 0; a < ac; ++a)
        actions.setProperty(static_cast<quint32>(a), values(ev.actions[a].values));
      o.setProperty("triggers", triggers);
      o.setProperty("actions", actions);
      list.setProperty(static_cast<quint32>(e), o);
    }
    return list;
  }

  // ---- the catalogue ----

  QJSValue TypeObject(int index) {
    // A catalogue index without an entry gives null, which a script can test for, and no error.
    const ITEM_DEF* d = items_Get(index);
    if (!d) return QJSValue(QJSValue::NullValue);
    QJSValue o = engine->newObject();
    o.setProperty("name", Latin1(d->name));
    o.setProperty("id", d->id);
    o.setProperty("kind", d->kind);
    o.setProperty("index", index);
    o.setProperty("random_size", d->random_size);
    return o;
  }
  // Asks without throwing: a name the catalogue lacks gives null. The comparison ignores case but
  // otherwise wants the whole name.
  Q_INVOKABLE QJSValue typeByName(const QString& name) {
    QByteArray n = name.toLatin1();
    int at = items_FindByName(n.constData());
    const ITEM_DEF* d = items_Get(at);
    if (!d || !str_EqualNoCase(d->name, n.constData())) return QJSValue(QJSValue::NullValue);
    return TypeObject(at);
  }
  // An id the catalogue lacks gives null, as in typeByName, but an argument that is not a whole
  // number throws.
  Q_INVOKABLE QJSValue typeById(const QJSValue& id) {
    int64_t n = 0;
    if (!Whole(id, "id", false, &n)) return QJSValue();
    if (!items_GetById(static_cast<int>(n))) return QJSValue(QJSValue::NullValue);
    return TypeObject(items_IndexById(static_cast<int>(n)));
  }
  Q_INVOKABLE QJSValue types() {
    const int n = items_Count();
    QJSValue list = engine->newArray(static_cast<uint>(n));
    for (int i = 0; i < n; ++i) list.setProperty(static_cast<quint32>(i), TypeObject(i));
    return list;
  }

  Q_INVOKABLE void print(const QString& line) {
    // Without a print callback the output is dropped.
    if (env.print) env.print(Str(line));
  }
};

}  // namespace

// ==== sessions ====

struct SCRIPT_SESSION {
  // Declared before host, so it is built first and destroyed last. The host's pointer to it stays
  // valid for as long as the host exists.
  QJSEngine engine;
  ScriptHost host;
};

// Defined here because delete needs the complete SCRIPT_SESSION, which is known only to this
// source file; other code holds the session through SCRIPT_SESSION_PTR.
void SCRIPT_SESSION_FREE::operator()(SCRIPT_SESSION* session) const { delete session; }

namespace {

// QJSEngine needs the Qt core application object; missiontool has none of its own.
void EnsureApplication() {
  // An application object that already exists is used as it is, so a program with its own must
  // create it before the first session.
  if (QCoreApplication::instance()) return;
  // QCoreApplication keeps references to argc and argv, so they have to outlive it; hence statics
  // and not locals. The application object is not deleted either and stays until the process ends.
  static int argc = 1;
  static char name[] = "missiontool";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  (void)app;
}

// The line of the script's own innermost frame of an error's stack ("function:line:column:url"),
// or the error's own line number when the stack has none of the script's frames.
int ErrorLine(const QJSValue& error, const QStringList& stack, const QString& file) {
  for (const QString& frame : stack) {
    const QStringList parts = frame.split(':');
    if (parts.size() < 4) continue;
    // A URL may hold colons of its own, so everything from the fourth part on is joined again
    // before the comparison.
    const QString url = parts.mid(3).join(':');
    if (QUrl(url).path() == file || url == file) return parts[1].toInt();
  }
  // Gives 0 when the value has no lineNumber, as with a run that was stopped; script_Run then
  // leaves the line out of its message.
  return error.property("lineNumber").toInt();
}

// Passes a stop request to the engine while a run is under way.
struct WATCHDOG {
  // The script occupies the thread that called script_Run, so a second thread has to watch for the
  // stop. It lives exactly as long as this object.
  QJSEngine& engine;
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread thread;

  explicit WATCHDOG(QJSEngine& e) : engine(e) {
    // Started in the constructor's body, after the mutex, the condition variable and done are
    // ready for the thread to use.
    thread = std::thread([this] {
      std::unique_lock<std::mutex> l(m);
      while (!done) {
        if (g_stop.load()) engine.setInterrupted(true);
        // Looks at the flag about every 10 milliseconds. wait_for releases the mutex while it
        // sleeps, which lets the destructor set done and wake the thread at once.
        cv.wait_for(l, std::chrono::milliseconds(10));
      }
    });
  }
  ~WATCHDOG() {
    {
      std::lock_guard<std::mutex> l(m);
      done = true;
    }
    cv.notify_all();
    // After the join no further setInterrupted can come from this thread. script_Run relies on
    // that when it reads the interrupted state and then resets it.
    thread.join();
  }
};

}  // namespace

// The order matters: the application object before the engine, then the host's engine and env
// before the prelude is called with it. The page is not set here; script_Run sets it for each run.
SCRIPT_SESSION_PTR script_NewSession(const SCRIPT_ENV& env, const std::vector<std::string>& args) {
  EnsureApplication();
  SCRIPT_SESSION_PTR s(new SCRIPT_SESSION);
  s->host.engine = &s->engine;
  s->host.env = env;
  // The host is a member of the session and not an object of its own on the heap. Without this the
  // engine's garbage collector could take ownership of it and try to delete it.
  QJSEngine::setObjectOwnership(&s->host, QJSEngine::CppOwnership);
  QJSValue prelude = s->engine.evaluate(QString::fromUtf8(kPrelude), kPreludeFile);
  QJSValue list = s->engine.newArray(static_cast<uint>(args.size()));
  for (size_t i = 0; i < args.size(); ++i) list.setProperty(static_cast<quint32>(i), Q(args[i]));
  // The prelude evaluates to a function, which is called with the host and the argument list. The
  // host is passed as a parameter and not set as a global, so scripts do not find it by name.
  prelude.call({s->engine.newQObject(&s->host), list});
  return s;
}

SCRIPT_RESULT script_Run(SCRIPT_SESSION& session, PAGE_REF page, std::string_view name,
                         std::string_view source) {
  SCRIPT_RESULT result;
  // The part after the last slash names the undo session, the stack frames and the messages:
  // "tools/tidy.js" becomes "tidy.js", and a name without a slash is used whole.
  const std::string base(name.substr(
      name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1));
  session.host.page = page;
  // The page may be another one, or may have been edited, since the last run of this session, so
  // item lists from then must not be used again.
  ++session.host.generation_;
  // Clears what an earlier run left behind, in the flag and in the engine. An engine still marked
  // as interrupted would end the new script at once.
  g_stop.store(false);
  session.engine.setInterrupted(false);
  // Opened before the script is evaluated, so that its edits fall into one session. Both ways out
  // below close it, by ending or by cancelling.
  undo_BeginSession(page, UNDO_SCRIPT, 0, base.c_str());
  QStringList stack;
  QJSValue value;
  {
    // The inner block ends the watching thread before the result is examined. Otherwise a late
    // stop could mark the engine again after the reset below and spoil the next run.
    WATCHDOG watchdog(session.engine);
    value = session.engine.evaluate(Q(source), Q(base), 1, &stack);
  }
  // Read before the reset on the next line, which erases it. A stopped run is thereby told apart
  // from one that failed by itself.
  const bool stopped = session.engine.isInterrupted();
  session.engine.setInterrupted(false);
  ++session.host.generation_;
  // A stop counts even if the evaluation came back without an error value, so the changes of a
  // stopped run are not kept.
  if (!value.isError() && !stopped) {
    undo_EndSession(page);
    // The value of the script's last expression becomes the result text; a script that ends in
    // undefined leaves it empty.
    if (!value.isUndefined()) result.value = Str(value.toString());
    return result;
  }
  undo_CancelSession(page);
  const int line = ErrorLine(value, stack, Q(base));
  result.status = stopped ? SCRIPT_STOPPED : SCRIPT_ERROR;
  const std::string text =
      stopped ? std::string(text_GetOr(kSection, "STOPPED", "the script was stopped"))
              : Str(value.toString());
  // the engine tells no line of the place where a stop found the run
  result.message =
      line > 0 ? fmt_String("%s:%d: %s", {base, line, text}) : fmt_String("%s: %s", {base, text});
  return result;
}

SCRIPT_RESULT script_RunOnce(PAGE_REF page, std::string_view name, std::string_view source,
                             const SCRIPT_ENV& env, const std::vector<std::string>& args) {
  // Uses a new session for the one run, so globals set by earlier scripts are not there. With
  // script_NewSession and repeated script_Run calls on one session, they stay.
  SCRIPT_SESSION_PTR s = script_NewSession(env, args);
  return script_Run(*s, page, name, source);
}

// Only sets the flag and returns, so it can be called from another thread while script_Run is
// busy. The run ends a little later, once the WATCHDOG has passed the request on.
void script_RequestStop() { g_stop.store(true); }

// ==== what the scripts see ====

std::vector<std::string> script_Bindings(PAGE_REF page) {
  // Finds the names by asking live engines and not from a list kept by hand, so the result follows
  // the prelude. The page supplies the sample objects and no script is run on it.
  EnsureApplication();
  std::vector<std::string> out;
  // Uses getOwnPropertyNames because it also lists properties that are not enumerable, such as
  // methods and accessors defined in a class.
  auto own = [](QJSEngine& engine, const QJSValue& object) {
    std::vector<std::string> names;
    QJSValue keys =
        engine.globalObject().property("Object").property("getOwnPropertyNames").call({object});
    const int n = keys.property("length").toInt();
    for (int i = 0; i < n; ++i)
      names.push_back(Str(keys.property(static_cast<quint32>(i)).toString()));
    return names;
  };
  // An engine without the prelude shows which globals belong to the language. What the session's
  // engine has beyond these was added by the prelude.
  QJSEngine bare;
  const std::vector<std::string> standard = own(bare, bare.globalObject());
  SCRIPT_SESSION_PTR s = script_NewSession({});
  QJSEngine& e = s->engine;
  s->host.page = page;
  for (const std::string& g : own(e, e.globalObject()))
    if (std::find(standard.begin(), standard.end(), g) == standard.end()) out.push_back(g);
  // the members of each kind of object: the prelude puts them on its prototype
  const struct {
    // prefix is what the names are listed under, and object is the script expression that yields a
    // sample of that kind.
    const char* prefix;
    const char* object;
  } kinds[] = {{"mission", "mission"},
               {"catalogue", "catalogue"},
               {"info", "mission.info"},
               {"record", "mission.groups[0]"},
               {"item", "mission.items[0]"}};
  for (const auto& k : kinds) {
    QJSValue object = e.evaluate(QString::fromLatin1(k.object));
    // A kind without a sample is left out: on a page with no items, mission.items[0] is no object
    // and no "item." names are listed. A full list therefore needs a page with at least one item.
    if (!object.isObject()) continue;
    for (const std::string& n : own(e, object.prototype()))
      if (n != "constructor") out.push_back(std::string(k.prefix) + "." + n);
  }
  return out;
}

#include "script.moc"
