// Paths, texts and the rest of a page's content from the library's device
// interface. Points come in user space with the current transform; the page
// is run with the identity, so the transform gives page points (y downward).
#include "tools/pdf/PdfDevice.h"

#include <cmath>
#include <string>

namespace tarvo::pdf {
namespace {

struct PlayerDevice {
  fz_device super;  // first: the library allocates and frees the whole struct
  PagePlayer* player;
  PageCounts* counts;
  fz_cookie* cookie;
  std::exception_ptr* failure;
  int maskDepth;  // inside a soft mask's content nothing is drawn
};

PlayerDevice* Self(fz_device* dev) { return reinterpret_cast<PlayerDevice*>(dev); }

// Runs f unless a failure is pending; a C++ exception becomes the failure.
template <typename F>
void Guarded(PlayerDevice* self, F&& f) {
  if (*self->failure) return;
  try {
    f();
  } catch (...) {
    *self->failure = std::current_exception();
    self->cookie->abort = 1;
  }
}

bool Drawing(PlayerDevice* self) { return self->player != nullptr && self->maskDepth == 0; }

uint8_t Channel(float value) {
  if (!(value > 0)) return 0;
  if (value >= 1) return 255;
  return static_cast<uint8_t>(std::lround(value * 255));
}

// Gray and RGB as they are; CMYK by r = (1 - c)(1 - k) and likewise; every
// other space (ICC-based, indexed, separations, Lab) through the library.
uint32_t Colour(fz_context* ctx, fz_colorspace* cs, const float* color, fz_color_params params) {
  float rgb[3] = {0, 0, 0};
  if (cs == nullptr || color == nullptr) return 0;
  int n = fz_colorspace_n(ctx, cs);
  if (n == 1 && fz_colorspace_is_gray(ctx, cs)) {
    rgb[0] = rgb[1] = rgb[2] = color[0];
  } else if (n == 3 && fz_colorspace_is_rgb(ctx, cs)) {
    rgb[0] = color[0], rgb[1] = color[1], rgb[2] = color[2];
  } else if (n == 4 && fz_colorspace_is_cmyk(ctx, cs)) {
    float k = 1 - color[3];
    rgb[0] = (1 - color[0]) * k, rgb[1] = (1 - color[1]) * k, rgb[2] = (1 - color[2]) * k;
  } else {
    fz_try(ctx) { fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params); }
    fz_catch(ctx) { rgb[0] = rgb[1] = rgb[2] = 0; }
  }
  return hostkit::Rgb(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
}

// ---- paths

struct Walk {
  PlayerDevice* self;
  fz_matrix ctm;
  Point2 Map(float x, float y) const {
    fz_point p = fz_transform_point_xy(x, y, ctm);
    return {p.x, p.y};
  }
};

void WalkMoveTo(fz_context*, void* arg, float x, float y) {
  Walk* w = static_cast<Walk*>(arg);
  Guarded(w->self, [&] { w->self->player->MoveTo(w->Map(x, y)); });
}
void WalkLineTo(fz_context*, void* arg, float x, float y) {
  Walk* w = static_cast<Walk*>(arg);
  Guarded(w->self, [&] { w->self->player->LineTo(w->Map(x, y)); });
}
void WalkCurveTo(fz_context*, void* arg, float x1, float y1, float x2, float y2, float x3,
                 float y3) {
  Walk* w = static_cast<Walk*>(arg);
  Guarded(w->self,
          [&] { w->self->player->CurveTo(w->Map(x1, y1), w->Map(x2, y2), w->Map(x3, y3)); });
}
void WalkClose(fz_context*, void* arg) {
  Walk* w = static_cast<Walk*>(arg);
  Guarded(w->self, [&] { w->self->player->ClosePath(); });
}

const fz_path_walker kWalker = {WalkMoveTo, WalkLineTo, WalkCurveTo, WalkClose,
                                nullptr,    nullptr,    nullptr,     nullptr};

// The path into the player's current path; false when a failure is pending.
bool LoadPath(fz_context* ctx, PlayerDevice* self, const fz_path* path, fz_matrix ctm) {
  Guarded(self, [&] { self->player->ClearPath(); });
  Walk walk{self, ctm};
  fz_walk_path(ctx, path, &kWalker, &walk);
  return !*self->failure;
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float, fz_color_params params) {
  PlayerDevice* self = Self(dev);
  if (!Drawing(self)) return;
  ++self->counts->fills;
  if (!LoadPath(ctx, self, path, ctm)) return;
  uint32_t colour = Colour(ctx, cs, color, params);
  Guarded(self, [&] { self->player->Fill(evenOdd != 0, colour); });
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float,
                fz_color_params params) {
  PlayerDevice* self = Self(dev);
  if (!Drawing(self)) return;
  ++self->counts->strokes;
  if (!LoadPath(ctx, self, path, ctm)) return;
  uint32_t colour = Colour(ctx, cs, color, params);
  double width = (stroke != nullptr ? stroke->linewidth : 1) * fz_matrix_expansion(ctm);
  Guarded(self, [&] { self->player->Stroke(width, colour); });
}

// ---- text

float Advance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  volatile float advance = 0;  // set inside the library's try block
  fz_try(ctx) { advance = fz_advance_glyph(ctx, font, gid, wmode); }
  fz_catch(ctx) { advance = 0; }
  return advance;
}

// "ABCDEF+Name" is a subset of Name; the face keeps printable ASCII only.
std::string FaceName(const char* name) {
  std::string face = name != nullptr ? name : "";
  if (face.size() > 7 && face[6] == '+') {
    bool tag = true;
    for (int i = 0; i < 6; ++i) tag = tag && face[i] >= 'A' && face[i] <= 'Z';
    if (tag) face.erase(0, 7);
  }
  std::string clean;
  for (char c : face)
    if (c > 0x20 && c < 0x7F) clean.push_back(c);
  if (clean.size() > 31) clean.resize(31);
  return clean;
}

void AppendUnicode(std::u16string& text, int ucs) {
  if (ucs >= 0x10000 && ucs <= 0x10FFFF) {
    ucs -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (ucs >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (ucs & 0x3FF)));
  } else if (ucs > 0 && ucs < 0x10000 && !(ucs >= 0xD800 && ucs <= 0xDFFF)) {
    text.push_back(static_cast<char16_t>(ucs));
  }
}

