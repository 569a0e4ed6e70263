// Replacement of "$(name?default:Dtemplate)" variables in templates and argument lines.
#include <engine/be_utils.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/holders.h>
#include <velkano/text.h>

#include "be_utils_p.h"

namespace {

// Longest variable body between "$(" and ")" that is replaced.
constexpr std::string_view::size_type kMaxBodyLength = 255;

struct Variable {
  std::string name;
  std::optional<std::string> defaultValue;
  std::optional<std::string> format;
};

// Body "name?default:format": the ":" is searched in the default when there is one,
// else in the name.
Variable parseBody(std::string_view body) {
  Variable var;
  const auto question = body.find('?');
  var.name = std::string(body.substr(0, question));
  if (question != std::string_view::npos) var.defaultValue = std::string(body.substr(question + 1));
  std::string &formatted = var.defaultValue ? *var.defaultValue : var.name;
  const auto colon = formatted.find(':');
  if (colon != std::string::npos) {
    var.format = formatted.substr(colon + 1);
    formatted.resize(colon);
  }
  return var;
}

// Writes value through the date template; "today" (any case) stands for the current date.
int formatDate(const char *value, const std::string &dateTemplate, std::string &out) {
  velk::DatePtr date(be_utils_detail::equalNoCase(value, "today") ? VELK_Date_CurrentDate()
                                                                 : VELK_Date_fromString(value));
  if (!date) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad date: [%s]", value);
    return VELK_ERROR_BAD_DATA;
  }
  velk::BufferPtr buf = be_utils_detail::newBuffer();
  const int rv = VELK_Date_toStringWithTemplate(date.get(), dateTemplate.c_str(), buf.get());
  if (rv < 0) return rv;
  out = VELK_Buffer_GetStart(buf.get());
  return 0;
}

// A backslash before each character the argument-line splitter treats specially.
void appendEscapedForArgLine(VELK_BUFFER *buffer, const std::string &text) {
  for (char c : text) {
    if (c == '"' || c == '\\' || c == ' ' || c == '\t') VELK_Buffer_AppendByte(buffer, '\\');
    VELK_Buffer_AppendByte(buffer, c);
  }
}

// How a text put in for a variable is written: as it is, escaped for an argument line,
// or escaped as HTML text (HtmlOrEmpty: with variables without value left out).
enum class Target { Plain, ArgLine, Html, HtmlOrEmpty };

int replaceVars(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup, Target target) {
  if (!tmpl || !buffer) return VELK_ERROR_INVALID;
  const std::string_view text = tmpl;
  std::string_view::size_type pos = 0;
  while (pos < text.size()) {
    const auto dollar = text.find('$', pos);
    if (dollar == std::string_view::npos) {
      VELK_Buffer_AppendBytes(buffer, text.data() + pos, static_cast<uint32_t>(text.size() - pos));
      break;
    }
    VELK_Buffer_AppendBytes(buffer, text.data() + pos, static_cast<uint32_t>(dollar - pos));
    pos = dollar + 1;

    const auto bodyStart = dollar + 2;
    const auto close = (pos < text.size() && text[pos] == '(') ? text.find(')', bodyStart)
                                                                : std::string_view::npos;
    const bool opens = close != std::string_view::npos && close - bodyStart <= kMaxBodyLength;
    if (opens) {
      const Variable var = parseBody(text.substr(bodyStart, close - bodyStart));
      const char *fallback = var.defaultValue ? var.defaultValue->c_str() : nullptr;
      const char *stored = dbGroup ? VELK_DB_GetCharValue(dbGroup, var.name.c_str(), 0, nullptr) : nullptr;
      const char *value = stored ? stored : fallback;
      if (value) {
        std::string replacement = value;
        if (var.format && !var.format->empty() && (*var.format)[0] == 'D') {
          const int rv = formatDate(value, var.format->substr(1), replacement);
          if (rv < 0) return rv;
        }
        if (target == Target::ArgLine)
          appendEscapedForArgLine(buffer, replacement);
        else if (target != Target::Plain && stored)  // a default is part of the template
          VELK_Text_EscapeXmlToBuffer(replacement.c_str(), buffer);
        else
          VELK_Buffer_AppendString(buffer, replacement.c_str());
        pos = close + 1;
        continue;
      }
      if (target == Target::HtmlOrEmpty) {
        pos = close + 1;
        continue;
      }
    }
    // Not a variable, or one without value: the "$" stays and the scan goes on after it.
    VELK_Buffer_AppendByte(buffer, '$');
  }
  return 0;
}

}  // namespace

int BE_Utils_Replace_Vars(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup) {
  return replaceVars(tmpl, buffer, dbGroup, Target::Plain);
}

int BE_Utils_Replace_VarsInArgLine(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup) {
  return replaceVars(tmpl, buffer, dbGroup, Target::ArgLine);
}

int BE_Utils_Replace_VarsInHtml(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup) {
  return replaceVars(tmpl, buffer, dbGroup, Target::Html);
}

int BE_Utils_Replace_VarsInHtmlOrEmpty(const char *tmpl, VELK_BUFFER *buffer, VELK_DB_NODE *dbGroup) {
  return replaceVars(tmpl, buffer, dbGroup, Target::HtmlOrEmpty);
}
