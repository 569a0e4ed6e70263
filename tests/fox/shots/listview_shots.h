#pragma once
// Pictures of the object list views (brindor-shots).
#include <string>

#include <fx.h>

class FF_App;
typedef struct BE_BOOK BE_BOOK;

// Each view in a small window with records of book (groups, currencies) or made here, and
// the rule dialog with the destination account; a picture that cannot be written counts in
// failures.
void shootListViews(const std::string &dir, FF_App *app, FXWindow *win, BE_BOOK *book, int &failures);
