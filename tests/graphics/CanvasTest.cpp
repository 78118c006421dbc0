#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Canvas.h"

using namespace iplug::igraphics;

namespace iplug::igraphics
{
void PrintTo(const IColor& c, std::ostream* os)
{
  *os << "IColor(" << c.A << ", " << c.R << ", " << c.G << ", " << c.B << ")";
}
} // namespace iplug::igraphics

namespace
{

const IColor kGrey(255, 64, 64, 64);
const IColor kRed(255, 255, 0, 0);
const IColor kGreen(255, 0, 255, 0);
const IColor kBlue(255, 0, 0, 255);

// Two frames of 4 × 4 pixels at scale 2 (2 × 2 points): frame 1 all red, frame 2 in quadrants of green,
// blue, white and black.
APIBitmap TwoFrameStrip()
{
  std::vector<unsigned char> pixels;
  auto put = [&](const IColor& c)
  {
    for (int v : {c.R, c.G, c.B, c.A})
      pixels.push_back(static_cast<unsigned char>(v));
  };
  for (int y = 0; y < 8; ++y)
  {
    for (int x = 0; x < 4; ++x)
    {
      if (y < 4)
        put(kRed);
      else if (y < 6)
        put(x < 2 ? kGreen : kBlue);
      else
        put(x < 2 ? COLOR_WHITE : COLOR_BLACK);
    }
  }
  return APIBitmap(std::move(pixels), 4, 8, 2);
}

TEST(Canvas, BitmapFrameLandsOnThePixelsOfItsPointsAtEveryScale)
{
  struct Probe
  {
    int mX;
    int mY;
    IColor mColor;
  };
  struct Case
  {
    float mScale;
    IRECT mDest;
    std::vector<Probe> mProbes;
  };
  const Case cases[] = {
      // Scale 2 shows the 2x picture pixel for pixel; the frame covers 2 × 2 points of the larger rectangle.
      {2.0f,
       IRECT(3, 5, 10, 10),
       {{6, 10, kGreen},
        {7, 11, kGreen},
        {8, 10, kBlue},
        {9, 11, kBlue},
        {6, 12, COLOR_WHITE},
        {9, 13, COLOR_BLACK},
        {5, 10, kGrey},
        {10, 10, kGrey},
        {6, 9, kGrey},
        {6, 14, kGrey}}},
      // Scale 1 averages each 2 × 2 block; no red bleeds in from the frame above.
      {1.0f,
       IRECT(3, 5, 10, 10),
       {{3, 5, kGreen},
        {4, 5, kBlue},
        {3, 6, COLOR_WHITE},
        {4, 6, COLOR_BLACK},
        {2, 5, kGrey},
        {5, 5, kGrey},
        {3, 4, kGrey},
        {3, 7, kGrey}}},
      // A destination narrower than the frame clips it.
      {2.0f, IRECT(3, 5, 4, 7), {{6, 10, kGreen}, {7, 12, COLOR_WHITE}, {8, 10, kGrey}, {8, 12, kGrey}}},
  };
  const APIBitmap strip = TwoFrameStrip();
  for (const Case& c : cases)
  {
    Canvas canvas(24, 24, c.mScale);
    canvas.Clear(kGrey);
    canvas.DrawBitmapFrame(strip, 1, 2, c.mDest);
    for (const Probe& p : c.mProbes)
      EXPECT_EQ(canvas.GetPixel(p.mX, p.mY), p.mColor)
          << "scale " << c.mScale << " pixel " << p.mX << "," << p.mY;
  }

  // Scale 0.5 reduces 4:1: one canvas pixel averages the whole frame.
  Canvas half(8, 8, 0.5f);
  half.Clear(kGrey);
  half.DrawBitmapFrame(strip, 1, 2, IRECT(4, 6, 12, 12));
  const IColor mean = half.GetPixel(2, 3);
  EXPECT_EQ(mean.A, 255);
  EXPECT_NEAR(mean.R, 64, 1);
  EXPECT_NEAR(mean.G, 128, 1);
  EXPECT_NEAR(mean.B, 128, 1);
  EXPECT_EQ(half.GetPixel(3, 3), kGrey);
}

TEST(Canvas, BlendsSourceOver)
{
  Canvas canvas(4, 1, 1.0f);
  canvas.Clear(COLOR_WHITE);
  canvas.FillRect(IColor(128, 255, 0, 0), IRECT(0, 0, 1, 1));
  EXPECT_EQ(canvas.GetPixel(0, 0), IColor(255, 255, 127, 127));
  // An edge through the middle of a pixel covers half of it.
  canvas.FillRect(COLOR_BLACK, IRECT(1.5f, 0, 2, 1));
  EXPECT_EQ(canvas.GetPixel(1, 0), IColor(255, 128, 128, 128));
  // Over transparent pixels the colour stays and the alpha is the source's.
  canvas.Clear(COLOR_TRANSPARENT);
  canvas.FillRect(IColor(128, 255, 0, 0), IRECT(0, 0, 1, 1));
  EXPECT_EQ(canvas.GetPixel(0, 0), IColor(128, 255, 0, 0));

  // A half-transparent picture pixel over opaque red.
  const APIBitmap halfBlue({0, 0, 255, 128}, 1, 1, 1);
  canvas.Clear(kRed);
  canvas.DrawBitmapFrame(halfBlue, 0, 1, IRECT(2, 0, 3, 1));
  EXPECT_EQ(canvas.GetPixel(2, 0), IColor(255, 127, 0, 128));
  EXPECT_EQ(canvas.GetPixel(3, 0), kRed);
}

// Ink: the bounding box of pixels with any alpha.
struct Ink
{
  int mLeft = 1 << 30;
  int mTop = 1 << 30;
  int mRight = -1;
  int mBottom = -1;
};

Ink InkOf(const Canvas& canvas)
{
  Ink ink;
  for (int y = 0; y < canvas.Height(); ++y)
  {
    for (int x = 0; x < canvas.Width(); ++x)
    {
      if (canvas.GetPixel(x, y).A == 0)
        continue;
      ink.mLeft = std::min(ink.mLeft, x);
      ink.mTop = std::min(ink.mTop, y);
      ink.mRight = std::max(ink.mRight, x + 1);
      ink.mBottom = std::max(ink.mBottom, y + 1);
    }
  }
  return ink;
}

TEST(Canvas, TextIsCentredAndClippedToItsRectangle)
{
  const std::string fontPath = ARTWORK_FONT_FILE;
  std::ifstream in(fontPath, std::ios::binary);
  auto font = TrueTypeFont::Create(
      std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_NE(font, nullptr);

  Canvas canvas(300, 120, 2.0f);
  canvas.DrawText(*font, "Vornix", 14.0f, COLOR_WHITE, IRECT(10, 10, 110, 40), true);
  Ink ink = InkOf(canvas);
  ASSERT_GT(ink.mRight, ink.mLeft);
  EXPECT_GE(ink.mLeft, 20);
  EXPECT_LE(ink.mRight, 220);
  EXPECT_GE(ink.mTop, 20);
  EXPECT_LE(ink.mBottom, 80);
  EXPECT_NEAR((ink.mLeft + ink.mRight) * 0.5, 120.0, 2.0);
  EXPECT_NEAR((ink.mTop + ink.mBottom) * 0.5, 50.0, 6.0);
  EXPECT_GT(ink.mRight - ink.mLeft, 60); // 14 points at scale 2 is a word of about 40 points

  // Left-aligned text in a narrow rectangle is cut at its right edge.
  canvas.Clear();
  canvas.DrawText(*font, "Vornix", 14.0f, COLOR_WHITE, IRECT(10, 10, 25, 40), false);
  ink = InkOf(canvas);
  EXPECT_GE(ink.mLeft, 20);
  EXPECT_LE(ink.mLeft, 24);
  EXPECT_EQ(ink.mRight, 50);
}

TEST(Canvas, WritePngRoundTrips)
{
  Canvas canvas(5, 3, 1.0f);
  canvas.Clear(kGrey);
  canvas.FillRect(IColor(200, 10, 20, 30), IRECT(1, 1, 4, 2));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vornix-canvas-" + std::to_string(getpid()) + ".png"))
          .string();
  ASSERT_TRUE(WritePng(canvas, path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  std::filesystem::remove(path);

  const auto decoded = APIBitmap::Decode(bytes.data(), bytes.size(), 1);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->GetWidth(), 5);
  ASSERT_EQ(decoded->GetHeight(), 3);
  EXPECT_TRUE(std::equal(canvas.GetPixels(), canvas.GetPixels() + 5 * 3 * 4, decoded->GetPixels()));
  EXPECT_FALSE(WritePng(canvas, "/nonexistent-dir/x.png"));
  EXPECT_EQ(APIBitmap::Decode(bytes.data(), 10, 1), nullptr);
}

} // namespace
