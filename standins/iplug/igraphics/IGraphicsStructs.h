#pragma once

namespace iplug
{
namespace igraphics
{

/** A rectangle in points: left, top, right and bottom edges. */
struct IRECT
{
  float L = 0.0f;
  float T = 0.0f;
  float R = 0.0f;
  float B = 0.0f;

  IRECT() = default;
  IRECT(float l, float t, float r, float b)
    : L(l)
    , T(t)
    , R(r)
    , B(b)
  {
  }

  static IRECT MakeXYWH(float x, float y, float w, float h) { return IRECT(x, y, x + w, y + h); }

  float W() const { return R - L; }
  float H() const { return B - T; }
  /** Horizontal and vertical middle. */
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  bool Empty() const { return !(R > L && B > T); }

  /** Left and top edges are inside, right and bottom edges outside. */
  bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }

  bool operator==(const IRECT& other) const
  {
    return L == other.L && T == other.T && R == other.R && B == other.B;
  }
  bool operator!=(const IRECT& other) const { return !(*this == other); }
};

/** A colour with alpha, each channel 0 to 255. */
struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b)
    : A(a)
    , R(r)
    , G(g)
    , B(b)
  {
  }

  bool operator==(const IColor& other) const
  {
    return A == other.A && R == other.R && G == other.G && B == other.B;
  }
  bool operator!=(const IColor& other) const { return !(*this == other); }
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_WHITE(255, 255, 255, 255);

} // namespace igraphics
} // namespace iplug
