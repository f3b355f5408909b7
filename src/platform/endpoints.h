// Base addresses of the servers the program talks to, without a final "/". Each comes from
// an environment variable, else a loopback default that ./scripts/run serves:
//   KAZUSORA_DATA_SERVER  http://127.0.0.1:18080   root (Date), /memocopy/, /loto6/sogo.html,
//                                                   /loto6/shiyouhou.html
//   KAZUSORA_PORTAL       http://127.0.0.1:18081   root (Date), for the clock check
//   KAZUSORA_MIRROR1      http://127.0.0.1:18082   /sogo.html
//   KAZUSORA_MIRROR2      http://127.0.0.1:18083   /sogo.html
// Tests and the scenario runner point them at their own servers with the setters.
#pragma once
#include <string>
#include <utility>

namespace kz::endpoints {

enum class Endpoint { DataServer, Portal, Mirror1, Mirror2 };

std::string base(Endpoint e);
// Overrides the address for the rest of the run ("" goes back to environment or default).
void setBase(Endpoint e, std::string address);
// Forgets every override.
void resetAll();

const char* environmentVariable(Endpoint e);
const char* defaultBase(Endpoint e);

inline std::string dataServer() { return base(Endpoint::DataServer); }
inline std::string portal() { return base(Endpoint::Portal); }
inline std::string mirror1() { return base(Endpoint::Mirror1); }
inline std::string mirror2() { return base(Endpoint::Mirror2); }

inline void setDataServer(std::string a) { setBase(Endpoint::DataServer, std::move(a)); }
inline void setPortal(std::string a) { setBase(Endpoint::Portal, std::move(a)); }
inline void setMirror1(std::string a) { setBase(Endpoint::Mirror1, std::move(a)); }
inline void setMirror2(std::string a) { setBase(Endpoint::Mirror2, std::move(a)); }

}  // namespace kz::endpoints
