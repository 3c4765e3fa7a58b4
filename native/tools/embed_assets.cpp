// Build tool: compresses every file under a folder into one Brotli stream each and emits the data
// blob (pulled in by an assembler .incbin), a gperf keyword file for the perfect-hash lookup, and
// the assembler file. Compressed streams are cached by content hash so unchanged files are not
// compressed again.
//
// embed_assets --dir DIR --name NAME --out OUTDIR --gperf GPERF [--cache CACHEDIR]
// writes OUTDIR/NAME.bin, OUTDIR/NAME.S and OUTDIR/NAME.cpp (only when their text changes).

#include <brotli/encode.h>
#include <glib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path dir, out, cache, gperf;
  std::string name;
};

struct Entry {
  std::string name;  // "/app/index.html"
  fs::path file;
  std::vector<uint8_t> compressed;
  size_t rawSize = 0;
};

// Text-sized files get the best ratio; large files a faster setting; files that are compressed
// already (images, video, fonts, archives) the fastest, as Brotli gains nothing on them.
constexpr size_t kBestQualityLimit = 1u << 20;

std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool writeIfDifferent(const fs::path& p, const std::string& text) {
  std::error_code ec;
  if (fs::exists(p, ec)) {
    auto old = readFile(p);
    if (old.size() == text.size() && std::equal(old.begin(), old.end(), text.begin())) return false;
  }
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!o) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, p);
  return true;
}

bool isCompressedAlready(const fs::path& file) {
  static const char* kinds[] = {".png",   ".jpg",  ".jpeg", ".gif", ".webp", ".avif",
                                ".mp4",   ".webm", ".mov",  ".mp3", ".ogg",  ".woff",
                                ".woff2", ".zip",  ".gz",   ".br"};
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return ext == k; });
}

int qualityFor(const fs::path& file, size_t size) {
  if (isCompressedAlready(file)) return 2;
  return size <= kBestQualityLimit ? BROTLI_MAX_QUALITY : 9;
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& raw, int quality) {
  int lgwin = BROTLI_MAX_WINDOW_BITS;
  size_t cap = BrotliEncoderMaxCompressedSize(raw.size());
  if (cap == 0) cap = raw.size() + 1024;
  std::vector<uint8_t> out(cap);
  size_t outSize = out.size();
  if (!BrotliEncoderCompress(quality, lgwin, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &outSize,
                             out.data()))
    throw std::runtime_error("brotli compression failed");
  out.resize(outSize);
  return out;
}

std::string contentKey(const std::vector<uint8_t>& raw, int quality) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, raw.data(), raw.size());
  std::string key = std::string(hex) + "-q" + std::to_string(quality);
  g_free(hex);
  return key;
}

void compressEntry(Entry& e, const fs::path& cache) {
  auto raw = readFile(e.file);
  e.rawSize = raw.size();
  int quality = qualityFor(e.file, raw.size());
  fs::path cached;
  if (!cache.empty()) {
    cached = cache / (contentKey(raw, quality) + ".br");
    std::error_code ec;
    if (fs::exists(cached, ec)) {
      e.compressed = readFile(cached);
      return;
    }
  }
  e.compressed = compress(raw, quality);
  if (!cached.empty()) {
    fs::path tmp = cached;
    tmp += ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(&e));
    std::ofstream o(tmp, std::ios::binary);
    o.write(reinterpret_cast<const char*>(e.compressed.data()),
            static_cast<std::streamsize>(e.compressed.size()));
    o.close();
    fs::rename(tmp, cached);
  }
}

// A C string literal gperf reads back byte for byte.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string gperfSource(const Options& o, const std::vector<Entry>& entries,
                        const std::vector<size_t>& offsets) {
  const std::string& n = o.name;
  std::ostringstream g;
  g << "%{\n// Generated by embed_assets from " << o.dir.string() << "; do not edit.\n"
    << "#include <cstring>\n#include \"assets/table.hpp\"\n%}\n"
    << "%language=C++\n%struct-type\n%readonly-tables\n%global-table\n%compare-lengths\n"
    << "%define class-name AssetHash_" << n << "\n"
    << "%define lookup-function-name lookup\n"
    << "%define word-array-name asset_words_" << n << "\n"
    << "struct asset_record_" << n
    << " { const char* name; unsigned long long offset, size, raw; };\n%%\n";
  for (size_t i = 0; i < entries.size(); ++i)
    g << quoted(entries[i].name) << ", " << offsets[i] << "ULL, " << entries[i].compressed.size()
      << "ULL, " << entries[i].rawSize << "ULL\n";
  g << "%%\n"
    << "extern \"C\" const unsigned char vellumry_assets_" << n << "_data[];\n"
    << "namespace vellumry {\nnamespace {\n"
    << "std::optional<AssetEntry> find(std::string_view name) {\n"
    << "  if (name.empty() || name.find('\\0') != std::string_view::npos) return std::nullopt;\n"
    << "  const asset_record_" << n << "* r = AssetHash_" << n
    << "::lookup(name.data(), name.size());\n"
    << "  if (!r || std::string_view(r->name) != name) return std::nullopt;\n"
    << "  return AssetEntry{r->name, vellumry_assets_" << n << "_data + r->offset,\n"
    << "                    static_cast<size_t>(r->size), static_cast<size_t>(r->raw)};\n"
    << "}\n}  // namespace\n"
    << "const AssetTable& assetTable_" << n << "() {\n"
    << "  static const AssetTable table{&find, " << entries.size() << "};\n"
    << "  return table;\n}\n}  // namespace vellumry\n";
  return g.str();
}

