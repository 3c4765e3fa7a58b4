// The host with the test pages in place of the web app, and the loopback server added to its
// HTTP scope. Test-only settings come from VELLUMRY_TESTHOST_PORT, VELLUMRY_TESTHOST_CA and
// VELLUMRY_TESTHOST_PAGE (the page the window opens, "app/index.html" when unset).
#include <cstdlib>
#include <string>

#include "app/run.hpp"

namespace vellumry {
const AssetTable& assetTable_testpages();
}

int main() {
  using namespace vellumry;
  const char* port = std::getenv("VELLUMRY_TESTHOST_PORT");
  const char* ca = std::getenv("VELLUMRY_TESTHOST_CA");
  const char* page = std::getenv("VELLUMRY_TESTHOST_PAGE");
  std::string p = port ? port : "0";
  std::string first = page ? page : "app/index.html";
  StartOptions options;
  options.buildContext = [p, first] {
    Context c = makeGeneratedContext();
    c.assets = &assetTable_testpages();
    c.capability.httpScope.push_back("https://localhost:" + p + "/*");
    c.window.url = first + "?port=" + p;
    return c;
  };
  options.shell.caFile = ca ? ca : "";
  options.shell.consoleToStdout = true;
  options.shell.mockCaptureDevices = true;
  runWith(withTestHooks(options));
  return 0;
}
