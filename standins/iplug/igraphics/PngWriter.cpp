/*
 * Saves a canvas's pixels to path as a PNG and returns the encoder's result.
 */
#include "Canvas.h"
#include "PngEncoder.h"

namespace iplug
{
namespace igraphics
{

bool WritePng(const Canvas& canvas, const std::string& path)
{
  return vornix::imaging::WritePng(path, canvas.GetPixels(), canvas.Width(), canvas.Height());
}

} // namespace igraphics
} // namespace iplug
