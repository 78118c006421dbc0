#pragma once

#include <memory>
#include <string>

#include "APIBitmap.h"

namespace iplug
{
namespace igraphics
{

/** A loaded picture as the layout holds it: shared pixels, the number of frames and how they are laid out.
 *  Sizes are in points: pixels divided by the picture's scale, truncated. */
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<const APIBitmap> bitmap, int nFrames, bool framesAreHorizontal, std::string name)
    : mBitmap(std::move(bitmap))
    , mN(nFrames < 1 ? 1 : nFrames)
    , mFramesAreHorizontal(framesAreHorizontal)
    , mName(std::move(name))
  {
  }

  bool IsValid() const { return mBitmap != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mBitmap.get(); }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  const std::string& GetName() const { return mName; }
  int GetScale() const { return mBitmap ? mBitmap->GetScale() : 1; }

  /** The whole picture's size in points. */
  int W() const { return mBitmap ? mBitmap->GetWidth() / GetScale() : 0; }
  int H() const { return mBitmap ? mBitmap->GetHeight() / GetScale() : 0; }
  /** One frame's size in points. */
  int FW() const { return mBitmap ? mBitmap->GetWidth() / (mFramesAreHorizontal ? mN : 1) / GetScale() : 0; }
  int FH() const { return mBitmap ? mBitmap->GetHeight() / (mFramesAreHorizontal ? 1 : mN) / GetScale() : 0; }

private:
  std::shared_ptr<const APIBitmap> mBitmap;
  int mN = 1;
  bool mFramesAreHorizontal = false;
  std::string mName;
};

} // namespace igraphics
} // namespace iplug
