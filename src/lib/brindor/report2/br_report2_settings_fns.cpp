// Default look, date span and the stored form of a graph-report profile.
#include <report2/br_report2_settings.h>

#include <strings.h>

#include <string>
#include <string_view>

#include <graphs/br_graph_settings.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

namespace {

// The XML element that holds a profile inside its stored document.
constexpr const char *kSettingsElement = "br_report2_settings";
// Stored with each record and compared on reading, ignoring case; records written under another
// name are refused by BR_Report2_Settings_fromData10k.
constexpr const char *kDataTypeName = "xml";
// Initial size of the buffer of the stored text.
constexpr uint32_t kXmlBufferSize = 1024;
constexpr uint32_t kXmlWriteFlags = 0xC3;
constexpr uint32_t kXmlReadFlags = 0x83;

using SpanFn = VELK_DATE *(*)(const VELK_DATE *);

// Two functions that each take today's date and return one end of a span.
struct SpanBounds {
  SpanFn start;
  SpanFn end;
};

// Start and end of span types 2 to 9, in type order.
const SpanBounds kSpans[] = {
    {VELK_Date_GetThisMonthStart, VELK_Date_GetThisMonthEnd},
    {VELK_Date_GetThisQuarterYearStart, VELK_Date_GetThisQuarterYearEnd},
    {VELK_Date_GetThisHalfYearStart, VELK_Date_GetThisHalfYearEnd},
    {VELK_Date_GetThisYearStart, VELK_Date_GetThisYearEnd},
    {VELK_Date_GetLastMonthStart, VELK_Date_GetLastMonthEnd},
    {VELK_Date_GetLastQuarterYearStart, VELK_Date_GetLastQuarterYearEnd},
    {VELK_Date_GetLastHalfYearStart, VELK_Date_GetLastHalfYearEnd},
    {VELK_Date_GetLastYearStart, VELK_Date_GetLastYearEnd},
};

}  // namespace

// The look is set here because drawPicture refuses a profile that has none.
void BR_Report2_Settings_SetDefaults(BR_REPORT2_SETTINGS *settings) {
  VELK_ASSERT(settings);
  BR_GRAPH_SETTINGS *look = BR_Graph_Settings_new();
  BR_Graph_Settings_SetDefaults(look);
  BR_Report2_Settings_SetGraphSettings(settings, look);
  BR_Report2_Settings_SetPrecisionY(settings, 2);
}

// Hands the caller up to two new dates to free, as timeSpanOf does by putting them into holders.
// An end left null is open.
void BR_Report2_Settings_GetTimeSpan(const BR_REPORT2_SETTINGS *settings, VELK_DATE **firstDate,
                                     VELK_DATE **lastDate) {
  VELK_ASSERT(settings);
  *firstDate = nullptr;
  *lastDate = nullptr;
  const int type = BR_Report2_Settings_GetDateSpanType(settings);
  if (type == BR_Report2_DateSpanType_UserDefined) {
    // The dates are copied so that the caller can free them without touching the profile's own.
    // Each end is optional, so a user-defined span may be open on one side or both.
    if (const VELK_DATE *d = BR_Report2_Settings_GetFirstDate(settings))
      *firstDate = VELK_Date_dup(d);
    if (const VELK_DATE *d = BR_Report2_Settings_GetLastDate(settings))
      *lastDate = VELK_Date_dup(d);
    return;
  }
  // The table starts at the this-month type: type 2 gives index 0, type 5 gives 3 (this year) and
  // type 9 gives 7 (last year). A new span type needs its table row at the matching position.
  const int index = type - BR_Report2_DateSpanType_ThisMonth;
  // A type outside the table is no error; both ends stay null and the span is open.
  if (index < 0 || index >= static_cast<int>(sizeof(kSpans) / sizeof(kSpans[0])))
    return;
  // Both ends derive from one reading of the current date, so they cannot fall into different
  // periods when the day changes in between.
  velk::DatePtr today(VELK_Date_CurrentDate());
  *firstDate = kSpans[index].start(today.get());
  *lastDate = kSpans[index].end(today.get());
}

