// options.cpp -- the switches the dialogs follow.
#include "editors/options.h"

EDITOR_OPTIONS& editors_Options() {
  static EDITOR_OPTIONS options;
  return options;
}
