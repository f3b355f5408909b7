// How the HTTP client reads an answer's text: the charset named by the Content-Type header
// and the body decoded by it. Kept apart from the transfer so that any header and body can
// be tested and fuzzed without a server.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kz::http {

// A header line "Name: value" as its name in lower case and its value without the blanks
// around it and the line end; nullopt for a line without ":".
struct HeaderField {
  std::string name;
  std::string value;
};
std::optional<HeaderField> headerField(std::string_view line);

// The charset parameter of a Content-Type value, without quotes; "" when there is none.
std::string charsetOf(std::string_view contentType);
// The body decoded by the charset (UTF-8 when none). Bytes that are no UTF-8 read as U+FFFD;
// a body that does not decode in another named charset gives "".
std::string bodyText(std::string_view body, std::string_view charset);

}  // namespace kz::http
