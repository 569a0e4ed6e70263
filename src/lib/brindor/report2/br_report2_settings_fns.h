#pragma once
// What a graph-report profile does beyond its record: default look, the date span it covers,
// and its stored form inside a 10k-data record of the book (an XML document).
#include <report2/br_report2_settings.h>

#include <engine/lib/book/be_data10k.h>
#include <velkano/date.h>

// Installs a graph look with the default pens, fonts and grid, and two decimals for Y.
void BR_Report2_Settings_SetDefaults(BR_REPORT2_SETTINGS *settings);
// The first and last date of the profile's span, counted from today: new dates the caller
// frees; NULL for an open end (both NULL for span type none or an unknown type).
void BR_Report2_Settings_GetTimeSpan(const BR_REPORT2_SETTINGS *settings, VELK_DATE **firstDate,
                                     VELK_DATE **lastDate);
// Fills the record: id, group id, name, type name "xml", db id and the profile's XML text as
// data → 0 or the XML writer's negative code (the record's old data is kept then).
int BR_Report2_Settings_toData10k(const BR_REPORT2_SETTINGS *settings, BE_DATA10K *record);
// A new profile from a 10k-data record of type "xml" into *settingsOut → 0;
// VELK_ERROR_BAD_DATA for another type or unparsable XML (*settingsOut untouched). The record's
// id, group id, name and db id win over those in the XML.
int BR_Report2_Settings_fromData10k(const BE_DATA10K *record, BR_REPORT2_SETTINGS **settingsOut);
