/*
 * Checks the editor's pictures as loaded from the resources linked into the test executable, and
 * the program that generates them. The knob strip must change from frame to frame and keep its
 * corners transparent. Each two-frame switch strip must differ between off and on. The
 * background's knob wells and captions must sit under the controls placed by the layout table. Two
 * runs of the artwork generator must write identical files. Frames are treated as equal slices of
 * a vertical strip, so each frame's pixels are one contiguous block of rows.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "APIBitmap.h"
#include "EditorLayout.h"

using namespace iplug::igraphics;

namespace
{

// Finds the handle of the module holding this function, which locates the linked resources the
// same way the plug-in's handle does.
HMODULE ThisModule()
{
  return ModuleHandleFromAddress(reinterpret_cast<const void*>(&ThisModule));
}

// Whether frames a and b (0-based) of a vertical strip hold the same pixels.
bool SameFrame(const APIBitmap& strip, int nFrames, int a, int b)
{
  // Each frame is the strip height divided by the frame count, at 4 bytes per pixel, and frame a
  // starts a × frameBytes in. For the 186 × 11346 knob strip with 61 frames, a frame is 186 rows,
  // or 186 × 186 × 4 = 138384 bytes.
  const size_t frameBytes = static_cast<size_t>(strip.GetWidth()) * (strip.GetHeight() / nFrames) * 4;
  return std::memcmp(strip.GetPixels() + frameBytes * a, strip.GetPixels() + frameBytes * b, frameBytes) == 0;
}

TEST(Artwork, EveryKnobFrameDiffersAndTheKnobIsTransparentOutside)
{
  const auto knob = APIBitmap::Load(ThisModule(), "KNOB.png", 1.0f);
  ASSERT_NE(knob, nullptr);
  // The last frame is also compared with the first, so a strip whose two ends look the same fails
  // too, not only repeated neighbours.
  EXPECT_FALSE(SameFrame(*knob, 61, 0, 60));
  for (int frame = 1; frame < 61; ++frame)
    EXPECT_FALSE(SameFrame(*knob, 61, frame - 1, frame)) << "frame " << frame;
  for (int frame = 0; frame < 61; ++frame)
  {
    // Each knob frame is 186 pixels square, so frame n starts at row n × 186 and its corners lie
    // at offsets 0 and 185; byte 3 of a pixel is its alpha.
    const int top = frame * 186;
    for (const auto& [x, y] : {std::pair{0, 0}, {185, 0}, {0, 185}, {185, 185}})
      EXPECT_EQ(knob->PixelAt(x, top + y)[3], 0) << "frame " << frame;
  }
}

TEST(Artwork, SwitchOffAndOnFramesDiffer)
{
  for (const char* name : {"OVER.png", "BY.png"})
  {
    const auto strip = APIBitmap::Load(ThisModule(), name, 1.0f);
    ASSERT_NE(strip, nullptr) << name;
    EXPECT_FALSE(SameFrame(*strip, 2, 0, 1)) << name;
  }
}

// The background is drawn from the editor's layout table: each knob's well and each caption are centred on
// their control wherever the table puts it.
TEST(Artwork, BackgroundWellsAndCaptionsSitUnderTheLayoutsControls)
{
  const auto background = APIBitmap::Load(ThisModule(), "BG.png", 1.0f);
  ASSERT_NE(background, nullptr);
  // Layout positions are in points; multiplying by the background's scale turns them into pixels
  // of the stored picture.
  const int scale = background->GetScale();
  auto brightness = [&](int x, int y)
  {
    const unsigned char* p = background->PixelAt(x, y);
    return p[0] + p[1] + p[2];
  };
  // The panel's gradient runs from top to bottom, so this column, left of every control, shows the bare
  // panel.
  const int bare = 12;
  for (const vornix::EditorControlRow& row : vornix::kEditorLayout)
  {
    const auto strip = APIBitmap::Load(ThisModule(), row.mPicture, 1.0f);
    ASSERT_NE(strip, nullptr) << row.mPicture;
    const int left = static_cast<int>(row.mX) * scale;
    const int top = static_cast<int>(row.mY) * scale;
    // The centre column uses the control's own strip width, and the bottom lies one frame height
    // below the top. Both strips load at the same scale as the background, so all values are in
    // the same pixel units.
    const int cx = left + strip->GetWidth() / 2;
    const int bottom = top + strip->GetHeight() / row.mFrames;
    if (row.mKind == vornix::EEditorControl::kKnob)
    {
      // A well must be darker than the bare panel on the same row, at its centre and 80 pixels to
      // each side.
      const int cy = (top + bottom) / 2;
      for (const int x : {cx - 80, cx, cx + 80})
        EXPECT_LT(brightness(x, cy), brightness(bare, cy)) << row.mCaption << " at x " << x;
    }
    if (!row.mCaption)
      continue;
    // The bounds start inverted (left at cx + 60, right at cx − 60), so finding no ink leaves
    // inkLeft above inkRight, which the assertion below catches.
    int inkLeft = cx + 60;
    int inkRight = cx - 60;
    for (int y = bottom; y < bottom + 40; ++y)
    {
      for (int x = cx - 60; x <= cx + 60; ++x)
      {
        // Caption ink is searched in the 40 rows under the control and within 60 pixels of its
        // centre. A pixel counts as ink when its summed RGB is more than 150 above the bare
        // panel's on that row.
        if (brightness(x, y) > brightness(bare, y) + 150)
        {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x + 1);
        }
      }
    }
    ASSERT_LT(inkLeft, inkRight) << row.mCaption;
    // inkRight is exclusive, so ink from 700 to 760 has its middle at 730, which must lie within 4
    // pixels of cx.
    EXPECT_NEAR((inkLeft + inkRight) * 0.5, cx, 4.0) << row.mCaption;
  }
}

TEST(Artwork, GeneratorWritesTheSameBytesEveryRun)
{
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs that happen at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("vornix-artwork-" + std::to_string(getpid()));
  const fs::path runs[2] = {root / "a", root / "b"};
  for (const fs::path& dir : runs)
  {
    fs::create_directories(dir);
    // Both paths come from string macros and are each quoted, so paths containing spaces survive
    // the shell.
    const std::string command =
        std::string("\"") + MAKE_ARTWORK_EXE + "\" \"" + dir.string() + "\" \"" + ARTWORK_FONT_FILE + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  auto read = [](const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Each 2x file must be non-empty and byte-identical across the two runs, so any output that
  // varies from run to run fails.
  for (const char* name : {"BG@2X.PNG", "KNOB@2X.PNG", "OVER@2X.PNG", "BY@2X.PNG"})
  {
    const std::string first = read(runs[0] / name);
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, read(runs[1] / name)) << name;
  }
  // A failed ASSERT above returns early and skips this cleanup, leaving the folder behind.
  fs::remove_all(root);
}

} // namespace
