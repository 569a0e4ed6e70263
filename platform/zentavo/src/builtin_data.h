#pragma once
// Data files shipped inside the library (generated from data/ at build time).
namespace zv {

struct BuiltinText {
  const char *fileName;  // NULL ends a table
  const char *text;
};

// Profiles of the importers and exporters (data/profiles/<importer>/*.conf), named
// "<importer>/<file>".
extern const BuiltinText builtinProfileTexts[];
// Bank information per country (data/bankinfo/<country>.conf).
extern const BuiltinText builtinBankTexts[];

}  // namespace zv
