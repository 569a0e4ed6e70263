#pragma once
// Constants and name rule of the signed-archive format (FORMATS.md).
#include <cstdint>
#include <string_view>

namespace sar {

// "VSAR", format version 1, three zero bytes.
inline constexpr uint8_t kHeader[] = {'V', 'S', 'A', 'R', 1, 0, 0, 0};
inline constexpr size_t kHeaderSize = sizeof(kHeader);

inline constexpr uint8_t kTagFolder = 'D';
inline constexpr uint8_t kTagFile = 'F';
inline constexpr uint8_t kTagEnd = 'E';

inline constexpr uint32_t kMaxEntries = 1000000;
inline constexpr uint16_t kMaxSignatures = 16;
inline constexpr size_t kMaxNameLength = 4096;

// A relative path of non-empty elements, none of them "." or "..", without NUL bytes:
// joined to a folder it names something inside that folder.
inline bool isSafeName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string_view element = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (element.empty() || element == "." || element == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace sar
