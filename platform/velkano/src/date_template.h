#pragma once
// Reading and writing dates and times through text templates ("YYYY/MM/DD-hh:mm:ss").
#include <string>

namespace velk::datetemplate {

struct Fields {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Reads text as the whole template describes it into fields; fields the template does not
// name keep their values. False on any mismatch (values are then unspecified).
bool parse(const char *text, const char *tmpl, Fields &fields);
// The fields written as the template describes them.
std::string format(const char *tmpl, const Fields &fields);

}  // namespace velk::datetemplate
