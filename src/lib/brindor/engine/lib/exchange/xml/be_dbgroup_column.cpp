// The column group of the XML dump reader: the element's text becomes one field of the
// object, converted by the column's type. A text that does not convert fails the reading,
// so that no value of a dump is lost unnoticed.
#include <strovia/strovia.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/vtime.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

#include "engine/lib/exchange/xml/be_dbgroup_p.h"
#include "engine/lib/exchange/xml/be_xml_p.h"
#include "recgen_forms.h"

using namespace be_xml;

namespace {

struct ColumnData : BE_DbGroupData {
  stv::ColumnPtr column;  // the group's own copy: the caller's may go before the group
  ColumnText text;        // its object is the object group's
};

// Logs a text that does not fit its column's type → VELK_ERROR_BAD_DATA.
int badData(const ColumnText &data, const char *what) {
  const char *name = data.column ? STV_Column_GetName(data.column) : nullptr;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad data in XML file (not %s) in column [%s]: [%s]", what,
                 name ? name : "", data.text.substr(0, 64).c_str());
  return VELK_ERROR_BAD_DATA;
}

// The bytes of a hexadecimal text in the form the dump writer gives it: each byte two
// upper-case digits, bytes parted by single blanks ("C3 9F") → false for anything else
// (lower-case digits, bytes not parted, a blank inside a byte, blanks at the ends or
// doubled, TABs).
bool readDumpHex(const std::string &text, VELK_BUFFER *bytes) {
  auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  if (text.empty() || (text.size() + 1) % 3 != 0) return false;
  for (size_t i = 0; i < text.size(); i++)
    if (i % 3 == 2 ? text[i] != ' ' : !isDigit(text[i])) return false;
  return VELK_Text_FromHexBuffer(text.c_str(), bytes) >= 0;
}

int setField(const ColumnText &data) {
  const char *text = data.text.c_str();
  switch (data.type) {
    case STV_DataType_Int: {
      int64_t v = 0;
      if (!parseInt64(text, &v))
        return badData(data, "an int");
      if (data.intRange && !RecGen_IntColumnHolds(data.intRange, v))
        return badData(data, "a number its 32-bit column can hold");
      // A signed member is stored as the writers store it, whichever form of its bits the
      // dump gives: one value, one stored form.
      if (data.intRange && data.intRange->isSigned)
        v = static_cast<int32_t>(static_cast<uint32_t>(v));
      return STV_Object_SetFieldInt64(data.object, data.index, v);
    }
    case STV_DataType_String: {
      if (!data.textInHex)
        return STV_Object_SetFieldString(data.object, data.index, text);
      velk::BufferPtr bytes = newBuffer(static_cast<uint32_t>(data.text.size() / 2 + 16));
      if (!readDumpHex(data.text, bytes.get()))
        return badData(data, "hexadecimal");
      std::string decoded(bufferView(bytes.get()));
      return STV_Object_SetFieldString(data.object, data.index, decoded.c_str());
    }
    case STV_DataType_Binary: {
      velk::BufferPtr bytes = newBuffer(static_cast<uint32_t>(data.text.size() / 2 + 16));
      if (!readDumpHex(data.text, bytes.get()))
        return badData(data, "hexadecimal");
      return STV_Object_SetField(data.object, data.index, VELK_Buffer_GetStart(bytes.get()),
                                 VELK_Buffer_GetUsedBytes(bytes.get()));
    }
    case STV_DataType_Date: {
      if (isPlainDate(data.text))
        return STV_Object_SetFieldString(data.object, data.index, text);
      velk::DatePtr date(VELK_Date_fromStringWithTemplate(text, "YYYYMMDD"));
      if (!date)
        return badData(data, "a date");
      return STV_Object_SetFieldDate(data.object, data.index, date.get());
    }
    case STV_DataType_Timestamp: {
      velk::TimePtr ti(VELK_Time_fromUtcString(text, "YYYYMMDD-hhmmss"));
      if (!ti)
        return badData(data, "a timestamp");
      return STV_Object_SetFieldTimestamp(data.object, data.index, ti.get());
    }
    case STV_DataType_Value: {
      int rv = STV_Object_SetFieldValueText(data.object, data.index, text);
      return rv == VELK_ERROR_BAD_DATA ? badData(data, "a value") : rv;
    }
    case 0:
    case -1:
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unhandled data type %d", data.type);
      return VELK_ERROR_BAD_DATA;
    default:
      return 0;
  }
}

int columnStartTag(BE_DBGROUP *group, const char *tagName) {
  (void)group;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Unexpected group [%s]", tagName);
  return VELK_ERROR_BAD_DATA;
}

int columnAddData(BE_DBGROUP *group, const char *text) {
  ColumnText &data = groupData<ColumnData>(group).text;
  data.text += text;
  data.hasText = true;
  return 0;
}

int columnEndTag(BE_DBGROUP *group, const char *tagName) {
  int rv = genericEndTag(group, tagName);
  if (rv != 1)
    return rv;
  rv = groupData<ColumnData>(group).text.finish();
  return rv < 0 ? rv : 1;
}

}  // namespace

namespace be_xml {

void ColumnText::begin(const STV_COLUMN *of, int columnType, int columnIndex, STV_OBJECT *target) {
  column = of;
  type = columnType;
  index = columnIndex;
  object = target;
  text.clear();
  hasText = false;
  textInHex = false;
  intRange = nullptr;
}

int ColumnText::finish() const {
  return hasText ? setField(*this) : 0;
}

}  // namespace be_xml

BE_DBGROUP *BE_DbGroup_Column_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx,
                                  const STV_COLUMN *column, int index, STV_OBJECT *object) {
  BE_DBGROUP *group = BE_DbGroup_Generic_new("column", parent, ctx);
  auto data = std::make_unique<ColumnData>();
  data->column.reset(STV_Column_dup(column));
  data->text.begin(data->column.get(), STV_Column_GetType(data->column.get()), index, object);
  group->data = std::move(data);
  BE_DbGroup_SetStartTagFn(group, columnStartTag);
  BE_DbGroup_SetEndTagFn(group, columnEndTag);
  BE_DbGroup_SetAddDataFn(group, columnAddData);
  group->readingText = true;
  return group;
}
