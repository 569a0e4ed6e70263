#pragma once
// Records XmlEvents as text, one line per event, so that whole event streams compare as
// strings (used by the XML scanner's tests and its fuzz target).
#include <string>
#include <utility>
#include <vector>

#include "xmlnode_internal.h"

class XmlEventLog : public velk_xml::XmlEvents {
public:
  std::string log;
  int startElement(const char *name, const std::vector<std::pair<std::string, std::string>> &attributes,
                   bool emptyForm) override {
    log += "<" + std::string(name);
    for (const auto &[attrName, value] : attributes) log += " " + attrName + "=[" + value + "]";
    log += emptyForm ? "/>\n" : ">\n";
    return 0;
  }
  int endElement(const char *name, bool emptyForm) override {
    log += "</" + std::string(name) + (emptyForm ? "/>\n" : ">\n");
    return 0;
  }
  int text(const std::string &text) override {
    log += "T[" + text + "]\n";
    return 0;
  }
  int comment(const char *text) override {
    log += "C[" + std::string(text) + "]\n";
    return 0;
  }
  int declaration(const char *version, const char *encoding, int standalone) override {
    log += "D[" + std::string(version ? version : "-") + "|" + (encoding ? encoding : "-") + "|" +
           std::to_string(standalone) + "]\n";
    return 0;
  }
};

