#include "platform/http_text.h"

#include "platform/text.h"

namespace kz::http {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<HeaderField> headerField(std::string_view line) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return HeaderField{text::toLower(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))};
}

std::string charsetOf(std::string_view contentType) {
  const std::string lc = text::toLower(contentType);
  const auto pos = lc.find("charset=");
  if (pos == std::string::npos) return "";
  std::string_view value = contentType.substr(pos + 8);
  value = value.substr(0, value.find(';'));
  value = trimmed(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return std::string(value);
}

std::string bodyText(std::string_view body, std::string_view charset) {
  if (auto decoded = text::decode(body, charset)) return *decoded;
  // Bad bytes in a UTF-8 page read as U+FFFD; a page in another charset that does not
  // decode gives no text, and the caller falls back on its own decoding of the body.
  const std::string cs = text::toLower(charset);
  if (cs.empty() || cs == "utf-8" || cs == "utf8") return text::fromU16(text::toU16(body));
  return "";
}

}  // namespace kz::http