namespace {

// Parses a stored profile document. A document whose member elements stand at its top level
// (several top elements, which XML itself does not allow) is read as the content of the
// settings element: the members are wrapped in it, after the declaration that may name the
// encoding. NULL when neither form parses.
velk::XmlNodePtr parseStoredDocument(std::string_view bytes) {
  velk::XmlNodePtr doc(VELK_XMLNode_fromString(bytes.data(), static_cast<uint32_t>(bytes.size()), kXmlReadFlags));
  if (doc)
    return doc;
  // Offset at which the content to be wrapped begins; it stays 0 when there is no declaration.
  size_t body = 0;
  // XML allows the declaration only at the very start of a document, so the opening tag has to go
  // behind it. With its end mark found at offset 19, the content begins at 21.
  if (bytes.substr(0, 5) == "<?xml") {
    size_t end = bytes.find("?>");
    // A declaration that never ends leaves no place for the wrapper; doc is still null here, which
    // the caller reports as bad data.
    if (end == std::string_view::npos)
      return doc;
    body = end + 2;
  }
  std::string wrapped(bytes.substr(0, body));
  wrapped.append("<").append(kSettingsElement).append(">");
  wrapped.append(bytes.substr(body));
  wrapped.append("</").append(kSettingsElement).append(">");
  doc.reset(VELK_XMLNode_fromString(wrapped.data(), static_cast<uint32_t>(wrapped.size()), kXmlReadFlags));
  return doc;
}

}  // namespace

// Id, group, name and database id go into the record's own fields, the whole profile into its data
// as XML. The fields are set first, so after a failed write the record already carries them while
// its data is not yet set.
int BR_Report2_Settings_toData10k(const BR_REPORT2_SETTINGS *settings, BE_DATA10K *record) {
  VELK_ASSERT(settings);
  VELK_ASSERT(record);
  BE_Data10k_SetId(record, BR_Report2_Settings_GetId(settings));
  BE_Data10k_SetGroupId(record, BR_Report2_Settings_GetGroupId(settings));
  BE_Data10k_SetName(record, BR_Report2_Settings_GetName(settings));
  BE_Data10k_SetDataTypeName(record, kDataTypeName);
  BE_Data10k_SetDbId(record, BR_Report2_Settings_GetDbId(settings));

  velk::XmlNodePtr root(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root"));
  VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, kSettingsElement);
  VELK_XMLNode_AddChild(root.get(), element);
  BR_Report2_Settings_toXml(settings, element);
  velk::BufferPtr buffer = velk::newBuffer(kXmlBufferSize);
  int rv = VELK_XMLNode_toBuffer(root.get(), buffer.get(), kXmlWriteFlags);
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Unable to write the report settings as XML (%d)", rv);
    return rv;
  }
  BE_Data10k_SetData(record, reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(buffer.get())),
                     VELK_Buffer_GetUsedBytes(buffer.get()));
  return 0;
}

// Builds the profile in a holder and releases it to the caller only at the end, so on an error the
// output pointer stays untouched and the partly filled profile is freed.
int BR_Report2_Settings_fromData10k(const BE_DATA10K *record, BR_REPORT2_SETTINGS **settingsOut) {
  VELK_ASSERT(record);
  VELK_ASSERT(settingsOut);
  const char *typeName = BE_Data10k_GetDataTypeName(record);
  if (typeName == nullptr || *typeName == 0 || strcasecmp(typeName, kDataTypeName) != 0) {
    VELK_LOG_ERROR(nullptr, "No XML data (instead: %s)", typeName ? typeName : "(NULL)");
    return VELK_ERROR_BAD_DATA;
  }
  br::Report2SettingsPtr settings(BR_Report2_Settings_new());
  uint32_t length = 0;
  const uint8_t *data = BE_Data10k_GetData(record, &length);
  // A record without data is accepted and gives a new profile that has only its ids and name
  // filled in.
  if (data != nullptr && length > 0) {
    velk::XmlNodePtr doc = parseStoredDocument(std::string_view(reinterpret_cast<const char *>(data), length));
    if (!doc) {
      VELK_LOG_ERROR(nullptr, "Error in XML data.");
      return VELK_ERROR_BAD_DATA;
    }
    // If no settings element is found in the parsed document, the members are looked for directly
    // in the document node.
    VELK_XMLNODE *element = VELK_XMLNode_FindFirstTag(doc.get(), kSettingsElement, nullptr, nullptr);
    BR_Report2_Settings_ReadXml(settings.get(), element ? element : doc.get());
  }
  // These come after the XML is read so that the record's own ids and name win over values in the
  // stored text.
  BR_Report2_Settings_SetId(settings.get(), BE_Data10k_GetId(record));
  BR_Report2_Settings_SetGroupId(settings.get(), BE_Data10k_GetGroupId(record));
  BR_Report2_Settings_SetDbId(settings.get(), BE_Data10k_GetDbId(record));
  BR_Report2_Settings_SetName(settings.get(), BE_Data10k_GetName(record));
  *settingsOut = settings.release();
  return 0;
}
