#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FontFace.h"
#include "Win32Resources.h"

namespace iplug
{
namespace igraphics
{

/** Coverage (0 to 255) of rendered text in pixels, with the pixel position of its top-left corner. */
struct TextCoverage
{
  int mLeft = 0;
  int mTop = 0;
  int mWidth = 0;
  int mHeight = 0;
  std::vector<unsigned char> mAlpha;
};

/** A font of the editor, found among the module's resources. Sizes are em sizes in pixels; text is UTF-8. */
class TrueTypeFont
{
public:
  ~TrueTypeFont();
  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;

  /** Parses a font file; nullptr if the bytes are not a TrueType font. */
  static std::unique_ptr<TrueTypeFont> Create(std::vector<unsigned char> bytes);
  /** Finds fileName with the resource search (no scale) and parses it. */
  static std::unique_ptr<TrueTypeFont> Load(HMODULE module, const std::string& fileName);

  /** Height above the baseline (positive) and depth below it (negative) at sizePx. */
  float Ascent(float sizePx) const;
  float Descent(float sizePx) const;
  /** Advance width of text at sizePx, kerning included. */
  float MeasureText(const std::string& text, float sizePx) const;
  /** Renders text with its pen starting at penX on the baseline, both in pixels. */
  void Rasterize(const std::string& text, float sizePx, float penX, float baseline, TextCoverage& out) const;

private:
  explicit TrueTypeFont(std::unique_ptr<vornix::imaging::FontFace> face);
  std::unique_ptr<vornix::imaging::FontFace> mFace;
};

} // namespace igraphics
} // namespace iplug
