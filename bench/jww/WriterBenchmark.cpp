// Writing a drawing of one million lines, against a plain buffered write of
// the same number of bytes through the same file object in the same run; and
// the memory the document holds against the size of its file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "framework/File.h"
#include "jww/Document.h"
#include "jww/Writer.h"

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr size_t kLines = 1'000'000;
constexpr size_t kPlainChunk = 64 * 1024;

std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void AppendLines(jww::JwwDocument& document, size_t count) {
  jww::EntityAttributes attributes;
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k);
    document.Append(jww::CDataSen(attributes, t, -t, t + 0.5, 2 * t));
  }
}

/// Bytes the document holds on the heap and in itself, by its lists' capacities.
size_t DocumentBytes(const jww::JwwDocument& d) {
  const jww::EntitySet& e = d.entities;
  size_t bytes = sizeof d;
  bytes += e.lines.capacity() * sizeof(jww::CDataSen);
  bytes += e.arcs.capacity() * sizeof(jww::CDataEnko);
  bytes += e.texts.capacity() * sizeof(jww::CDataMoji);
  bytes += e.points.capacity() * sizeof(jww::CDataTen);
  bytes += e.solids.capacity() * sizeof(jww::CDataSolid);
  bytes += e.dimensions.capacity() * sizeof(jww::CDataSunpou);
  bytes += e.blockInserts.capacity() * sizeof(jww::CDataBlock);
  bytes += e.drawOrder.capacity() * sizeof(jww::DrawOrderEntry);
  return bytes;  // the header's strings are empty and live inside their objects
}

size_t HeapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

uint64_t FileSize(const std::string& path) { return std::filesystem::file_size(path); }

/// The baseline: the same number of bytes in large blocks through the same file object.
double PlainWrite(const std::string& path, uint64_t bytes, const std::vector<unsigned char>& block,
                  benchmark::State& state) {
  const auto start = Clock::now();
  framework::File plain;
  if (!plain.Open(path)) state.SkipWithError("cannot create the plain file");
  for (uint64_t left = bytes; left > 0;) {
    const size_t take = left < block.size() ? static_cast<size_t>(left) : block.size();
    plain.Write(block.data(), take);
    left -= take;
  }
  if (!plain.Close()) state.SkipWithError("plain write failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Appends one million lines and writes the drawing; then writes the same
// number of bytes in large blocks. Both through framework::File, timed apart.
void BM_WriterAgainstPlainWrite(benchmark::State& state) {
  const std::string drawingPath = BenchPath("tarvo_bench_drawing.jww");
  const std::string plainPath = BenchPath("tarvo_bench_plain.bin");
  std::vector<unsigned char> block(kPlainChunk, 0x5A);
  double writerSeconds = 0, appendSeconds = 0, plainSeconds = 0;
  // The drawing's size, known in advance: header, count, first line with its
  // class record, then a class reference and a body per line, and the end.
  uint64_t fileBytes = 14368 + 2 + (6 + 8 + 47) + (kLines - 1) * (2 + 47) + 2;
  double documentRatio = 0, heapRatio = 0;
  bool plainFirst = false;  // alternate, so that neither write always meets the other's writeback
  for (auto _ : state) {
    if (plainFirst) plainSeconds += PlainWrite(plainPath, fileBytes, block, state);
    const size_t heapBefore = HeapInUse();
    auto start = Clock::now();
    auto document = std::make_unique<jww::JwwDocument>();
    AppendLines(*document, kLines);
    auto appended = Clock::now();
    framework::File file;
    if (!file.Open(drawingPath)) state.SkipWithError("cannot create the drawing");
    jww::WriteDocument(file, *document);
    if (!file.Close()) state.SkipWithError("writing the drawing failed");
    auto written = Clock::now();
    fileBytes = FileSize(drawingPath);
    documentRatio = static_cast<double>(DocumentBytes(*document)) / fileBytes;
    heapRatio = static_cast<double>(HeapInUse() - heapBefore) / fileBytes;
    document.reset();
    if (!plainFirst) plainSeconds += PlainWrite(plainPath, fileBytes, block, state);
    plainFirst = !plainFirst;

    appendSeconds += std::chrono::duration<double>(appended - start).count();
    writerSeconds += std::chrono::duration<double>(written - appended).count();
  }
  const double n = static_cast<double>(state.iterations());
  const double writerRate = fileBytes * n / writerSeconds;
  const double appendWriteRate = fileBytes * n / (writerSeconds + appendSeconds);
  const double plainRate = fileBytes * n / plainSeconds;
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["writer_MB/s"] = writerRate / 1e6;
  state.counters["append+write_MB/s"] = appendWriteRate / 1e6;
  state.counters["plain_MB/s"] = plainRate / 1e6;
  state.counters["writer/plain"] = writerRate / plainRate;
  state.counters["append+write/plain"] = appendWriteRate / plainRate;
  state.counters["document/file"] = documentRatio;
  state.counters["heap/file"] = heapRatio;
  std::filesystem::remove(drawingPath);
  std::filesystem::remove(plainPath);
}
BENCHMARK(BM_WriterAgainstPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
