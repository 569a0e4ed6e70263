#pragma once
// Another program writing to the open book: the database's change counter, noted when the
// book is opened and looked at when the main window gets the focus and before a store.
class FF_App;

// Notes the change counter of the application's open book as seen.
void ffNoteBookState(FF_App *app);
// Whether another program wrote to the book since it was last noted; when it did, every module
// reads what it shows again (table 0) and the new state is noted → true.
bool ffRefreshIfChangedElsewhere(FF_App *app);
