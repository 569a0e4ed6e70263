// ASCII-only case handling, independent of the current locale.
#ifndef STROVIA_ASCIITEXT_H
#define STROVIA_ASCIITEXT_H

#include <string>
#include <string_view>

namespace stv {

inline std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (char &c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

inline bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && asciiLower(a) == asciiLower(b);
}

}  // namespace stv

#endif
