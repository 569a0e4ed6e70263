#pragma once
// Lets the user pick one business partner of the open book from the partner view, the list
// narrowed by a filter text. Partners added or edited in the view are stored at once, each in
// one edit with the receivable account of a customer and the payable account of a vendor,
// made when missing.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/business/ff_objectpicker.h>

class FF_PartnerView;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_PARTNER_LIST BE_PARTNER_LIST;

class FF_SelectPartner : public FF_ObjectPicker {
  FXX_DECLARE(FF_SelectPartner)
public:
  FF_SelectPartner(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The book's partners that match the filter (all for an empty or blank filter), read from
  // the book again; empty without a book or when the read fails.
  void reloadList() override;
  // The partner of the current item, NULL for a group item; the view keeps it.
  BE_PARTNER *getCurrentPartner() const;

  long onFilterChanged(FXObject *, FXSelector, void *);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the picker: after Ok the current partner with an added reference the caller frees,
  // or NULL (Cancel, a group item, or a partner that is not stored).
  static BE_PARTNER *selectPartner(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

public:
  FF_OBJECT_PICKER_HOOKS();

private:
  FF_DIALOG_WIDGET(FXTextField, filterField, getFilterField);
  FF_DIALOG_WIDGET(FF_PartnerView, partnerView, getPartnerView);
};

// Keeps in list only the partners whose first name, last name, title or note holds text
// (ASCII case ignored; the text simplified first); an empty text keeps all.
void ffFilterPartners(BE_PARTNER_LIST *list, const FXString &text);
// The partner a filtered list gives for the filter text: the one whose name equals it
// (ignoring case), else the only one left → its id, or 0 (none or several).
uint32_t ffPartnerOfFilter(BE_PARTNER_LIST *list, const FXString &text);
