#pragma once
// A graph-line page of the graph-report profile dialogs: one graph line's label, kind of
// graph, sums, look, flags and the two names it draws. One design for the three kinds:
// account lines name accounts, meter lines a meter and one of its reading fields, and
// category lines name accounts and are always enabled (no "Enabled" box).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings_graph.h>
#include <velkano/dbnode.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/reports/ff_report2fields.h>

class FF_AccountEdit;
class FXXComboEdit;

struct FF_Report2GraphKind {
  const char *keyPrefix;  // of the group titles, e.g. "FF_View_Report2Graph|"
  bool hasEnabledBox;     // without it every line is enabled and nothing is ever disabled
  bool namesMeters;       // meter type and reading field instead of account paths
};

// One reading figure a meter line can draw: its stored name ("xPerMonth") and the words
// the field list shows for it ("Quantity 1 per month").
struct FF_Report2MeterField {
  std::string name, words;
};
// Every figure in the order of the field lists.
std::vector<FF_Report2MeterField> ffReport2MeterFields();

class FF_Report2GraphPage : public FXHorizontalFrame {
  FXX_DECLARE(FF_Report2GraphPage)
public:
  enum {
    ID_ENABLED = FXHorizontalFrame::ID_LAST,
    ID_LABEL,
    ID_GRAPH_TYPE,
    ID_DATA_MODE,
    ID_COLOUR,
    ID_LINE_WIDTH,
    ID_DASH_TYPE,
    ID_REVERSE_SIGN,
    ID_ACCUMULATE,
    ID_NAME_1,
    ID_FIELD_1,
    ID_NAME_2,
    ID_FIELD_2,
    ID_LAST
  };
  static_assert(ID_ENABLED == 54, "the Enabled box of a graph-line page sends 54");

  // Rows of the two names.
  static constexpr int kNameRows = 2;

  FF_Report2GraphPage(const FF_Report2GraphKind &kind, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0,
                      FXint w = 0, FXint h = 0);

  // Loads the name choices from the open book (none without a book) and resets the page to
  // a disabled red line of width 1.
  void init(VELK_DB_NODE *db);
  void fini(VELK_DB_NODE *db);
  void toGui(const BR_REPORT2_SETTINGS_GRAPH *g);
  // Writes the page into g → false, with an "Input Error" box and the focus on the list,
  // while a list shows "(choose one)" (the label, and a passed graph type, are
  // written already).
  bool fromGui(BR_REPORT2_SETTINGS_GRAPH *g);

  long onCmdEnabled(FXObject *, FXSelector, void *);

  // Account pages: the account editors; meter pages: the meter editors and field lists.
  FF_AccountEdit *getAccountEdit(int row) const { return accountEdits[row]; }
  FXXComboEdit *getMeterEdit(int row) const { return meterEdits[row]; }
  FXComboBox *getFieldBox(int row) const { return fieldBoxes[row]; }

private:
  FF_DIALOG_WIDGET(FXCheckButton, enabledBox, getEnabledBox);  // NULL on category pages
  FF_DIALOG_WIDGET(FXTextField, labelField, getLabelField);
  FF_DIALOG_WIDGET(FXComboBox, graphTypeBox, getGraphTypeBox);
  FF_DIALOG_WIDGET(FXComboBox, sumTypeBox, getSumTypeBox);
  FF_DIALOG_WIDGET(FXComboBox, dataModeBox, getDataModeBox);
  FF_DIALOG_WIDGET(FXColorWell, colourWell, getColourWell);
  FF_DIALOG_WIDGET(FXSpinner, lineWidthSpinner, getLineWidthSpinner);
  FF_DIALOG_WIDGET(FXComboBox, dashTypeBox, getDashTypeBox);
  FF_DIALOG_WIDGET(FXCheckButton, reverseSignBox, getReverseSignBox);
  FF_DIALOG_WIDGET(FXCheckButton, accumulateBox, getAccumulateBox);

  void reset();
  // The tab book shows this page (before a refusal that puts the focus on one of its fields).
  void showOwnTab();
  void applyEnabling();
  void fillMeterChoices();
  // A meter row's texts for a stored name (empty when its meter is unknown).
  void showMeterName(int row, const char *name);
  // The name a meter row stores: as read when the row is unchanged, else built from the
  // row's texts; empty when a part is missing.
  std::string meterName(int row) const;

  const FF_Report2GraphKind *kind = nullptr;
  FF_AccountEdit *accountEdits[kNameRows] = {};
  FXXComboEdit *meterEdits[kNameRows] = {};
  FXComboBox *fieldBoxes[kNameRows] = {};
  // The open book's meters: id, name, and the text a meter editor shows for it.
  struct Meter {
    uint32_t id;
    std::string name, shown;
  };
  std::vector<Meter> meters;
  // The stored name of the figure the row's field list shows; "" for none.
  std::string fieldName(int row) const;
  // The first meter of that name, letter case ignored; NULL when none.
  const Meter *findMeterByName(const std::string &name) const;
  // What toGui read and showed per meter row, to write an unchanged row back as it was.
  struct ShownName {
    std::string stored, meter, field;
  } shownNames[kNameRows];
};

// The graph-line pages of the three kinds.
FF_REPORT2_KIND_PAGE(FF_View_Report2Graph, FF_Report2GraphPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CounterGraph, FF_Report2GraphPage);

FF_REPORT2_KIND_PAGE(FF_View_Report2CategoryGraph, FF_Report2GraphPage);
