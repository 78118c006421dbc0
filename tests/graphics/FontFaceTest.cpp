/*
 * Tests UTF-8 decoding and the font face built from the Roboto file. The face must reject bytes
 * that are not a font, and its metrics must grow in line with size. Measuring must apply kerning
 * and letter spacing, layout must give glyph boxes on whole pixels, and one glyph's coverage must
 * render correctly. Layout and Measure are checked against each other: a glyph placed after a run
 * must match the same glyph laid out alone at the pen position Measure gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontFace.h"
#include "Utf8.h"

using namespace vornix::imaging;

namespace
{

// Reads the whole font file into bytes; a missing file gives an empty vector, which Create turns
// into null.
std::unique_ptr<FontFace> Roboto()
{
  std::ifstream in(ARTWORK_FONT_FILE, std::ios::binary);
  return FontFace::Create(
      std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TEST(Utf8, DecodesWellFormedSequencesAndReplacesEveryBadByte)
{
  struct Case
  {
    const char* mText;
    std::vector<int> mCodepoints;
  };
  // Each bad byte gives its own replacement character instead of swallowing what follows. For
  // example, C3 41 gives one replacement and then A, because 41 is not a continuation byte.
  const Case cases[] = {
      {"", {}},
      {"Ab", {'A', 'b'}},
      {"\xc3\xa9", {0xe9}},
      {"\xe2\x82\xac", {0x20ac}},
      {"\xf0\x9f\x98\x80!", {0x1f600, '!'}},
      {"\xff", {kReplacementCharacter}},
      {"\xc3", {kReplacementCharacter}},                                  // truncated at the end
      {"\xc3\x41", {kReplacementCharacter, 'A'}},                         // continuation byte missing
      {"\xe2\x82", {kReplacementCharacter, kReplacementCharacter}},       // each byte of a cut sequence
      {"\x80\xa9x", {kReplacementCharacter, kReplacementCharacter, 'x'}}, // stray continuation bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeUtf8(c.mText), c.mCodepoints) << c.mText;
}

TEST(FontFace, RejectsBytesThatAreNoFont)
{
  EXPECT_EQ(FontFace::Create({}), nullptr);
  EXPECT_EQ(FontFace::Create({0, 1, 0, 0}), nullptr);
  EXPECT_EQ(FontFace::Create({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!'}), nullptr);
  EXPECT_NE(Roboto(), nullptr);
}

TEST(FontFace, MetricsScaleWithTheSize)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  // Cap height lies between zero and the ascent; the descent is negative because it lies below the
  // baseline.
  EXPECT_GT(font->Ascent(20.0f), font->CapHeight(20.0f));
  EXPECT_GT(font->CapHeight(20.0f), 0.0f);
  EXPECT_LT(font->Descent(20.0f), 0.0f);
  // Doubling the size doubles each metric to within float rounding, so no metric is snapped to
  // whole pixels.
  EXPECT_FLOAT_EQ(font->Ascent(40.0f), 2.0f * font->Ascent(20.0f));
  EXPECT_FLOAT_EQ(font->CapHeight(40.0f), 2.0f * font->CapHeight(20.0f));
  EXPECT_FLOAT_EQ(font->Measure("Vornix", 40.0f), 2.0f * font->Measure("Vornix", 20.0f));
}

TEST(FontFace, MeasureKernsNeighboursAndSpacesThem)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Measure("", 20.0f), 0.0f);
  EXPECT_EQ(font->Measure("", 20.0f, 3.0f), 0.0f);
  // Kerning pulls A and V together, so the pair measures narrower than the two letters measured
  // apart.
  EXPECT_LT(font->Measure("AV", 20.0f), font->Measure("A", 20.0f) + font->Measure("V", 20.0f));
  // Spacing goes between characters only: five gaps in six letters, none after one letter.
  EXPECT_NEAR(font->Measure("Vornix", 20.0f, 1.5f), font->Measure("Vornix", 20.0f) + 7.5f, 1e-4f);
  EXPECT_EQ(font->Measure("V", 20.0f, 1.5f), font->Measure("V", 20.0f));
}

TEST(FontFace, LayoutAdvancesThePenAsMeasureCounts)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  for (const float spacing : {0.0f, 2.0f})
  {
    // The pen starts at x 0 and y 30; the spacing applies between the three letters.
    const std::vector<PlacedGlyph> glyphs = font->Layout("AVH", 20.0f, 0.0f, 30.0f, spacing);
    ASSERT_EQ(glyphs.size(), 3u);
    // The H after "AV" stands where the width of "AV" with its kerning and spacing towards H puts the pen.
    const float pen = font->Measure("AVH", 20.0f, spacing) - font->Measure("H", 20.0f);
    const std::vector<PlacedGlyph> alone = font->Layout("H", 20.0f, pen, 30.0f);
    ASSERT_EQ(alone.size(), 1u);
    // mShiftX is a fractional offset and is compared with a tolerance; the box edges are whole
    // pixels and must match exactly.
    EXPECT_NEAR(glyphs[2].mShiftX, alone[0].mShiftX, 1e-4f) << spacing;
    EXPECT_EQ(glyphs[2].mLeft, alone[0].mLeft) << spacing;
    EXPECT_EQ(glyphs[2].mRight, alone[0].mRight) << spacing;
    EXPECT_EQ(glyphs[2].mTop, alone[0].mTop) << spacing;
    EXPECT_EQ(glyphs[2].mCodepoint, 'H');
  }
}

TEST(FontFace, LayoutMovesWithThePenByWholePixels)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  // The two pens, (0.25, 20.5) and (7.25, 23.5), differ by whole pixels, 7 across and 3 down, with
  // the same fractions. So every glyph keeps its sub-pixel shift, and its box moves exactly 7
  // right and 3 down.
  const std::vector<PlacedGlyph> here = font->Layout("Vornix", 17.0f, 0.25f, 20.5f, 1.2f);
  const std::vector<PlacedGlyph> there = font->Layout("Vornix", 17.0f, 7.25f, 23.5f, 1.2f);
  ASSERT_EQ(here.size(), 6u);
  ASSERT_EQ(there.size(), here.size());
  for (size_t i = 0; i < here.size(); ++i)
  {
    EXPECT_EQ(there[i].mCodepoint, here[i].mCodepoint);
    EXPECT_NEAR(there[i].mShiftX, here[i].mShiftX, 1e-4f) << i;
    EXPECT_EQ(there[i].mShiftY, here[i].mShiftY) << i;
    EXPECT_EQ(there[i].mLeft, here[i].mLeft + 7) << i;
    EXPECT_EQ(there[i].mRight, here[i].mRight + 7) << i;
    EXPECT_EQ(there[i].mTop, here[i].mTop + 3) << i;
    EXPECT_EQ(there[i].mBottom, here[i].mBottom + 3) << i;
  }
}

TEST(FontFace, LayoutListsOnlyInkAndNothingAtNoSize)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  // The space has no ink and yields no glyph, while the two UTF-8 bytes of é make one glyph; the
  // space's advance still keeps a's box left of b's.
  const std::vector<PlacedGlyph> glyphs = font->Layout("a b\xc3\xa9", 20.0f, 0.0f, 20.0f);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[0].mCodepoint, 'a');
  EXPECT_EQ(glyphs[1].mCodepoint, 'b');
  EXPECT_EQ(glyphs[2].mCodepoint, 0xe9);
  EXPECT_LT(glyphs[0].mRight, glyphs[1].mLeft);
  EXPECT_TRUE(font->Layout("   ", 20.0f, 0.0f, 20.0f).empty());
  EXPECT_TRUE(font->Layout("", 20.0f, 0.0f, 20.0f).empty());
  // A size of zero or below lays out nothing at all.
  EXPECT_TRUE(font->Layout("Vornix", 0.0f, 0.0f, 20.0f).empty());
  EXPECT_TRUE(font->Layout("Vornix", -5.0f, 0.0f, 20.0f).empty());
}

TEST(FontFace, RenderedGlyphFillsItsBox)
{
  const auto font = Roboto();
  ASSERT_NE(font, nullptr);
  const std::vector<PlacedGlyph> glyphs = font->Layout("H", 40.0f, 3.0f, 40.0f);
  ASSERT_EQ(glyphs.size(), 1u);
  const PlacedGlyph& h = glyphs[0];
  // With the pen at y 40, the H's box starts above that row and may reach at most one row past it.
  EXPECT_LT(h.mTop, 40);
  EXPECT_LE(h.mBottom, 41);
  // coverage starts with a stray value, so the size check below shows that RenderGlyph resizes the
  // buffer to one byte per box pixel rather than appending.
  std::vector<unsigned char> coverage = {7};
  font->RenderGlyph(h, coverage);
  ASSERT_EQ(coverage.size(), static_cast<size_t>(h.Width()) * static_cast<size_t>(h.Height()));
  // The stems of an H reach full coverage; the ink touches the box's left and right columns.
  EXPECT_EQ(*std::max_element(coverage.begin(), coverage.end()), 255);
  auto columnInk = [&](int x)
  {
    int ink = 0;
    for (int y = 0; y < h.Height(); ++y)
      ink += coverage[static_cast<size_t>(y) * static_cast<size_t>(h.Width()) + static_cast<size_t>(x)];
    return ink;
  };
  // Ink in the first and last columns shows the box fits tightly around the glyph's left and right
  // edges.
  EXPECT_GT(columnInk(0), 0);
  EXPECT_GT(columnInk(h.Width() - 1), 0);
}

} // namespace
