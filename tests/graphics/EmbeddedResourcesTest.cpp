/*
 * Checks the pictures and font linked into the executable. Each picture must be found as its 2x
 * resource from screen scales 1 and 2, hold 8-bit RGBA PNG data, and load at the listed pixel
 * size. The font resource must match the font file byte for byte and give usable metrics.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "APIBitmap.h"
#include "ResourceSearch.h"
#include "TrueTypeFont.h"

using namespace iplug::igraphics;

namespace
{

// The resources are linked into this executable, so its own handle finds them, as the plug-in's does.
HMODULE ThisModule()
{
  return ModuleHandleFromAddress(reinterpret_cast<const void*>(&ThisModule));
}

// mStoredName is the resource name the search must pick, and mWidth and mHeight give the pixel
// size of that 2x picture.
struct Picture
{
  const char* mFileName;
  const char* mStoredName;
  int mWidth;
  int mHeight;
};

const Picture kPictures[] = {
    {"BG.png", "BG@2x.png", 1570, 413},
    {"KNOB.png", "KNOB@2x.png", 186, 11346},
    {"OVER.png", "OVER@2x.png", 241, 48},
    {"BY.png", "BY@2x.png", 67, 134},
};

TEST(EmbeddedResources, PicturesAreFoundAtScaleTwoFromEveryScreen)
{
  ASSERT_NE(ThisModule(), nullptr);
  for (const Picture& picture : kPictures)
  {
    for (float screenScale : {1.0f, 2.0f})
    {
      SCOPED_TRACE(std::string(picture.mFileName) + " at screen scale " + std::to_string(screenScale));
      ResourceData found;
      // true asks for a scaled search; the linked resource is found before any file, so mFromFile
      // must stay false.
      ASSERT_TRUE(LocateResource(ThisModule(), picture.mFileName, screenScale, true, found));
      EXPECT_FALSE(found.mFromFile);
      EXPECT_EQ(found.mFoundName, picture.mStoredName);
      EXPECT_EQ(found.mScale, 2);
      // PNG header: IHDR holds 8 bits per channel and colour type 6, RGBA.
      ASSERT_GT(found.mBytes.size(), 26u);
      // The 8 signature bytes, then IHDR's 4-byte length, 4-byte type, 4-byte width and 4-byte
      // height, put the bit depth at offset 24 and the colour type at 25.
      EXPECT_EQ(found.mBytes[24], 8);
      EXPECT_EQ(found.mBytes[25], 6);

      const auto bitmap = APIBitmap::Load(ThisModule(), picture.mFileName, screenScale);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->GetWidth(), picture.mWidth);
      EXPECT_EQ(bitmap->GetHeight(), picture.mHeight);
      EXPECT_EQ(bitmap->GetScale(), 2);
    }
  }
}

TEST(EmbeddedResources, FontIsTheRobotoFileAndParses)
{
  ResourceData found;
  // Fonts are searched without a scale, so even at screen scale 2 the plain name is found and
  // scale 1 is reported.
  ASSERT_TRUE(LocateResource(ThisModule(), "Roboto-Regular.ttf", 2.0f, false, found));
  EXPECT_FALSE(found.mFromFile);
  EXPECT_EQ(found.mScale, 1);

  std::ifstream in(ARTWORK_FONT_FILE, std::ios::binary);
  const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  // Matching the file on disk byte for byte shows the resource was embedded unchanged.
  EXPECT_EQ(found.mBytes, file);

  const auto font = TrueTypeFont::Load(ThisModule(), "Roboto-Regular.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->MeasureText("Vornix", 14.0f), 20.0f);
  EXPECT_GT(font->Ascent(14.0f), 0.0f);
  EXPECT_LT(font->Descent(14.0f), 0.0f);
  // Twelve ASCII bytes that are not a font must give null rather than a face.
  EXPECT_EQ(TrueTypeFont::Create({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!'}), nullptr);
}

} // namespace
