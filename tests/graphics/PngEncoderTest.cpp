/*
 * Tests the PNG encoder in memory and on disk. The encoded bytes must decode back to the exact
 * RGBA pixels, and the written file must hold the same bytes as the in-memory encoding. Missing
 * pixels, a size of zero or below, or a path that cannot be opened must fail and leave no output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "APIBitmap.h"
#include "PngEncoder.h"

using namespace vornix::imaging;

namespace
{

// 3 × 2 pixels with every channel different, transparency included.
const std::vector<unsigned char> kPixels = {
    255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0, //
    10,  20, 30, 40,  200, 150, 100, 255, 1, 2, 3,   4,
};

std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PngEncoder, EncodedAndWrittenPicturesAreTheSameBytesAndDecodeToThePixels)
{
  // png starts non-empty so the checks show that EncodePng replaces its contents rather than
  // appending to them.
  std::vector<unsigned char> png = {1, 2, 3};
  ASSERT_TRUE(EncodePng(kPixels.data(), 3, 2, png));
  const auto decoded = iplug::igraphics::APIBitmap::Decode(png.data(), png.size(), 1);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->GetWidth(), 3);
  ASSERT_EQ(decoded->GetHeight(), 2);
  // All 24 bytes (3 × 2 pixels × 4 channels) are compared, so even the fully transparent blue
  // pixel must keep its colour channels.
  EXPECT_EQ(std::vector<unsigned char>(decoded->GetPixels(), decoded->GetPixels() + kPixels.size()), kPixels);

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vornix-png-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(WritePng(path.string(), kPixels.data(), 3, 2));
  // The file must equal the in-memory encoding byte for byte, so writing adds nothing and encodes
  // the same way each time.
  EXPECT_EQ(ReadFile(path), png);
  std::filesystem::remove(path);
}

TEST(PngEncoder, NoPixelsOrNoFileIsAFailure)
{
  struct Case
  {
    const unsigned char* mPixels;
    int mWidth;
    int mHeight;
  };
  // Null pixels, and widths or heights of zero or below, must each fail.
  for (const Case& c : {Case{nullptr, 3, 2}, Case{kPixels.data(), 0, 2}, Case{kPixels.data(), 3, 0},
                        Case{kPixels.data(), -3, 2}, Case{kPixels.data(), 3, -2}})
  {
    std::vector<unsigned char> png = {1, 2, 3};
    EXPECT_FALSE(EncodePng(c.mPixels, c.mWidth, c.mHeight, png)) << c.mWidth << " x " << c.mHeight;
    // A failed encode leaves png empty instead of holding the three bytes it had before.
    EXPECT_TRUE(png.empty());
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vornix-png-none-" + std::to_string(getpid()) + ".png");
    EXPECT_FALSE(WritePng(path.string(), c.mPixels, c.mWidth, c.mHeight));
    // A failed write must not create a file at the path.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // Valid pixels with a folder that does not exist must also make the write fail.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", kPixels.data(), 3, 2));
}

} // namespace
