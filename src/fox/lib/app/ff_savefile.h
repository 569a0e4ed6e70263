#pragma once
// The name of a file the program is about to write, asked of the user: the toolkit's save
// chooser, and a question before a file that is already there is replaced.
#include <fx.h>

// The question before a file is replaced (translation keys; the text holds one %s for the
// path).
inline constexpr const char *kFF_ReplaceFileCaption = "Replace File";
inline constexpr const char *kFF_ReplaceFileText = "The file \"%s\" already exists.\nDo you want to replace it?";

// Asks for the name of a file to write (patterns as the toolkit's chooser takes them). A name
// of an existing file is taken only when the user agrees to replace it; No opens the chooser
// again. → the name, or empty when the user cancelled the chooser.
FXString ffAskSaveFileName(FXWindow *owner, const FXString &caption, const FXString &patterns);
