// qt_resources.h -- the resource files of resources/ compiled into the editor.
#pragma once

struct QT_EMBEDDED_RESOURCE {
  const char* kind;  // "dlg", "menu" or "xpm"; nullptr ends the table
  const char* name;
  const char* text;
};

extern const QT_EMBEDDED_RESOURCE qt_embedded_resources[];
