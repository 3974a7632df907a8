#pragma once
// The library's output device that hands a page's content to a PagePlayer
// (or, without one, only counts it). Internal to the PDF input.
#include <OutputDev.h>

#include <exception>
#include <vector>

#include "tools/pdf/PagePlayer.h"
#include "tools/pdf/TextRuns.h"

namespace tarvo::pdf {

/// A device for one run of a page, run in page points from the box's top
/// left (y downward). A C++ failure inside a callback is kept in Failure()
/// and stops the run through AbortCheck (no exception crosses the library's
/// frames). player may be null: the content is then only counted.
class PlayerDevice final : public OutputDev {
 public:
  PlayerDevice(PagePlayer* player, PageCounts& counts);

  const std::exception_ptr& Failure() const { return failure_; }
  /// For the library's abort callback: true once a failure is pending.
  static bool AbortCheck(void* device);

  bool upsideDown() override { return true; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return false; }
  // Patterns and shadings are answered here (counted) so that the library
  // does not break them into many small fills.
  bool useTilingPatternFill() override { return true; }
  bool useShadedFills(int) override { return true; }

  void endPage() override;

  void fill(GfxState* state) override;
  void eoFill(GfxState* state) override;
  void stroke(GfxState* state) override;

  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override;
  void beginTextObject(GfxState* state) override;
  void endTextObject(GfxState* state) override;

  void clip(GfxState* state) override;
  void eoClip(GfxState* state) override;
  void clipToStrokePath(GfxState* state) override;

  bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat,
                         const double* mat, int x0, int y0, int x1, int y1, double xStep,
                         double yStep) override;
  bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
  bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin,
                       double tMax) override;
  bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin,
                        double sMax) override;
  bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
  bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;

  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                     bool interpolate, bool inlineImg) override;
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                 GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                 bool inlineImg) override;
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                       GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                       int maskHeight, bool maskInvert, bool maskInterpolate) override;
  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                           GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                           int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                           bool maskInterpolate) override;

  void beginTransparencyGroup(GfxState* state, const double* bbox,
                              GfxColorSpace* blendingColorSpace, bool isolated, bool knockout,
                              bool forSoftMask) override;
  void endTransparencyGroup(GfxState* state) override;

 private:
  template <typename F>
  void Guarded(F&& f);
  bool Drawing() const { return player_ != nullptr && maskDepth_ == 0; }
  // The state's path into the player's current path; false when a failure
  // is pending.
  bool LoadPath(GfxState* state);
  void FillPath(GfxState* state, bool evenOdd);
  void Glyphs(GfxState* state, double x, double y, double dx, double dy, CharCode code, int nBytes,
              const Unicode* u, int uLen);

  PagePlayer* player_;
  PageCounts& counts_;
  TextRuns runs_;
  std::exception_ptr failure_;
  std::vector<bool> groups_;    // open transparency groups: true for a soft mask's content
  int maskDepth_ = 0;           // inside a soft mask's content nothing is drawn
  bool textClips_ = false;      // the text object clips (render modes 4 to 7)
  bool invisibleOpen_ = false;  // an invisible text is being counted
};

}  // namespace tarvo::pdf
