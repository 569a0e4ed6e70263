#pragma once
// Layout of the banking handle and the helpers its sources share.
#include <zentavo/banking.h>

#include <map>
#include <string>

struct ZV_BANKING {
  std::string appName;
  std::string home;  // the layer's folder, without trailing "/"
  int initCount = 0;
  std::map<std::string, std::string> runtimeConfig;
  VELK_GUI *gui = nullptr;
};

namespace zv {
// home + "/" + name.
std::string homeFile(const ZV_BANKING *banking, const char *name);
// A plain folder or file name: letters, digits, "_", "-", "." and not starting with ".".
bool isPlainName(const char *name);
}  // namespace zv
