/*
 * Cuts a path from slash to slash into views of the caller's text, which must outlive the result.
 */
#include "directory_pathtext.h"

namespace velk::pathtext {

std::vector<std::string_view> splitAtSlashes(std::string_view path) {
  std::vector<std::string_view> elements;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    // Two neighbouring slashes give an empty piece, dropped here.
    if (slash > pos) elements.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  return elements;
}

}  // namespace velk::pathtext
