// prelude.js -- the script objects over the binding's host (script.cpp): called once per session
// with the host, it makes the globals mission, catalogue, print and args. Every read and write
// goes to the host, which checks it and changes the page only through the mission layer; the
// host itself stays out of the scripts' reach (only these closures hold it).
(function (host, args) {
  'use strict';
  // What an object of the binding stands for, under a key only these closures hold (a symbol:
  // this engine's WeakMap costs microseconds a look, too slow for thousands of items).
  const place = Symbol('place');
  const where = {
    set(object, w) { Object.defineProperty(object, place, { value: w }); },
  };
  function at(object) {
    const w = object[place];
    if (w === undefined) throw new TypeError(host.text('NOT_BOUND'));
    return w;
  }
  // Assigning a name an object does not have is an error, not a new property (a typo would
  // otherwise be lost without a word): the last prototype refuses every assignment.
  function guard(kind) {
    return new Proxy({}, {
      set(target, name) { throw new TypeError(host.unknownField(kind, String(name))); },
      defineProperty(target, name) { throw new TypeError(host.unknownField(kind, String(name))); },
    });
  }
  function accessors(proto, names, get, set) {
    names.forEach(function (name, k) {
      Object.defineProperty(proto, name, {
        enumerable: true,
        get() { return get(at(this), k); },
        set(v) { set(at(this), k, v); },
      });
    });
  }

  // ---- items ----
  function Item(index, id) { where.set(this, { index: index, id: id }); }
  accessors(Item.prototype, host.itemFieldNames(),
            function (w, k) { return host.itemGet(w.index, w.id, k); },
            function (w, k, v) { host.itemSet(w.index, w.id, k, v); });
  Object.defineProperty(Item.prototype, 'uses', {
    value: function (field) { const w = at(this); return host.itemUses(w.index, w.id, String(field)); },
  });
  Object.defineProperty(Item.prototype, 'toString', {
    value: function () { const w = at(this); return host.itemText(w.index, w.id); },
  });
  Object.setPrototypeOf(Item.prototype, guard('item'));

  let items = Object.freeze([]);
  let generation = -1;
  function allItems() {
    const g = host.generation();
    const count = host.itemCount();
    if (g !== generation || count !== items.length) {
      const from = g === generation && count > items.length ? items.length : 0;
      const ids = host.itemIds(from);
      const list = from ? items.slice() : [];
      for (let i = 0; i < ids.length; ++i) list.push(new Item(from + i, ids[i]));
      items = Object.freeze(list);
      generation = g;
    }
    return items;
  }
  function itemsOf(indices) {
    const all = allItems();
    return indices.map(function (i) { return i >= 0 ? all[i] : null; });
  }
  // An item, an item index or an array of them as item ids.
  function idsOf(x) {
    const list = Array.isArray(x) ? x : [x];
    return list.map(function (it) {
      if (typeof it === 'number') return host.idAt(it);
      return at(it).id;
    });
  }

  // ---- records: waypoint lists, groups, area triggers, layers, wav lists ----
  function Record(kind, n) { where.set(this, { kind: kind, n: n }); }
  accessors(Record.prototype, host.recordFieldNames(),
            function (w, k) {
              const v = host.recordGet(w.kind, w.n, k);
              return Array.isArray(v) ? itemsOf(v) : v;
            },
            function (w, k, v) { host.recordSet(w.kind, w.n, k, v); });
  Object.setPrototypeOf(Record.prototype, guard('record'));
  function records(kind) {
    const list = [];
    for (let n = 0; n < host.recordCount(kind); ++n) list.push(new Record(kind, n));
    return Object.freeze(list);
  }
  const recordLists = {};
  ['waypoints', 'groups', 'area_triggers', 'layers', 'wav_lists'].forEach(function (name, kind) {
    recordLists[name] = records(kind);
  });

  // ---- the general information ----
  function Info() { where.set(this, {}); }
  accessors(Info.prototype, host.infoFieldNames(),
            function (w, k) { return host.infoGet(k); },
            function (w, k, v) { host.infoSet(k, v); });
  Object.setPrototypeOf(Info.prototype, guard('info'));
  const info = new Info();

  // ---- the mission ----
  function Mission() { where.set(this, {}); }
  const missionProps = {
    items: { get() { return allItems(); } },
    info: { get() { return info; } },
    briefing: { get() { return host.briefing(); }, set(v) { host.setBriefing(v); } },
    events: { get() { return host.events(); } },
    selection: {
      get() { return itemsOf(host.selection()); },
      set(v) { host.setSelection(idsOf(v)); },
    },
    insert: {
      value: function (type, x, y, fields) {
        const index = host.insert(type, x, y);
        const item = allItems()[index];
        if (fields !== undefined && fields !== null)
          Object.keys(fields).forEach(function (k) { item[k] = fields[k]; });
        return item;
      },
    },
    remove: { value: function (x) { host.remove(idsOf(x)); } },
    find: { value: function (query) { return itemsOf(host.find(query === undefined ? {} : query)); } },
    check: {
      value: function () {
        return host.check().map(function (f) {
          f.item = f.item >= 0 ? allItems()[f.item] : null;
          return f;
        });
      },
    },
    ground: { value: function (x, y) { return host.ground(x, y); } },
  };
  Object.keys(recordLists).forEach(function (name) {
    missionProps[name] = { get() { return recordLists[name]; } };
  });
  Object.keys(missionProps).forEach(function (name) {
    const d = missionProps[name];
    d.enumerable = true;
    Object.defineProperty(Mission.prototype, name, d);
  });
  Object.setPrototypeOf(Mission.prototype, guard('mission'));

  // ---- the catalogue ----
  function Catalogue() { where.set(this, {}); }
  Object.defineProperty(Catalogue.prototype, 'byName', {
    enumerable: true, value: function (name) { return host.typeByName(String(name)); } });
  Object.defineProperty(Catalogue.prototype, 'byId', {
    enumerable: true, value: function (id) { return host.typeById(id); } });
  Object.defineProperty(Catalogue.prototype, 'types', {
    enumerable: true, get() { return host.types(); } });
  Object.setPrototypeOf(Catalogue.prototype, guard('catalogue'));

  const g = Function('return this')();  // the global object (this engine has no globalThis)
  Object.defineProperty(g, 'mission', { enumerable: true, value: new Mission() });
  Object.defineProperty(g, 'catalogue', { enumerable: true, value: new Catalogue() });
  Object.defineProperty(g, 'args', { enumerable: true, value: Object.freeze(args.slice()) });
  Object.defineProperty(g, 'print', {
    enumerable: true,
    value: function () {
      host.print(Array.prototype.map.call(arguments, function (a) { return String(a); }).join(' '));
    },
  });
})
