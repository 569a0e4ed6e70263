#pragma once
// Cutting "/" paths into their non-empty elements.
#include <string_view>
#include <vector>

namespace velk::pathtext {

// The elements of path between slashes; empty ones (leading, doubled, trailing "/") left out.
std::vector<std::string_view> splitAtSlashes(std::string_view path);

}  // namespace velk::pathtext
