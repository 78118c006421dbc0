#pragma once

#include <memory>
#include <string>
#include <vector>

// TrueType fonts read with stb_truetype: metrics, the width of a line of text, and its glyphs placed on the
// pixel grid with their sub-pixel offsets, ready to be rendered one by one.
namespace vornix::imaging
{

/** A glyph of a laid-out line that leaves ink: its box in whole pixels (right and bottom exclusive) and what
 *  FontFace::RenderGlyph needs to draw it into that box. */
struct PlacedGlyph
{
  int mCodepoint = 0;
  float mScale = 0.0f;  // pixels per font unit
  float mShiftX = 0.0f; // the pen's and the baseline's offsets within their pixels, 0 to 1
  float mShiftY = 0.0f;
  int mLeft = 0;
  int mTop = 0;
  int mRight = 0;
  int mBottom = 0;

  int Width() const { return mRight - mLeft; }
  int Height() const { return mBottom - mTop; }
};

/** A parsed TrueType font. Sizes are em sizes in pixels, text is UTF-8, and y grows downward. */
class FontFace
{
public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /** Parses the first font in bytes; nullptr if they are not a TrueType font. */
  static std::unique_ptr<FontFace> Create(std::vector<unsigned char> bytes);

  /** Height above the baseline (positive) and depth below it (negative) at sizePx. */
  float Ascent(float sizePx) const;
  float Descent(float sizePx) const;
  /** Height of the capital H above the baseline at sizePx. */
  float CapHeight(float sizePx) const;

  /** Advance width of text at sizePx: every character's advance, with the kerning and spacing extra pixels
   *  between neighbours. */
  float Measure(const std::string& text, float sizePx, float spacing = 0.0f) const;
  /** Places text with its pen starting at penX on the baseline, both in pixels, and spacing extra pixels
   *  after every character; only glyphs that leave ink are listed, in the order of the text. Nothing for a
   *  size that is not positive. */
  std::vector<PlacedGlyph> Layout(const std::string& text, float sizePx, float penX, float baseline,
                                  float spacing = 0.0f) const;
  /** Renders a placed glyph's coverage (0 to 255), row by row over its box, into coverage. */
  void RenderGlyph(const PlacedGlyph& glyph, std::vector<unsigned char>& coverage) const;

private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

} // namespace vornix::imaging
