// The script binding may include Qt headers, and the layers below it only.
#include <QJSEngine>
#include "mission/record.h"
#include "shell/window.cpp"
