// Benchmark helper: time to look up and decompress entries of the embedded table.
// vellumry-asset-bench [iterations] [path...]   (default: /app/index.html /studio.js)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/resolve.hpp"

namespace vellumry {
// Defined in the source that embed_assets generates when run with --name dist, so this tool must
// be linked with that output.
const AssetTable& assetTable_dist();
}

int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 200;
  std::vector<std::string> paths;
  // Paths start at the third argument, so naming one means giving the iteration count first.
  for (int i = 2; i < argc; ++i) paths.push_back(argv[i]);
  if (paths.empty()) paths = {"/app/index.html", "/studio.js"};
  const auto& table = vellumry::assetTable_dist();
  std::printf("{\"entries\":%zu,\"results\":[", table.count);
  for (size_t p = 0; p < paths.size(); ++p) {
    using clock = std::chrono::steady_clock;
    auto lookupStart = clock::now();
    // Counts the passes whose result has a non-zero rawSize; an entry of zero raw bytes adds
    // nothing.
    size_t found = 0;
    for (int i = 0; i < iterations; ++i)
      found += vellumry::resolveAsset(table, paths[p]).rawSize > 0;
    // Mean per pass, loop overhead included: 200 passes in 10000 ns give 50.
    double lookupNs =
        std::chrono::duration<double, std::nano>(clock::now() - lookupStart).count() / iterations;
    auto start = clock::now();
    // Overwritten on each pass, not summed, so both report the size of one asset.
    size_t bytes = 0, compressed = 0;
    for (int i = 0; i < iterations; ++i) {
      auto served = vellumry::serveAsset(table, paths[p]);
      bytes = served.bytes.size();
      // This second lookup runs inside the timed loop, so serveUs includes its cost.
      compressed = vellumry::resolveAsset(table, paths[p]).size;
    }
    double us =
        std::chrono::duration<double, std::micro>(clock::now() - start).count() / iterations;
    std::printf(
        "%s{\"path\":\"%s\",\"bytes\":%zu,\"compressed\":%zu,\"lookupNs\":%.0f,"
        "\"serveUs\":%.1f,\"found\":%zu}",
        p ? "," : "", paths[p].c_str(), bytes, compressed, lookupNs, us, found);
  }
  std::printf("]}\n");
  return 0;
}
