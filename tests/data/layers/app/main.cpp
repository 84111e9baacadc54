// A program may include a backend header and Qt.
#include <QApplication>
#include "platform/headless/backend.h"
#include "mission/record.h"
