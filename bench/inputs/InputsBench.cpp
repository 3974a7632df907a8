// PDF and SVG input from document to drawing, phase by phase: the libraries
// (poppler interpreting the page; for SVG first librsvg and cairo drawing it
// into a PDF page), our replay of the page into host calls, and the driver
// with its writing at end-document. One run reports pages per second and
// each phase's share of the time, for a page of 10,000 paths and an SVG of
// 10,000 elements.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/NullCalls.h"
#include "tools/hostkit/PlotSession.h"
#include "tools/pdf/PdfDocument.h"
#include "tools/pdf/PdfPlay.h"
#include "tools/svg/SvgToPdf.h"

namespace {

using namespace tarvo;
using Clock = std::chrono::steady_clock;

constexpr int kElements = 10'000;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lines, filled rectangles and stroked curves in turn, in a 500 x 700 pt page.
std::vector<unsigned char> TenThousandPathPdf() {
  std::string content;
  char op[160];
  for (int i = 0; i < kElements; ++i) {
    double x = (i * 37) % 480 + 5, y = (i * 53) % 680 + 5;
    switch (i % 3) {
      case 0:
        std::snprintf(op, sizeof op, "0 0 1 RG 0.5 w %.1f %.1f m %.1f %.1f l S\n", x, y, x + 10,
                      y + 7);
        break;
      case 1:
        std::snprintf(op, sizeof op, "1 0 0 rg %.1f %.1f 6 4 re f\n", x, y);
        break;
      default:
        std::snprintf(op, sizeof op, "0 0.5 0 RG %.1f %.1f m %.1f %.1f %.1f %.1f %.1f %.1f c S\n",
                      x, y, x + 3, y + 8, x + 7, y + 8, x + 10, y);
    }
    content += op;
  }
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::string table;
  for (size_t i = 0; i < objects.size(); ++i) {
    std::snprintf(op, sizeof op, "%010zu 00000 n \n", pdf.size());
    table += op;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n" + table + "trailer\n<< /Size 5 /Root 1 0 R >>\n" +
         "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {pdf.begin(), pdf.end()};
}

// Rectangles, circles, lines and paths in turn, every tenth in a
// transformed group, in a 200 x 280 mm document.
std::vector<unsigned char> TenThousandElementSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200mm\" height=\"280mm\" "
      "viewBox=\"0 0 200 280\">\n";
  char element[200];
  for (int i = 0; i < kElements; ++i) {
    double x = (i * 37) % 190 + 2, y = (i * 53) % 270 + 2;
    if (i % 10 == 0) svg += "<g transform=\"rotate(10 100 140)\">";
    switch (i % 4) {
      case 0:
        std::snprintf(element, sizeof element,
                      "<rect x=\"%.1f\" y=\"%.1f\" width=\"3\" height=\"2\" fill=\"#c00000\"/>", x,
                      y);
        break;
      case 1:
        std::snprintf(element, sizeof element,
                      "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"1.5\" fill=\"none\" stroke=\"#0000c0\" "
                      "stroke-width=\"0.2\"/>",
                      x, y);
        break;
      case 2:
        std::snprintf(element, sizeof element,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#000\" "
                      "stroke-width=\"0.25\"/>",
                      x, y, x + 4, y + 3);
        break;
      default:
        std::snprintf(element, sizeof element,
                      "<path d=\"M %.1f %.1f q 2 -3 4 0 t 4 0\" fill=\"none\" stroke=\"#008000\" "
                      "stroke-width=\"0.3\"/>",
                      x, y);
    }
    svg += element;
    if (i % 10 == 0) svg += "</g>";
    svg += "\n";
  }
  svg += "</svg>\n";
  return {svg.begin(), svg.end()};
}

bench::BenchHost& Host() {
  static bench::BenchHost* host = [] {
    auto* made = new bench::BenchHost;
    bench::OpenBenchHost("bench_inputs", *made);
    return made;
  }();
  return *host;
}

// The phases of one page: `convert` gives the PDF bytes (for the PDF input
// a copy of them).
template <typename Convert>
void BM_Phases(benchmark::State& state, Convert convert) {
  std::string output = (Host().folder / "out.jww").string();
  double conversion = 0, interpretation = 0, replay = 0, driver = 0;
  for (auto _ : state) {
    // The libraries: the input into PDF bytes (librsvg and cairo for SVG),
    // then poppler opening the document and interpreting the page alone.
    auto start = Clock::now();
    std::vector<unsigned char> bytes = convert();
    conversion += Since(start);
    start = Clock::now();
    pdf::PdfDocument document("bench", std::move(bytes));
    int errors = 0;
    document.Run(0, nullptr, errors);
    double interpret = Since(start);
    interpretation += interpret;

    // The same interpretation feeding our replay, with host calls answered
    // at once: the difference is the replay's.
    pdf::PlayOptions options;
    options.pages = {0};
    bench::NullCalls null;
    start = Clock::now();
    pdf::PlayPdf(document, null, options);
    double played = Since(start);
    replay += std::max(0.0, played - interpret);

    // And through the driver, with its writing at end-document.
    options.outputPath = output;
    hostkit::PlotSession plot(*Host().driver.session, output);
    start = Clock::now();
    pdf::PlayPdf(document, plot, options);
    driver += std::max(0.0, Since(start) - played);
  }
  double library = conversion + interpretation;
  double total = library + replay + driver;
  double n = static_cast<double>(state.iterations());
  state.counters["pages_per_s"] = n / total;
  state.counters["library_share"] = library / total;
  state.counters["svg_to_pdf_share"] = conversion / total;
  state.counters["replay_share"] = replay / total;
  state.counters["driver_share"] = driver / total;
}

void BM_PdfTenThousandPaths(benchmark::State& state) {
  std::vector<unsigned char> bytes = TenThousandPathPdf();
  BM_Phases(state, [&] { return bytes; });
}

void BM_SvgTenThousandElements(benchmark::State& state) {
  std::vector<unsigned char> bytes = TenThousandElementSvg();
  BM_Phases(state, [&] { return svg::SvgToPdf("bench.svg", bytes).pdf; });
}

BENCHMARK(BM_PdfTenThousandPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgTenThousandElements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
