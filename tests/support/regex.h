// regex.h -- <regex> for the tests that read the sources. GCC 12 warns of an uninitialised
// std::function inside libstdc++'s regex compiler at -O1: a false alarm in the library's own
// code, silenced for that header only.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
