// Reads one document through the event parser with the UTF-8 scanner and with expat, events
// going to handlers that do nothing, in pairs taken in turn (scanner, expat, scanner, expat …)
// until the ratio settles, and prints the median processor time and speed of each and the
// ratio's median and range.
//
// bench_xml [file [scanner|expat|none]]   (default: a generated dump-like document of
// about 100 MB in memory, both readers). With one reader (or none: the document is only
// loaded) its figures can be taken apart with perf or callgrind.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <velkano/error.h>

#include "bench_pairs.h"

#include "xmlnode_internal.h"

namespace {

using velk_xml::EventParser;
using velk_xml::XmlReader;

struct Counter : velk_xml::XmlEvents {
  unsigned long elements = 0;
  int startElement(const char *, const std::vector<std::pair<std::string, std::string>> &, bool) override {
    elements++;
    return 0;
  }
  int endElement(const char *, bool) override { return 0; }
  int text(const std::string &) override { return 0; }
  int comment(const char *) override { return 0; }
  int declaration(const char *, const char *, int) override { return 0; }
};

// Tables of objects with one element per column, as a dump writes them.
std::string generate(size_t objects) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<brindor>\n<table name=\"split\">\n";
  char line[160];
  for (size_t i = 1; i <= objects; i++) {
    std::snprintf(line, sizeof line, "  <object id=\"%zu\">\n    <column name=\"id\">%zu</column>\n", i, i);
    doc += line;
    std::snprintf(line, sizeof line, "    <column name=\"transactionId\">%zu</column>\n", i / 2 + 1);
    doc += line;
    doc += "    <column name=\"value\">-1234/100</column>\n    <column name=\"memo\">Grocer &amp; baker</column>\n";
    doc += "    <column name=\"date\">20240131</column>\n    <column name=\"note\"></column>\n  </object>\n";
  }
  doc += "</table>\n</brindor>\n";
  return doc;
}

// Processor seconds to read the document in 256 KiB chunks, -1 when it fails.
double measure(const std::string &doc, XmlReader reader, unsigned long &elements) {
  {
    Counter counter;
    EventParser parser(counter, 0, true, reader);
    double start = bench::processorSeconds();
    const size_t chunk = 256 * 1024;
    int rv = 0;
    // As a file is read: the first chunk through feed, the others into the parser's room.
    for (size_t at = 0; at < doc.size() && rv == 0; at += chunk) {
      size_t n = std::min(chunk, doc.size() - at);
      void *room = at == 0 ? nullptr : parser.buffer(n);
      if (room) {
        std::memcpy(room, doc.data() + at, n);
        rv = parser.feedBuffer(n, false);
      } else {
        rv = parser.feed(doc.data() + at, n, false);
      }
    }
    if (rv == 0) rv = parser.feed("", 0, true);
    double seconds = bench::processorSeconds() - start;
    if (rv != 0) {
      std::fprintf(stderr, "bench_xml: reading failed (%d)\n", rv);
      return -1;
    }
    elements = counter.elements;
    return seconds;
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::string doc;
  if (argc > 1) {
    FILE *f = std::fopen(argv[1], "rb");
    if (!f) {
      std::perror(argv[1]);
      return 1;
    }
    std::vector<char> buf(1 << 20);
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) doc.append(buf.data(), n);
    std::fclose(f);
  } else {
    doc = generate(400000);
  }
  const double mb = static_cast<double>(doc.size()) / 1e6;
  const std::string only = argc > 2 ? argv[2] : "";
  unsigned long elements = 0;
  auto readWith = [&](XmlReader reader) {
    const double seconds = measure(doc, reader, elements);
    if (seconds < 0)
      std::exit(1);
    return seconds;
  };
  if (!only.empty()) {
    // One reader alone, once, for a profiler.
    const double seconds = only == "scanner" ? readWith(XmlReader::Automatic)
                           : only == "expat" ? readWith(XmlReader::Expat)
                                             : 0;
    std::printf("document: %.1f MB, %s: %.3f s processor time\n", mb, only.c_str(), seconds);
    return 0;
  }
  bench::Pairs p = bench::measurePairs([&] { return readWith(XmlReader::Automatic); },
                                       [&] { return readWith(XmlReader::Expat); });
  std::printf("document: %.1f MB, %lu elements\n", mb, elements);
  std::printf("scanner: %.3f s processor time (median), %.0f MB/s\n", p.medianWork(), mb / p.medianWork());
  std::printf("expat:   %.3f s processor time (median), %.0f MB/s\n", p.medianFloor(), mb / p.medianFloor());
  std::printf("scanner / expat: %s\n", p.ratioText().c_str());
  return 0;
}
