// The host serving the web build with the bridge driver added to its app page, and the loopback
// server in its HTTP scope. Test-only settings come from VELLUMRY_TESTHOST_PORT and
// VELLUMRY_TESTHOST_CA.
#include <cstdlib>
#include <string>

#include "app/run.hpp"

namespace vellumry {
const AssetTable& assetTable_bridgepages();
}

int main() {
  using namespace vellumry;
  const char* port = std::getenv("VELLUMRY_TESTHOST_PORT");
  const char* ca = std::getenv("VELLUMRY_TESTHOST_CA");
  std::string p = port ? port : "0";
  StartOptions options;
  options.buildContext = [p] {
    Context c = makeGeneratedContext();
    c.assets = &assetTable_bridgepages();
    c.capability.httpScope.push_back("https://localhost:" + p + "/*");
    c.window.url = "app/index.html?port=" + p;
    return c;
  };
  options.shell.caFile = ca ? ca : "";
  options.shell.consoleToStdout = true;
  runWith(withTestHooks(options));
  return 0;
}
