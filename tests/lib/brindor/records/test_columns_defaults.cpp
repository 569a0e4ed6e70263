// Defaults of the business, vehicle, meter, depot, graph, print and report records whose
// field tables give a value other than the kind's own: after _new, and after reading a
// configuration-tree group that holds nothing (where the type has that form). And how
// members that hold an enumerator are stored: by name or as the number.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_refueling.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_trade.h>
#include <strovia/object.h>
#include <engine/lib/exchange/report/br_report_axis.h>
#include <engine/lib/exchange/report/br_report_category.h>
#include <engine/lib/exchange/report/br_report_datafield.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/plugins/report/csv/br_report_cfg_csv.h>
#include <engine/plugins/report/htmlbase/br_report_cfg_htmlbase.h>
#include <graphics/br_graphics_font.h>
#include <graphics/br_graphics_pen.h>
#include <graphs/br_graph_settings_pen.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/dbnode.h>

namespace {

// One row of the defaults table. The probe hides the record type behind a plain function, so
// unrelated records, and members that are numbers or pointers, share one table and the same two
// tests. The two expected values are separate because reading can end differently from _new:
// BE_Item_value expects 1 from probe(false) and 0 from probe(true).
struct DefaultCase {
  const char *name;
  // Builds a record (by _new, or from an empty group when fromEmptyGroup is set), reads
  // one member as a number (presence of a pointer as 1 or 0) and frees the record.
  std::function<int64_t(bool fromEmptyGroup)> probe;
  int64_t afterNew;
  int64_t afterRead;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// DefaultCase. Failure messages then show the row's name instead of the bytes of the struct.
void PrintTo(const DefaultCase &c, std::ostream *os) { *os << c.name; }

// Adapts a getter to the common reader form. V is deduced from the getter, so enumerators and
// integers of differing widths work alike, and a signed -1 stays -1 after widening.
template <typename R, typename V>
std::function<int64_t(const R *)> number(V (*get)(const R *)) {
  return [get](const R *r) { return static_cast<int64_t>(get(r)); };
}

// Tells only whether the member is set. What the pointer refers to is not looked at, so a row
// using this says nothing about the content.
template <typename R, typename P>
std::function<int64_t(const R *)> present(P *(*get)(const R *)) {
  return [get](const R *r) -> int64_t { return get(r) != nullptr; };
}

// A record type with a configuration-tree form: _new and reading an empty group.
template <typename R>
DefaultCase dbCase(const char *name, R *(*newFn)(), R *(*fromDb)(VELK_DB_NODE *),
                   void (*freeFn)(R *), std::function<int64_t(const R *)> read, int64_t afterNew,
                   int64_t afterRead) {
  // Captures by value because the probe runs long after dbCase has returned, when the test is
  // executed.
  auto probe = [=](bool fromEmptyGroup) {
    // The group gets no variables, so every lookup by the reader meets a missing value. It is made
    // in both modes, which lets the clean-up below stay unconditional.
    VELK_DB_NODE *group = VELK_DB_Group_new("record");
    R *r = fromEmptyGroup ? fromDb(group) : newFn();
    // The member is reduced to a number before the record is freed; a pointer member could not be
    // examined afterwards.
    int64_t v = read(r);
    freeFn(r);
    VELK_DB_Group_free(group);
    return v;
  };
  return {name, probe, afterNew, afterRead};
}

// A record type without stored form: only _new counts.
template <typename R>
DefaultCase newCase(const char *name, R *(*newFn)(), void (*freeFn)(R *),
                    std::function<int64_t(const R *)> read, int64_t afterNew) {
  // The flag is ignored because there is no reader to choose; the record comes from _new in both
  // tests.
  auto probe = [=](bool) {
    R *r = newFn();
    int64_t v = read(r);
    freeFn(r);
    return v;
  };
  // The same expectation fills both fields, as both tests run over every row of the table.
  return {name, probe, afterNew, afterNew};
}

// Expands to three arguments in the order dbCase takes them: TREE_READ(BE_Job) gives BE_Job_new,
// BE_Job_fromDb, BE_Job_free.
#define TREE_READ(T) T##_new, T##_fromDb, T##_free

// Where both numbers agree, the reader must apply the same default as _new. They differ in three
// rows, BE_Item_value, BE_CounterValue_valueX and BR_Report_Category_negAmount: _new creates the
// object, but an empty group leaves the pointer null. Rows with 0, 0 for a pointer require that
// the list is created in neither case.
const DefaultCase kCases[] = {
    dbCase("BE_Vehicle_fuelType", TREE_READ(BE_Vehicle), number(BE_Vehicle_GetFuelType), 5, 5),
    dbCase("BE_Refueling_fuelType", TREE_READ(BE_Refueling), number(BE_Refueling_GetFuelType), 5,
           5),
    dbCase("BE_Task_waitingFor", TREE_READ(BE_Task), number(BE_Task_GetWaitingFor), -1, -1),
    dbCase("BE_Task_jobs", TREE_READ(BE_Task), present(BE_Task_GetJobs), 1, 1),
    dbCase("BE_Job_type", TREE_READ(BE_Job), number(BE_Job_GetType), -1, -1),
    dbCase("BE_Job_items", TREE_READ(BE_Job), present(BE_Job_GetItems), 1, 1),
    dbCase("BE_Job_totalSum", TREE_READ(BE_Job), present(BE_Job_GetTotalSum), 1, 1),
    dbCase("BE_Trade_type", TREE_READ(BE_Trade), number(BE_Trade_GetType), -1, -1),
    dbCase("BE_Trade_tmpTradeItemList", TREE_READ(BE_Trade), present(BE_Trade_GetTmpTradeItemList),
           0, 0),
    dbCase("BE_Lot_tmpTradeItemList", TREE_READ(BE_Lot), present(BE_Lot_GetTmpTradeItemList), 0, 0),
    dbCase("BE_Share_tmpLotList", TREE_READ(BE_Share), present(BE_Share_GetTmpLotList), 0, 0),
    dbCase("BE_Share_tmpLatestPriceAmount", TREE_READ(BE_Share),
           present(BE_Share_GetTmpLatestPriceAmount), 1, 1),
    dbCase("BE_Item_value", TREE_READ(BE_Item), present(BE_Item_GetValue), 1, 0),
    dbCase("BE_Partner_addressList", TREE_READ(BE_Partner), present(BE_Partner_GetAddressList), 1,
           1),
    dbCase("BE_CounterValue_valueX", TREE_READ(BE_CounterValue), present(BE_CounterValue_GetValueX),
           1, 0),
    dbCase("BE_CounterValue_totalZPerYear", TREE_READ(BE_CounterValue),
           present(BE_CounterValue_GetTotalZPerYear), 1, 1),
    dbCase("BE_ShareInfo_type", TREE_READ(BE_ShareInfo), number(BE_ShareInfo_GetType), -1, -1),
    dbCase("BE_ShareInfo_performance", TREE_READ(BE_ShareInfo),
           present(BE_ShareInfo_GetPerformance), 1, 1),
    dbCase("BR_Report2_SettingsGraph_colour", TREE_READ(BR_Report2_SettingsGraph),
           number(BR_Report2_SettingsGraph_GetColour), 0x00FF0000, 0x00FF0000),
    dbCase("BR_Report2_SettingsGraph_lineWidth", TREE_READ(BR_Report2_SettingsGraph),
           number(BR_Report2_SettingsGraph_GetLineWidth), 1, 1),
    dbCase("BR_Report2_Settings_graphSettings", TREE_READ(BR_Report2_Settings),
           present(BR_Report2_Settings_GetGraphSettings), 1, 1),
    dbCase("BR_Graph_SettingsPen_lineWidth", TREE_READ(BR_Graph_SettingsPen),
           number(BR_Graph_SettingsPen_GetLineWidth), 1, 1),
    dbCase("BR_PrintPage_printBoxes", TREE_READ(BR_PrintPage), present(BR_PrintPage_GetPrintBoxes),
           1, 1),
    dbCase("BR_Report_Cfg_Csv_valuePrecision", TREE_READ(BR_Report_Cfg_Csv),
           number(BR_Report_Cfg_Csv_GetValuePrecision), 2, 2),
    dbCase("BR_Report_Cfg_HtmlBase_valuePrecision", TREE_READ(BR_Report_Cfg_HtmlBase),
           number(BR_Report_Cfg_HtmlBase_GetValuePrecision), 2, 2),
    dbCase("BR_Report_Cfg_HtmlBase_columnWidth3", TREE_READ(BR_Report_Cfg_HtmlBase),
           number(BR_Report_Cfg_HtmlBase_GetColumnWidth3), -1, -1),
    dbCase("BR_Report_Axis_marks", TREE_READ(BR_Report_Axis), present(BR_Report_Axis_GetMarks), 1,
           1),
    dbCase("BR_Report_Axis_maxDataValue", TREE_READ(BR_Report_Axis),
           present(BR_Report_Axis_GetMaxDataValue), 1, 1),
    dbCase("BR_Report_Category_negAmount", TREE_READ(BR_Report_Category),
           present(BR_Report_Category_GetNegAmount), 1, 0),
    dbCase("BR_Report_DataField_dataType", TREE_READ(BR_Report_DataField),
           number(BR_Report_DataField_GetDataType), 0, 0),
    newCase("BR_Graphics_Pen_lineWidth", BR_Graphics_Pen_new, BR_Graphics_Pen_free,
            number(BR_Graphics_Pen_GetLineWidth), 1),
    newCase("BR_Graphics_Font_fontSize", BR_Graphics_Font_new, BR_Graphics_Font_free,
            number(BR_Graphics_Font_GetFontSize), 12),
};

// Carries no state of its own; it only hands a table row to the tests, so each row yields two
// independent test cases.
class RecordDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(RecordDefaults, AfterNew) { EXPECT_EQ(GetParam().probe(false), GetParam().afterNew); }

TEST_P(RecordDefaults, AfterReadingEmptyGroup) {
  EXPECT_EQ(GetParam().probe(true), GetParam().afterRead);
}

INSTANTIATE_TEST_SUITE_P(FieldTables, RecordDefaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DefaultCase> &info) {
                           // googletest requires these names to be unique within the suite and
                           // made of letters, digits and underscores, so the name of a new row
                           // must keep to that.
                           return std::string(info.param.name);
                         });

// One enumerator value with the forms it must take when stored. The test passes a group to write
// and then inspects that group and the returned object.
struct EnumCase {
  const char *name;
  // Writes a record whose member holds the enumerator into the group and, when the type
  // has a database form, into a new object; returns that object or nullptr.
  std::function<STV_OBJECT *(VELK_DB_NODE *group)> write;
  const char *variable;
  int fieldIndex;    // in the database object; -1 without that form
  const char *text;  // the name in the configuration tree; nullptr when stored as number
  // Checked against the object field, and also against the tree when text is null.
  int number;
};

void PrintTo(const EnumCase &c, std::ostream *os) { *os << c.name; }

// V is deduced from both the setter and the value, so the two types must match exactly; the
// literals in the table make it int. The last three arguments belong together: toObject is called
// whenever createObject is given, and fieldIndex is used whenever an object results.
template <typename R, typename V>
EnumCase enumCase(const char *name, R *(*newFn)(), int (*toDb)(const R *, VELK_DB_NODE *),
                  void (*freeFn)(R *), void (*setter)(R *, V), V v, const char *variable,
                  const char *text,
                  int (*createObject)(STV_DB *, uint32_t, uint32_t, STV_OBJECT **) = nullptr,
                  int (*toObject)(const R *, STV_OBJECT *) = nullptr, int fieldIndex = -1) {
  auto write = [=](VELK_DB_NODE *group) -> STV_OBJECT * {
    R *r = newFn();
    setter(r, v);
    // EXPECT rather than ASSERT, since a fatal googletest assertion needs a function returning
    // void and this one returns the object.
    EXPECT_EQ(toDb(r, group), 0);
    STV_OBJECT *object = nullptr;
    if (createObject) {
      // No database handle is passed; the object is only filled in memory and read back.
      EXPECT_EQ(createObject(nullptr, 1, 1, &object), 0);
      EXPECT_EQ(toObject(r, object), 0);
    }
    // The record goes before the caller looks at group and object, so both must hold their values
    // without leaning on it.
    freeFn(r);
    return object;
  };
  return {name, write, variable, fieldIndex, text, static_cast<int>(v)};
}

#define TREE_WRITE(T) T##_new, T##_toDb, T##_free
// Supplies createObject and toObject; the field index has to follow as the next argument.
#define OBJECT_WRITE(T) T##_CreateObject, T##_toObject

// With BE_Job_type, 7 must appear as the text "invoice" under "type" and as 7 in field 1.
// BE_Job_priority has no text, so 4 is expected as a number in both forms. An unset trade type,
// -1, still has a name in the tree, "unknown". The last two rows give no object functions, so only
// their tree form is checked.
const EnumCase kEnumCases[] = {
    enumCase("BE_Job_type", TREE_WRITE(BE_Job), BE_Job_SetType, 7, "type", "invoice",
             OBJECT_WRITE(BE_Job), 1),
    enumCase("BE_Job_priority", TREE_WRITE(BE_Job), BE_Job_SetPriority, 4, "priority", nullptr,
             OBJECT_WRITE(BE_Job), 2),
    enumCase("BE_Tax_type", TREE_WRITE(BE_Tax), BE_Tax_SetType, 1, "type", "fixedAmount",
             OBJECT_WRITE(BE_Tax), 2),
    enumCase("BE_Trade_type_sell", TREE_WRITE(BE_Trade), BE_Trade_SetType, 1, "type", "sell",
             OBJECT_WRITE(BE_Trade), 1),
    enumCase("BE_Trade_type_unset", TREE_WRITE(BE_Trade), BE_Trade_SetType, -1, "type", "unknown",
             OBJECT_WRITE(BE_Trade), 1),
    enumCase("BE_Item_units", TREE_WRITE(BE_Item), BE_Item_SetUnits, 7, "units", nullptr,
             OBJECT_WRITE(BE_Item), 2),
    enumCase("BE_Vehicle_fuelType", TREE_WRITE(BE_Vehicle), BE_Vehicle_SetFuelType, 9, "fuelType",
             nullptr, OBJECT_WRITE(BE_Vehicle), 14),
    enumCase("BE_Refueling_fuelType", TREE_WRITE(BE_Refueling), BE_Refueling_SetFuelType, 8,
             "fuelType", nullptr, OBJECT_WRITE(BE_Refueling), 8),
    enumCase("BE_ShareInfo_type", TREE_WRITE(BE_ShareInfo), BE_ShareInfo_SetType, 1, "type", "lot"),
    enumCase("BR_PrintBox_id", TREE_WRITE(BR_PrintBox), BR_PrintBox_SetId, 1001, "id", nullptr),
};

class EnumMemberForms : public ::testing::TestWithParam<EnumCase> {};

TEST_P(EnumMemberForms, StoredByNameInTreesAndAsNumberInObjects) {
  const EnumCase &c = GetParam();
  VELK_DB_NODE *group = VELK_DB_Group_new("record");
  // The object, if there is one, now belongs to the test.
  STV_OBJECT *object = c.write(group);
  if (c.text) {
    // The kind of the stored value is checked first, so a number that merely converts to text
    // would not pass as a name.
    EXPECT_EQ(VELK_DB_GetValueType(group, c.variable, 0), VELK_DB_NodeType_ValueChar);
    const char *stored = VELK_DB_GetCharValue(group, c.variable, 0, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored, c.text);
  } else {
    EXPECT_EQ(VELK_DB_GetValueType(group, c.variable, 0), VELK_DB_NodeType_ValueInt);
    // The fallback -12345 is the number of no row, so a missing variable cannot pass for a stored
    // one.
    EXPECT_EQ(VELK_DB_GetIntValue(group, c.variable, 0, -12345), c.number);
  }
  if (object) {
    // No row with an object form expects 0, so a read that leaves v untouched is noticed.
    int64_t v = 0;
    EXPECT_EQ(STV_Object_GetFieldInt64(object, c.fieldIndex, &v), 0);
    EXPECT_EQ(v, c.number);
    STV_Object_free(object);
  }
  VELK_DB_Group_free(group);
}

INSTANTIATE_TEST_SUITE_P(FieldTables, EnumMemberForms, ::testing::ValuesIn(kEnumCases),
                         [](const ::testing::TestParamInfo<EnumCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
