// commands.h -- the numbers of the main window's commands (menu items, pop-up items, buttons and
// check boxes all send one) and of the main window's controls, by name. The menu files in
// resources/menus carry the same numbers; names follow their comments (the "Menu Text" keys) and,
// for controls, the "Med Window Text" keys of the control table.
#pragma once

// ==== commands ====

enum SHELL_COMMAND : int {
  CMD_NONE = 0,

  // File
  CMD_FILE_CLEAR = 134,
  CMD_FILE_OPEN = 135,
  CMD_FILE_SAVE = 136,
  CMD_FILE_SAVEAS = 40017,
  CMD_FILE_RECENT_1 = 40100,  // the recent files, most recent first ...
  CMD_FILE_RECENT_8 = 40107,
  CMD_FILE_DATAFOLDER = 40019,  // "Game Data Folder...": the folder used from the next start
  CMD_FILE_EXPORT = 207,
  CMD_FILE_PRINT = 124,  // a text-table key only; no item carries it
  CMD_FILE_EXIT = 137,

  // Edit
  CMD_EDIT_UNDO = 40020,
  CMD_EDIT_REDO = 40021,
  CMD_EDIT_CUT = 160,
  CMD_EDIT_COPY = 107,
  CMD_EDIT_PASTE = 161,
  CMD_EDIT_DELETE = 162,
  CMD_EDIT_INSERTMODE = 163,
  CMD_EDIT_BRIEFING = 40007,
  CMD_EDIT_GENERALINFO = 185,
  CMD_EDIT_GROUPS = 225,
  CMD_EDIT_AREATRIGGERS = 40004,
  CMD_EDIT_WAYPOINTS = 223,
  CMD_EDIT_WAYPOINTNAMES = 232,  // "Player Waypoint Names"
  CMD_EDIT_EVENTS = 224,
  CMD_EDIT_LAYERNAMES = 231,
  CMD_EDIT_WAVFILES = 227,           // "Wav File Dialog"
  CMD_EDIT_GENERATESHADOWS = 40015,  // no handler
  CMD_EDIT_ITEM_ATTRIBUTES = 170,
  CMD_EDIT_FIND = 40030,  // Ctrl+F
  CMD_EDIT_SELECTALL = 40056,  // Ctrl+A: every visible item
  CMD_EDIT_DUPLICATE = 40057,  // Ctrl+D: copies of the selection one grid step away

  // View
  CMD_VIEW_BY_LAYER = 40010,  // MOUSE_VIEWBYLAYER
  CMD_VIEW_BY_TYPE = 218,     // MOUSE_VIEWBYTYPE
  CMD_VIEW_BY_SIDE = 219,     // MOUSE_VIEWBYSIDE
  CMD_VIEW_SELECTBLINKGROUP = 40013,
  CMD_VIEW_LINE_OF_SIGHT = 40050,  // the line-of-sight overlay, Ctrl+L
  CMD_VIEW_SIGHT_RULER = 40051,    // the sight ruler mouse tool, Ctrl+R
  CMD_VIEW_EDITOR_MOUSE = 40052,  // "Mouse as in Other Editors", a setting kept between runs
  CMD_VIEW_ZOOM_SELECTION = 40053,  // F: the view frames the selected items
  CMD_VIEW_WAYPOINT_ORDER = 40054,  // waypoint numbers and arrow heads on the map
  CMD_VIEW_TERRAIN_AREA = 40055,    // the outline of the terrain's own area
  CMD_VIEW_WHEEL_STEP_1 = 40060,    // the wheel's zoom step, VIEW_WHEEL_STEPS[0] ...
  CMD_VIEW_WHEEL_STEP_4 = 40063,

  // Tools
  CMD_TOOLS_MEMORYSTACK = 131,
  CMD_TOOLS_INTEGRITYCHECK = 123,
  CMD_TOOLS_WRAPOBJECTS = 40005,
  CMD_TOOLS_BLINKGROUPSTATS = 40011,
  CMD_TOOLS_CHECKMISSION = 40031,
  CMD_TOOLS_RUNSCRIPT = 40032,      // "Run Script..."
  CMD_TOOLS_SCRIPTCONSOLE = 40033,  // "Script Console..."
  CMD_TOOLS_SCRIPT_1 = 40200,       // the Tools > Scripts entries, by name ...
  CMD_TOOLS_SCRIPT_LAST = 40231,    // ... (SCRIPTS_MENU_MAX of them)

