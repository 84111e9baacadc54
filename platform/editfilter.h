// editfilter.h -- what a one-line edit takes as the user types or pastes, the same on both
// backends: every edit turns a double quote into a single quote (the metafile cannot hold one,
// so what the designer sees is what is saved), and a numeric edit (template flags NUMBER,
// SIGNED, REAL) takes only a text its field can hold.
#pragma once

#include <string>

// Applies the rules of an edit made with flags (PLAT_CTL_*) to text, the edit's whole text
// after a keystroke or a paste: quotes are turned in place. False when a numeric edit refuses
// the text (the edit then keeps what it held). Empty text, and a lone minus where one is
// allowed, are taken (they read as 0).
bool editfilter_Apply(int flags, std::string& text);
