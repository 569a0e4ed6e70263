// The path walker: cuts a "/" path into elements and hands each to a step function.
#include <velkano/directory.h>

#include <charconv>
#include <string>
#include <string_view>

#include "directory_pathtext.h"

namespace {

// Splits "name[n]" into name and n; any other element is its own name with index 0.
void splitIndex(std::string_view element, std::string &name, int &index) {
  name.assign(element);
  index = 0;
  const size_t open = element.rfind('[');
  if (open == std::string_view::npos || open == 0 || element.size() < open + 3 ||
      element.back() != ']')
    return;
  const std::string_view digits = element.substr(open + 1, element.size() - open - 2);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.front() == '-') return;
  name.assign(element.substr(0, open));
  index = value;
}

}  // namespace

void *VELK_Path_HandleWithIdx(const char *path, void *state, uint32_t flags,
                              VELK_PATHHANDLERPTR fn) {
  if (!path || !fn) return nullptr;
  const bool fromRoot = path[0] == '/';
  void *result = nullptr;
  bool first = true;
  std::string name;
  for (std::string_view element : velk::pathtext::splitAtSlashes(path)) {
    int index;
    splitIndex(element, name, index);
    result = fn(name.c_str(), state, index, flags | (first && fromRoot ? VELK_PATH_FLAGS_ROOT : 0));
    if (!result) return nullptr;
    first = false;
  }
  return result;
}
