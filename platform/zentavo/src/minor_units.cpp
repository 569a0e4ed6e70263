// Decimals of the minor unit of a currency (ISO 4217), for checking amounts read from files.
#include "common.h"


namespace zv {

int currencyDecimals(const std::string &code) {
  static const char *const none[] = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                     "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF", "XPF"};
  static const char *const three[] = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
  for (const char *c : none)
    if (code == c)
      return 0;
  for (const char *c : three)
    if (code == c)
      return 3;
  return 2;
}

int significantDecimals(const std::string &amount, const char *marks) {
  const size_t mark = amount.find_last_of(marks);
  if (mark == std::string::npos)
    return 0;
  size_t end = amount.size();
  while (end > mark + 1 && amount[end - 1] == '0')
    end--;
  return int(end - mark - 1);
}

}  // namespace zv
