// find.h -- which items of a page match a search: a text in the item's name or type name
// (case-blind), and id, type, kind, side, group, layer, waypoint list, area trigger and
// "hidden" filters, all combined with AND. Reads the page, the catalogue and the name table;
// changes nothing.
#pragma once

#include <span>

#include "mission/mission.h"

// ==== the query ====

constexpr int FIND_ANY = -1;         // a number filter that accepts every item
constexpr int FIND_TEXT_SIZE = 64;   // the search text, the terminating NUL included
constexpr int FIND_NAME_SIZE = 64;   // an item's shown name, the terminating NUL included

struct FIND_QUERY {
  char text[FIND_TEXT_SIZE];  // part of the name or type name, any case; empty = any item
  int id;                     // item id, or FIND_ANY
  int type_id;                // catalogue type id, or FIND_ANY
  int kind;                   // ITEM_KIND, or FIND_ANY
  int team;                   // side 0 ... 4, or FIND_ANY
  int group_id;               // group number, or FIND_ANY
  int layer;                  // layer number as shown, from 1 (stored layer + 1), or FIND_ANY
  int waypoint_id;            // waypoint list number, or FIND_ANY
  int areatrig;               // area trigger number (its markers), or FIND_ANY
  int hidden_only;            // 1: only items hidden by the hide commands
};

// A query that matches every item: empty text, every number FIND_ANY, hidden_only 0.
FIND_QUERY find_AnyQuery();
// Copies text (cut to FIND_TEXT_SIZE - 1 characters) into query.text.
void find_SetText(FIND_QUERY& query, const char* text);
// True when the query has no text and no filter, so it matches every item.
bool find_IsEmpty(const FIND_QUERY& query);

// ==== matching ====

// The indices of page's items that match query, in item order, at most out.size() of them;
// returns how many were written.
int find_Items(const MISSION& page, const FIND_QUERY& query, std::span<int> out);
// True when item index of page matches query; false for an index outside the items.
bool find_Matches(const MISSION& page, const FIND_QUERY& query, int index);

// ==== what a match shows ====

// The shown name of an item: for people and vehicles the text of its name_index in the name
// table (section "PeopleNames", key "STRNAME%03i"), else empty. Cut to size - 1 characters.
void find_ItemName(const MIS_ITEM& item, char* out, int size);
// The catalogue name of the item's type; "" when the type is unknown.
const char* find_TypeName(const MIS_ITEM& item);
