// kz-fetch: asks the data server through the program's own HTTP service and reports what
// came back, to show that the servers are reachable.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/endpoints.h"
#include "platform/services.h"

namespace {

int countRows(const std::string& page) {
  int rows = 0;
  for (auto pos = page.find("<BR>"); pos != std::string::npos; pos = page.find("<BR>", pos + 4)) ++rows;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  const long timeoutMs = argc > 1 ? std::atol(argv[1]) : 5000;
  auto http = kz::makeCurlHttp();
  const std::string base = kz::endpoints::dataServer();

  const auto root = http->get(base + "/", timeoutMs);
  if (!root.answered) {
    std::printf("%s/ : no answer\n", base.c_str());
    return 1;
  }
  std::printf("%s/ : status %ld, Date: %s\n", base.c_str(), root.status,
              root.dateHeader ? root.dateHeader->c_str() : "(none)");

  const auto table = http->get(base + "/loto6/sogo.html", timeoutMs);
  if (!table.answered) {
    std::printf("%s/loto6/sogo.html : no answer\n", base.c_str());
    return 1;
  }
  std::printf("%s/loto6/sogo.html : status %ld, %d draws\n", base.c_str(), table.status,
              countRows(table.text));
  return 0;
}