// gperf cannot build a table without keywords; an empty folder gets a table that finds nothing.
std::string emptyTableSource(const Options& o) {
  std::ostringstream g;
  g << "// Generated by embed_assets: " << o.dir.string() << " holds no files.\n"
    << "#include \"assets/table.hpp\"\n"
    << "extern \"C\" const unsigned char vellumry_assets_" << o.name << "_data[];\n"
    << "namespace vellumry {\n"
    << "const AssetTable& assetTable_" << o.name << "() {\n"
    << "  static const AssetTable table{[](std::string_view) -> std::optional<AssetEntry> {\n"
    << "    return std::nullopt;\n  }, 0};\n  return table;\n}\n}  // namespace vellumry\n";
  return g.str();
}

std::string assemblerSource(const Options& o, const fs::path& blob) {
  const std::string sym = "vellumry_assets_" + o.name + "_data";
  std::ostringstream s;
  s << "/* Generated by embed_assets; do not edit. */\n"
    << "  .section .rodata." << sym << ",\"a\",@progbits\n"
    << "  .balign 16\n"
    << "  .globl " << sym << "\n"
    << "  .hidden " << sym << "\n"
    << "  .type " << sym << ",@object\n"
    << sym << ":\n"
    << "  .incbin " << quoted(fs::absolute(blob).string()) << "\n"
    << "  .byte 0\n"
    << "  .size " << sym << ", .-" << sym << "\n"
    << "  .section .note.GNU-stack,\"\",@progbits\n";
  return s.str();
}

std::string runGperf(const Options& o, const std::string& keywords) {
  fs::path input = o.out / (o.name + ".gperf");
  fs::path output = o.out / (o.name + ".gperf.cpp");
  writeIfDifferent(input, keywords);
  std::string gperf = o.gperf.string(), in = input.string(),
              outArg = "--output-file=" + output.string();
  char* argv[] = {gperf.data(), in.data(), outArg.data(), nullptr};
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &err,
                    &status, &error)) {
    std::string msg = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot run gperf: " + msg);
  }
  std::string errText = err ? err : "";
  g_free(err);
  if (!g_spawn_check_wait_status(status, nullptr))
    throw std::runtime_error("gperf failed: " + errText);
  auto bytes = readFile(output);
  return std::string(bytes.begin(), bytes.end());
}

Options parseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    if (k == "--dir")
      o.dir = argv[i + 1];
    else if (k == "--name")
      o.name = argv[i + 1];
    else if (k == "--out")
      o.out = argv[i + 1];
    else if (k == "--cache")
      o.cache = argv[i + 1];
    else if (k == "--gperf")
      o.gperf = argv[i + 1];
    else
      throw std::runtime_error("unknown option " + k);
  }
  if (o.dir.empty() || o.name.empty() || o.out.empty() || o.gperf.empty())
    throw std::runtime_error(
        "usage: embed_assets --dir DIR --name NAME --out OUTDIR --gperf GPERF [--cache DIR]");
  for (char c : o.name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
      throw std::runtime_error("table name must be letters, digits and underscores");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options o = parseArgs(argc, argv);
    if (!fs::is_directory(o.dir)) throw std::runtime_error(o.dir.string() + " is not a folder");
    fs::create_directories(o.out);
    if (!o.cache.empty()) fs::create_directories(o.cache);

    std::vector<Entry> entries;
    for (const auto& it : fs::recursive_directory_iterator(o.dir)) {
      if (!it.is_regular_file()) continue;
      std::string rel = fs::relative(it.path(), o.dir).generic_string();
      entries.push_back({"/" + rel, it.path(), {}, 0});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    unsigned workers = std::max(1u, std::min(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (size_t i; (i = next++) < entries.size();) {
          try {
            compressEntry(entries[i], o.cache);
          } catch (...) {
            std::lock_guard<std::mutex> l(failureLock);
            failure = std::current_exception();
          }
        }
      });
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);

    std::string blob;
    std::vector<size_t> offsets;
    size_t raw = 0;
    for (const auto& e : entries) {
      offsets.push_back(blob.size());
      blob.append(reinterpret_cast<const char*>(e.compressed.data()), e.compressed.size());
      raw += e.rawSize;
    }
    fs::path blobPath = o.out / (o.name + ".bin");
    writeIfDifferent(blobPath, blob);
    writeIfDifferent(o.out / (o.name + ".S"), assemblerSource(o, blobPath));
    writeIfDifferent(
        o.out / (o.name + ".cpp"),
        entries.empty() ? emptyTableSource(o) : runGperf(o, gperfSource(o, entries, offsets)));
    std::cout << "asset table " << o.name << ": " << entries.size() << " files, " << raw
              << " bytes, " << blob.size() << " compressed\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "embed_assets: " << e.what() << "\n";
    return 1;
  }
}
