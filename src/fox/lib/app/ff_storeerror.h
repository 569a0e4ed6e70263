#pragma once
// Failed steps of the book told in words: what the database layer knows of a failure (another
// program busy with the book, a full disk, read-only storage) or a record changed in the book
// since it was read. FF_ShowDatabaseError puts the sentence before its step and code.
#include <fx.h>

// The sentence for a failed step of the book, translated; empty when nothing more is known
// than the code.
FXString FF_DatabaseFaultText(int code);
// The text of the box of a failed store: the sentence, the step with its code and, for a
// record changed since it was read, the question whether to reload.
FXString FF_StoreErrorText(const char *stepFormat, int code);
// A failed store of what the user typed, shown as FF_ShowDatabaseError. A record changed in
// the book since it was read is refused, never stored over the other change: the box says so
// and asks whether to reload → true when the user wants the version the book holds.
bool FF_ShowStoreError(FXApp *app, FXWindow *owner, const char *stepFormat, int code);
