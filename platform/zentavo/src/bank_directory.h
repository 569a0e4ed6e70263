#pragma once
// The bank directory: per country, the banks of the user's file "bankinfo/<country>.conf"
// below the layer's folder, then those of the shipped data (BANKDATA.md).
#include <string>

namespace zv {

// The directory's name of a country: two ASCII letters in lower case; "de" for NULL; "" for
// anything else (the name becomes part of a file name).
std::string bankCountry(const char *country);

}  // namespace zv