bool HasUnicode(int ucs) { return ucs > 0 && ucs != 0xFFFD && ucs <= 0x10FFFF; }

// One span holds the glyphs of one font and size, often of several lines:
// it is cut into texts where the next glyph leaves the baseline, goes back
// or jumps far ahead; a smaller gap without a space glyph becomes a space.
void PlayText(fz_context* ctx, PlayerDevice* self, const fz_text* text, fz_matrix ctm,
              uint32_t colour) {
  for (const fz_text_span* span = text->head; span != nullptr && !*self->failure;
       span = span->next) {
    std::string face = FaceName(fz_font_name(ctx, span->font));
    Guarded(self, [&] {
      std::u16string run;
      Point2 origin, previous, direction;
      double size = 0, angle = 0, previousAdvance = 0;
      bool open = false;
      auto flush = [&] {
        if (open && !run.empty()) {
          self->player->Text(origin, size, angle, face, run, colour);
          ++self->counts->texts;
        }
        run.clear();
        open = false;
      };
      for (int i = 0; i < span->len; ++i) {
        const fz_text_item& item = span->items[i];
        if (item.gid < 0) {  // a further character of the previous glyph
          if (open && HasUnicode(item.ucs)) AppendUnicode(run, item.ucs);
          continue;
        }
        fz_matrix trm = span->trm;
        trm.e = item.x;
        trm.f = item.y;
        fz_matrix m = fz_concat(trm, ctm);
        Point2 p{m.e, m.f};
        double across = std::hypot(m.a, m.b);
        double height = std::hypot(m.c, m.d);
        if (open) {
          Point2 d{p.x - previous.x, p.y - previous.y};
          double along = d.x * direction.x + d.y * direction.y;
          double off = std::fabs(d.x * direction.y - d.y * direction.x);
          double gap = along - previousAdvance;
          if (off > 0.25 * size || gap < -0.5 * size || gap > 1.5 * size) {
            flush();
          } else if (gap > 0.25 * size && !run.empty() && run.back() != u' ' && item.ucs != ' ') {
            run.push_back(u' ');
          }
        }
        if (!open) {
          if (!(height > 0) || !(across > 0)) continue;
          open = true;
          origin = p;
          size = height;
          direction = {m.a / across, m.b / across};
          angle = std::atan2(-m.b, m.a) * 180 / emf::kPi;
        }
        if (HasUnicode(item.ucs))
          AppendUnicode(run, item.ucs);
        else
          ++self->counts->glyphsWithoutUnicode;
        previous = p;
        previousAdvance = Advance(ctx, span->font, item.gid, span->wmode) * across;
      }
      flush();
    });
  }
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float, fz_color_params params) {
  PlayerDevice* self = Self(dev);
  if (!Drawing(self)) return;
  PlayText(ctx, self, text, ctm, Colour(ctx, cs, color, params));
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params params) {
  FillText(ctx, dev, text, ctm, cs, color, alpha, params);
}

