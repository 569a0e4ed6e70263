#pragma once
// Helpers of the print tests: holders, PNG images of a given size, and what pdfinfo and
// pdftotext read from an output file.
#include <cairo.h>

#include <string>
#include <vector>

#include <print/br_print.h>
#include <print/br_print_box.h>
#include <print/br_print_page.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include "brindor_test_support.h"
#include "testsupport.h"

namespace printtest {

using Doc = br::PrintDocPtr;
using Print = br::PrintPtr;

// Writes a PNG of width x height pixels.
inline void writePng(const std::string &path, int width, int height) {
  cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

// Output of a tool run on a file, empty when it fails.
inline std::string toolOutput(const std::vector<std::string> &argv) {
  const testsupport::RunResult r = testsupport::run(argv);
  return r.status == 0 ? r.out : std::string();
}

inline int pdfPages(const std::string &pdf) {
  const std::string info = toolOutput({"/usr/bin/pdfinfo", pdf});
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// "Page size:" line of pdfinfo for the first page, e.g. "597 x 842 pts (A4)".
inline std::string pdfPageSize(const std::string &pdf) {
  const std::string info = toolOutput({"/usr/bin/pdfinfo", pdf});
  const auto at = info.find("Page size:");
  if (at == std::string::npos) return std::string();
  const auto start = info.find_first_not_of(' ', at + 10);
  return info.substr(start, info.find('\n', start) - start);
}

// Text of page (from 1), or of the whole file with page 0.
inline std::string pdfText(const std::string &pdf, int page = 0) {
  std::vector<std::string> argv = {"/usr/bin/pdftotext", "-layout"};
  if (page > 0) {
    argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
  }
  argv.insert(argv.end(), {pdf, "-"});
  return toolOutput(argv);
}

// Text of the whole file in the order it was drawn (a table cell's words together).
inline std::string pdfDrawnText(const std::string &pdf) {
  return toolOutput({"/usr/bin/pdftotext", "-raw", pdf, "-"});
}

// A word of a PDF with its page (from 1) and bounding box in points from the page's top left.
struct PdfWord {
  int page;
  std::string text;
  double xMin, yMin, xMax, yMax;
};

// Every word of the file with its box, as pdftotext -bbox reads them.
inline std::vector<PdfWord> pdfWords(const std::string &pdf) {
  const std::string html = toolOutput({"/usr/bin/pdftotext", "-bbox", pdf, "-"});
  std::vector<PdfWord> words;
  int page = 0;
  auto attribute = [](const std::string &tag, const char *name) {
    const auto at = tag.find(std::string(name) + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + std::string(name).size() + 2));
  };
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; at++) {
    if (html.compare(at, 6, "<page ") == 0) {
      page++;
    } else if (html.compare(at, 6, "<word ") == 0) {
      const size_t close = html.find('>', at), end = html.find("</word>", at);
      const std::string tag = html.substr(at, close - at);
      words.push_back(PdfWord{page, html.substr(close + 1, end - close - 1), attribute(tag, "xMin"),
                              attribute(tag, "yMin"), attribute(tag, "xMax"), attribute(tag, "yMax")});
    }
  }
  return words;
}

// The first box of the run's current page with that id.
inline BR_PRINT_BOX *currentBox(BR_PRINT *print, int id) {
  return BR_PrintBox_List_GetById(
      BR_PrintPage_GetPrintBoxes(BR_PrintPage_List_Last(BR_PrintDoc_GetPrintPages(BR_Print_GetCurrentDoc(print)))), id);
}

}  // namespace printtest