  // Page, Info, Character Map
  CMD_PAGE_1 = 165,
  CMD_PAGE_2 = 166,
  CMD_INFO_ABOUTQZMED = 40006,
  CMD_INFO_KEYS = 40040,  // "Keys and Mouse...", Shift+F1
  CMD_CHARMAP_SAVE = 40003,

  // The item pop-up menu (and the map pop-up menu's Unhide All)
  CMD_MOUSE_MOVE = 184,
  CMD_NUMERIC_MOVE = 125,
  CMD_GROUP_ROTATE = 40008,
  CMD_MOUSE_HIDESELECTED = 187,
  CMD_MOUSE_HIDEUNSELECTED = 188,
  CMD_MOUSE_UNHIDEALL = 186,
  CMD_MOUSE_SELECTTYPE = 226,

  // Buttons and check boxes of the main window
  CMD_COLOR_MAP = 101,
  CMD_DEPTH_MAP = 102,
  CMD_FIRST_ORDER_MAP = 103,
  CMD_LAYER_VISIBILITY = 230,  // LAYER_BUTTON
  CMD_UNSELECT_ALL = 144,
  CMD_GRID_VIEW = 145,
  CMD_SNAP_TO_GRID = 111,
  CMD_GRID_SHRINK = 147,  // GRID-
  CMD_GRID_GROW = 146,    // GRID+
  CMD_SHOW_VEHICLES = 148,
  CMD_SHOW_PEOPLE = 149,
  CMD_SHOW_OBJECTS = 150,
  CMD_SHOW_DECORATIONS = 151,
  CMD_SHOW_BUILDINGS = 152,
  CMD_SHOW_MARKERS = 153,
  CMD_SHOW_TEAM_BLUE = 154,
  CMD_SHOW_TEAM_RED = 155,
  CMD_SHOW_TEAM_GREEN = 217,
  CMD_SHOW_TEAM_YELLOW = 220,
  CMD_SHOW_TEAM_VIOLET = 221,
  CMD_SHOW_FOV_CONES = 228,
  CMD_SHOW_AREA_TRIGGERS = 229,
  CMD_SHOW_WATER = 1045,
  CMD_ABSOLUTE_HEIGHT = 235,
  CMD_CHAR_STRIP = 234,

  // A click on the centre pane: the set-centre dialog
  CMD_SET_CENTER = 115,
};

// ==== controls of the main window ====

enum SHELL_CONTROL : int {
  CTL_COLOR_MAP = 1001,
  CTL_DEPTH_MAP = 1002,
  CTL_FIRST_ORDER_MAP = 1003,
  CTL_UNSELECT_ALL = 1010,
  CTL_GRID_BOX = 1011,      // the "GRID" group box
  CTL_GRID_CAPTION = 1012,  // DEFAULT_GRID_SIZE
  CTL_GRID_SHRINK = 1013,
  CTL_GRID_GROW = 1014,
  CTL_SNAP_TO_GRID = 1015,
  CTL_SHOW_BOX = 1016,  // the "SHOW" group box
  CTL_VEHICLES = 1017,
  CTL_PEOPLE = 1018,
  CTL_BUILDINGS = 1019,
  CTL_OBJECTS = 1020,
  CTL_DECORATIONS = 1021,
  CTL_MARKERS = 1022,
  CTL_TEAM_BLUE = 1023,
  CTL_TEAM_RED = 1024,
  CTL_TEAM_GREEN = 1025,
  CTL_CHAR_STRIP = 1027,
  CTL_ABSOLUTE_HEIGHT = 1028,
  CTL_PAGE_1 = 1034,
  CTL_PAGE_2 = 1035,
  CTL_VIEW_GRID = 1040,
  CTL_FOV_CONES = 1041,
  CTL_AREA_TRIGGERS = 1042,
  CTL_LAYER_BUTTON = 1043,
  CTL_WATER = 1044,
  CTL_TEAM_YELLOW = 1046,
  CTL_TEAM_VIOLET = 1047,
};