// ---- what is not drawn

void ClipPath(fz_context*, fz_device* dev, const fz_path*, int, fz_matrix, fz_rect) {
  ++Self(dev)->counts->clips;
}
void ClipStrokePath(fz_context*, fz_device* dev, const fz_path*, const fz_stroke_state*, fz_matrix,
                    fz_rect) {
  ++Self(dev)->counts->clips;
}
void ClipText(fz_context*, fz_device* dev, const fz_text*, fz_matrix, fz_rect) {
  ++Self(dev)->counts->clips;
}
void ClipStrokeText(fz_context*, fz_device* dev, const fz_text*, const fz_stroke_state*, fz_matrix,
                    fz_rect) {
  ++Self(dev)->counts->clips;
}
void IgnoreText(fz_context*, fz_device* dev, const fz_text*, fz_matrix) {
  ++Self(dev)->counts->invisibleTexts;
}
void FillShade(fz_context*, fz_device* dev, fz_shade*, fz_matrix, float, fz_color_params) {
  ++Self(dev)->counts->shadings;
}
void FillImage(fz_context*, fz_device* dev, fz_image*, fz_matrix, float, fz_color_params) {
  ++Self(dev)->counts->images;
}
void FillImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_colorspace*, const float*,
                   float, fz_color_params) {
  ++Self(dev)->counts->images;
}
void ClipImageMask(fz_context*, fz_device* dev, fz_image*, fz_matrix, fz_rect) {
  ++Self(dev)->counts->clips;
}
void BeginMask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*,
               fz_color_params) {
  ++Self(dev)->counts->clips;
  ++Self(dev)->maskDepth;
}
void EndMask(fz_context*, fz_device* dev) {
  if (Self(dev)->maskDepth > 0) --Self(dev)->maskDepth;
}
// A tiling pattern's cell is not drawn: answering "cached" skips its content.
int BeginTile(fz_context*, fz_device* dev, fz_rect, fz_rect, float, float, fz_matrix, int) {
  ++Self(dev)->counts->patterns;
  return 1;
}

}  // namespace

fz_device* NewPlayerDevice(fz_context* ctx, PagePlayer* player, PageCounts* counts,
                           fz_cookie* cookie, std::exception_ptr* failure) {
  PlayerDevice* dev = fz_new_derived_device(ctx, PlayerDevice);
  dev->player = player;
  dev->counts = counts;
  dev->cookie = cookie;
  dev->failure = failure;
  dev->maskDepth = 0;
  dev->super.fill_path = FillPath;
  dev->super.stroke_path = StrokePath;
  dev->super.clip_path = ClipPath;
  dev->super.clip_stroke_path = ClipStrokePath;
  dev->super.fill_text = FillText;
  dev->super.stroke_text = StrokeText;
  dev->super.clip_text = ClipText;
  dev->super.clip_stroke_text = ClipStrokeText;
  dev->super.ignore_text = IgnoreText;
  dev->super.fill_shade = FillShade;
  dev->super.fill_image = FillImage;
  dev->super.fill_image_mask = FillImageMask;
  dev->super.clip_image_mask = ClipImageMask;
  dev->super.begin_mask = BeginMask;
  dev->super.end_mask = EndMask;
  dev->super.begin_tile = BeginTile;
  return &dev->super;
}

}  // namespace tarvo::pdf
