#pragma once
// What the report builders share: the text of one cell by its axis's data type, and a
// stream writer that keeps the first write error. Not part of the engine's interface.
#include <string>

typedef struct BR_REPORT_AXIS BR_REPORT_AXIS;
typedef struct BR_REPORT_DATAFIELD BR_REPORT_DATAFIELD;
typedef struct VELK_SYNCIO VELK_SYNCIO;

namespace br_report_builder {

struct CellFormat {
  const char *dateFormat;  // NULL or empty: the translated default template
  int precision;
  bool localNumbers;
  const char *groupSeparator = nullptr;  // NULL: amounts without grouping
};

struct CellText {
  std::string text;   // the cell's text, units included, not yet escaped
  bool negativeValue = false;
  bool isValue = false;  // an axis of decimal values
};

// Fills out from the cell as its axis's data type asks → 0, or the negative code of writing
// a date with its template. An unhandled data type is logged and gives an empty text.
int cellText(const BR_REPORT_AXIS *ax, BR_REPORT_DATAFIELD *df, const CellFormat &fmt,
             CellText *out);

// Writes pieces to a stream and remembers the first failure.
class Writer {
 public:
  explicit Writer(VELK_SYNCIO *io) : io_(io) {}
  void put(const char *text);
  void put(const std::string &text) { put(text.c_str()); }
  int result() const { return rv_; }

 private:
  VELK_SYNCIO *io_;
  int rv_ = 0;
};

// The XHTML document prologue up to and including "<body>", with title (escaped) when set.
void writeHtmlPrologue(Writer &w, const char *title);

}  // namespace br_report_builder
