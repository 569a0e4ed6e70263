#pragma once
// The "General" page of the graph-report profile dialogs: picture size, Y precision, date
// units, titles and labels, the date span with its dates, and the currency. One design for
// the three kinds of profile; the kinds differ in which fields exist (meter profiles have
// no currency, category profiles no date units) and in the default X label.
#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>
#include <velkano/dbnode.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/reports/ff_report2fields.h>

class FF_CommodityEdit;
class FF_DateEdit;

// What a kind's General page shows.
struct FF_Report2GeneralKind {
  const char *keyPrefix;  // of the group-box keys, e.g. "FF_View_Report2Settings|"
  bool hasDateUnits;
  bool hasCommodity;
  const char *defaultLabelX;  // untranslated key shown for a profile without X label
};

class FF_Report2GeneralPage : public FXHorizontalFrame {
  FXX_DECLARE(FF_Report2GeneralPage)
public:
  enum {
    ID_WIDTH = FXHorizontalFrame::ID_LAST,
    ID_HEIGHT,
    ID_TITLE,
    ID_SUBTITLE,
    ID_LABEL_X,
    ID_LABEL_Y,
    ID_PRECISION_Y,
    ID_DATESPAN,
    ID_FIRST_DATE,
    ID_PICK_FIRST_DATE,
    ID_LAST_DATE,
    ID_PICK_LAST_DATE,
    ID_COMMODITY,
    ID_DATE_UNITS,
    ID_LAST
  };
  // The handled message numbers are fixed.
  static_assert(ID_WIDTH == 54 && ID_DATESPAN == 61 && ID_PICK_FIRST_DATE == 63 && ID_PICK_LAST_DATE == 65,
                "message ids of the General page");

  FF_Report2GeneralPage(const FF_Report2GeneralKind &kind, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0,
                        FXint w = 0, FXint h = 0);

  // Loads the book's currencies into the picker (pages with a currency); db is not read.
  void init(VELK_DB_NODE *db);
  void fini(VELK_DB_NODE *db);
  void toGui(const BR_REPORT2_SETTINGS *s);
  // Stores the fields into s → false, with an "Input Error" box and the focus on the field,
  // for a picture size outside 10 to 10000 pixels or a choice left open; the members before
  // the refused one are written already.
  bool fromGui(BR_REPORT2_SETTINGS *s);

  long onCmdDateSpan(FXObject *, FXSelector, void *);
  long onCmdPickFirstDate(FXObject *, FXSelector, void *);
  long onCmdPickLastDate(FXObject *, FXSelector, void *);

  FXComboBox *getDateSpanBox() const { return dateSpan.spanBox; }
  FF_DateEdit *getFirstDateEdit() const { return dateSpan.firstDate; }
  FF_DateEdit *getLastDateEdit() const { return dateSpan.lastDate; }
  FXButton *getPickFirstDateButton() const { return dateSpan.pickFirst; }
  FXButton *getPickLastDateButton() const { return dateSpan.pickLast; }

private:
  FF_DIALOG_WIDGET(FXTextField, widthField, getWidthField);
  FF_DIALOG_WIDGET(FXTextField, heightField, getHeightField);
  FF_DIALOG_WIDGET(FXTextField, titleField, getTitleField);
  FF_DIALOG_WIDGET(FXTextField, subTitleField, getSubTitleField);
  FF_DIALOG_WIDGET(FXTextField, labelXField, getLabelXField);
  FF_DIALOG_WIDGET(FXTextField, labelYField, getLabelYField);
  FF_DIALOG_WIDGET(FXTextField, precisionYField, getPrecisionYField);
  FF_DIALOG_WIDGET(FF_CommodityEdit, commodityEdit, getCommodityEdit);  // NULL without currency
  FF_DIALOG_WIDGET(FXComboBox, dateUnitsBox, getDateUnitsBox);          // NULL without date units

  // Reads a picture size of the field → false, shown, outside the allowed bounds.
  bool readPictureSize(FXTextField *field, const char *what, int *value);

  const FF_Report2GeneralKind *kind = nullptr;
  FF_DateSpanRows dateSpan;
};

// The General pages of the three kinds.
FF_REPORT2_KIND_PAGE(FF_View_Report2Settings, FF_Report2GeneralPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CounterSettings, FF_Report2GeneralPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CategorySettings, FF_Report2GeneralPage);
