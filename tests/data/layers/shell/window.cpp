// The shell includes every layer below it, but no Qt header.
#include <QWidget>
#include "editors/dialog.h"
#include "mission/record.h"
#include "mission/door.h"
