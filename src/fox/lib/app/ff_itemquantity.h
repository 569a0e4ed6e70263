#pragma once
// The quantity of an item (a template or a line of a job) as a user types it: a number,
// optionally with one of the item units before or after it ("3 l", "2,5 h"). A word that is
// no item unit ("VAT 7", "3 kg") is refused, never dropped: the line would hold a number
// the user did not mean.
#include <fx.h>
#include <strovia/holders.h>

// Reads text (not empty) → 0 with the number in value and the unit's code in units (0 for
// none); VELK_ERROR_BAD_DATA with *problem set to the message that says why (a translation
// key): both decimal marks, no number, or a word that is no item unit.
int ffReadItemQuantity(const FXString &text, stv::ValuePtr &value, int &units, const char **problem);
