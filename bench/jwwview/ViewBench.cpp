// The PNG picture of a large drawing read back in parts of another size (or
// as one document) against parts of kElementsPerPart, in the same run and
// turn about: the reader's time per element grows with the document, and
// each part costs a little of its own (more with texts, which set up their
// fonts per document). Two drawings: 200,000 solids, and 20,000 texts with
// as many lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "jww/Document.h"
#include "tools/jwwview/Png.h"

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr size_t kSolids = 200'000;
constexpr size_t kTexts = 20'000;

// Small triangles in a few colours, scattered over an A4 sheet so that they
// overlap as a fill's many small solids do.
jww::JwwDocument ScatteredSolids() {
  jww::JwwDocument document;
  document.header.sheetSize = 4;
  jww::EntityAttributes own;
  own.penColour = jww::kSolidOwnColour;
  document.Reserve<jww::CDataSolid>(kSolids);
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / (1u << 24);
  };
  const uint32_t colours[] = {0x00A04020, 0x002040A0, 0x0040A020, 0x00808080};
  for (size_t k = 0; k < kSolids; ++k) {
    const double x = next() * 280 - 140, y = next() * 190 - 95;
    document.Append(
        jww::CDataSolid(own, x, y, x + 2 * next(), y, x, y + 2 * next(), x, y, colours[k % 4]));
  }
  return document;
}

// Short texts in a grid, each with a line beside it.
jww::JwwDocument TextsAndLines() {
  jww::JwwDocument document;
  document.header.sheetSize = 4;
  const jww::EntityAttributes plain;
  for (size_t k = 0; k < kTexts; ++k) {
    const double x = -140 + static_cast<double>(k % 100) * 2.8;
    const double y = -95 + static_cast<double>(k / 100) * 0.95;
    document.Append(
        jww::CDataMoji(plain, x, y, x + 2, y, 0, 0.5, 0.8, 0, 0, "", "T" + std::to_string(k)));
    document.Append(jww::CDataSen(plain, x, y, x + 2.5, y + 0.8));
  }
  return document;
}

double Seconds(const jww::JwwDocument& document, const std::string& path, size_t perPart,
               benchmark::State& state) {
  const auto start = Clock::now();
  std::string error;
  if (!jwwview::WritePngInParts(document, path, perPart, error)) state.SkipWithError(error.c_str());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Argument: elements per part, 0 for the whole picture as one document.
template <jww::JwwDocument (*Drawing)()>
void BM_PngParts(benchmark::State& state) {
  const jww::JwwDocument document = Drawing();
  const size_t perPart = state.range(0) == 0 ? kSolids : static_cast<size_t>(state.range(0));
  const std::string path =
      (std::filesystem::temp_directory_path() / "tarvo_bench_view.png").string();
  Seconds(document, path, jwwview::kElementsPerPart, state);  // fonts and caches set up, untimed
  double own = 0, other = 0;
  bool ownFirst = true;
  for (auto _ : state) {
    if (ownFirst) own += Seconds(document, path, jwwview::kElementsPerPart, state);
    other += Seconds(document, path, perPart, state);
    if (!ownFirst) own += Seconds(document, path, jwwview::kElementsPerPart, state);
    ownFirst = !ownFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["default_parts_s"] = own / n;
  state.counters["these_parts_s"] = other / n;
  state.counters["these/default"] = other / own;
  std::filesystem::remove(path);
}
void PartSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("elements_per_part")->Unit(benchmark::kSecond)->Iterations(2);
  for (int64_t perPart : {200, 1'000, 2'000, 20'000, 100'000, 0}) b->Arg(perPart);
}
BENCHMARK(BM_PngParts<ScatteredSolids>)->Name("BM_PngParts/solids")->Apply(PartSizes);
BENCHMARK(BM_PngParts<TextsAndLines>)->Name("BM_PngParts/texts")->Apply(PartSizes);

}  // namespace

BENCHMARK_MAIN();
