#pragma once
// Widget flag of the abstract dialogs (see gui.h) for a text field that holds the path of a
// file to open: the GUI offers a file chooser beside it.
#define VELK_DIALOG_WIDGET_FLAGS_FILENAME 0x00000004u
