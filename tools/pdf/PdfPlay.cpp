/*
 * Plots the chosen pages one after another, each as a driver document of its own. For a page the
 * box gives the frame, the frame's placement and the upright calls make up a PagePlayer, and the
 * document's Run feeds it between StartDocument and EndDocument. A refusal by the driver at either
 * end becomes a PdfError, which stops the loop, so later pages are not played. The counts come
 * back in the order of options.pages.
 */
#include "tools/pdf/PdfPlay.h"

#include <filesystem>

#include "tools/emf/EmfReplay.h"
#include "tools/hostkit/PageFrame.h"

namespace tarvo::pdf {
namespace {

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The number depends on the pages in the document, not on how many were chosen: page 3 of 12 turns
// "out/plan.plt" into "out/plan-3.plt" even when it is plotted alone. An empty path stays empty.
std::string PageOutputName(const std::string& outputPath, int pageNumber, int pageCount) {
  if (pageCount == 1 || outputPath.empty()) return outputPath;
  std::filesystem::path path(outputPath);
  std::string name =
      path.stem().string() + "-" + std::to_string(pageNumber) + path.extension().string();
  return (path.parent_path() / name).string();
}

std::string DescribePage(const std::string& name, int pageNumber, const PageCounts& counts,
                         int contentErrors) {
  std::string line =
      name + ": page " + std::to_string(pageNumber) + ": drawn " +
      Count(counts.fills, "fill", "fills") + ", " + Count(counts.strokes, "stroke", "strokes") +
      ", " + Count(counts.texts, "text", "texts") + "; not drawn " +
      Count(counts.images, "image", "images") + ", " +
      Count(counts.shadings, "shading", "shadings") + ", " +
      Count(counts.patterns, "pattern", "patterns") + ", " + Count(counts.clips, "clip", "clips") +
      ", " + Count(counts.invisibleTexts, "invisible text", "invisible texts");
  // Glyphs without Unicode and content errors are named only when there are some; the other counts
  // appear even at zero.
  if (counts.glyphsWithoutUnicode > 0)
    line += ", " + Count(counts.glyphsWithoutUnicode, "glyph", "glyphs") + " without Unicode";
  if (contentErrors > 0)
    line += "; " + Count(static_cast<size_t>(contentErrors), "content error", "content errors") +
            " stepped over";
  return line;
}

std::vector<PageCounts> PlayPdf(PdfDocument& document, PlotCalls& calls,
                                const PlayOptions& options) {
  std::vector<PageCounts> pages;
  for (int index : options.pages) {
    int number = index + 1;
    // Box comes before StartDocument, so an unreadable page throws before a drawing is begun for
    // it.
    PageBox box = document.Box(index);
    emf::FramePlacement frame(PointFrame(box.widthPt, box.heightPt), emf::QueryDevicePage(calls),
                              options.fit);
    // The placement above is worked out from the driver's own calls, while the document and its
    // drawing go through upright.
    hostkit::PageFrameCalls upright(calls, hostkit::PageFrame::Query(calls));
    std::string documentName = document.PageCount() == 1
                                   ? options.documentName
                                   : options.documentName + "-" + std::to_string(number);
    std::string where = document.Name() + ": page " + std::to_string(number);
    if (!upright.StartDocument(documentName,
                               PageOutputName(options.outputPath, number, document.PageCount())))
      throw PdfError(where + ": the driver refused to start the document");
    PagePlayer player(upright, frame);
    int contentErrors = 0;
    PageCounts counts = document.Run(index, &player, contentErrors);
    if (!upright.EndDocument()) throw PdfError(where + ": the driver could not write the drawing");
    // The report line already includes the glyph count, so the separate notice on stderr is for
    // runs without a report.
    if (options.report != nullptr)
      std::fprintf(options.report, "%s\n",
                   DescribePage(document.Name(), number, counts, contentErrors).c_str());
    else if (counts.glyphsWithoutUnicode > 0)
      std::fprintf(stderr, "%s: %s without Unicode left out\n", where.c_str(),
                   Count(counts.glyphsWithoutUnicode, "glyph", "glyphs").c_str());
    pages.push_back(counts);
  }
  return pages;
}

}  // namespace tarvo::pdf
