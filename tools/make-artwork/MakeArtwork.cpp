// make-artwork OUTDIR FONT.ttf
//
// Draws the editor's four pictures at 2 pixels per point and writes them as 8-bit RGBA PNGs into OUTDIR:
// BG@2X.PNG (the panel), KNOB@2X.PNG (61 frames), OVER@2X.PNG and BY@2X.PNG (off and on). Frames are
// stacked vertically, frame 1 at the top. The background follows the editor's layout table, so a control
// that moves there takes its well and caption along. The output depends on nothing but the font, so every run
// writes the same bytes.

#include "EditorLayout.h"
#include "PngEncoder.h"
#include "Raster.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

using namespace artwork;

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kPxPerPt = 2.0f;
constexpr float kMinAngle = -135.0f * kPi / 180.0f;
constexpr float kMaxAngle = 135.0f * kPi / 180.0f;

constexpr int kKnobFrames = 61;
constexpr int kKnobSize = 186;
constexpr int kOverWidth = 241;
constexpr int kOverHeight = 24;
constexpr int kBypassSize = 67;

// The strips drawn here, by the file name the editor's layout asks for.
struct Strip
{
  const char* mPicture;
  int mWidth; // one frame, in pixels
  int mHeight;
  int mFrames;
};
constexpr Strip kStrips[] = {
    {"KNOB.png", kKnobSize, kKnobSize, kKnobFrames},
    {"OVER.png", kOverWidth, kOverHeight, 2},
    {"BY.png", kBypassSize, kBypassSize, 2},
};

constexpr const Strip* FindStrip(std::string_view picture)
{
  for (const Strip& strip : kStrips)
  {
    if (picture == strip.mPicture)
      return &strip;
  }
  return nullptr;
}

constexpr bool EveryControlHasItsStrip()
{
  for (const vornix::EditorControlRow& row : vornix::kEditorLayout)
  {
    const Strip* strip = FindStrip(row.mPicture);
    if (!strip || strip->mFrames != row.mFrames)
      return false;
  }
  return true;
}
static_assert(EveryControlHasItsStrip(),
              "every picture of the editor's layout is drawn here, frame for frame");

/** A frame's size in points, as the editor takes it from a picture stored at 2 pixels per point. */
constexpr int Points(int pixels)
{
  return pixels / 2;
}

const Color kAccent = Hex(0xf0a04b);
const Color kLabel = Hex(0xc4c8ce);

/** How a control's caption is painted: em size, the gap from the control's bottom edge to the middle of the
 *  caption's capital height (both in points), colour and extra spacing between letters (in pixels). */
struct CaptionStyle
{
  float mSize;
  float mGap;
  Color mColor;
  float mSpacing;
};

float Px(float points)
{
  return points * kPxPerPt;
}

// The panel: a dark vertical gradient in a subtle rounded frame, a recessed well for every knob, the captions
// of the controls and the product name.
Image DrawBackground(const Font& font)
{
  Image image(1570, 413);
  const float w = static_cast<float>(image.Width());
  const float h = static_cast<float>(image.Height());
  const Color top = Hex(0x2e3238);
  const Color bottom = Hex(0x16181c);
  Paint(image, 0, 0, w, h,
        [&](float, float y, Color& c)
        {
          c = Mix(top, bottom, y / h);
          return 1.0f;
        });

  // Frame: a faint light line just inside the edge over a dark outline.
  Paint(image, 0, 0, w, h,
        [&](float x, float y, Color& c)
        {
          const float d = RoundedRectDistance(x, y, Px(3), Px(3), w - Px(3), h - Px(3), Px(6));
          c = Hex(0xffffff, 0.09f);
          return Coverage(std::fabs(d) - 1.0f);
        });
  Paint(image, 0, 0, w, h,
        [&](float x, float y, Color& c)
        {
          c = Hex(0x000000, 0.6f);
          return Coverage(-RoundedRectDistance(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, Px(2)) - 1.0f);
        });
  // A soft highlight along the top edge.
  Paint(image, Px(12), Px(3), w - Px(12), Px(3) + 2.0f,
        [&](float x, float, Color& c)
        {
          const float fade = SmoothStep(0.0f, Px(60), std::fmin(x - Px(12), w - Px(12) - x));
          c = Hex(0xffffff, 0.08f * fade);
          return 1.0f;
        });

  // Wells and captions sit where the editor's layout puts their controls.
  const CaptionStyle knobCaption{12.5f, 10.0f, kLabel, 1.0f};
  const CaptionStyle switchCaption{8.5f, 11.0f, Hex(0x9aa0a8), 0.8f};
  for (const vornix::EditorControlRow& row : vornix::kEditorLayout)
  {
    const Strip& strip = *FindStrip(row.mPicture);
    const float width = static_cast<float>(Points(strip.mWidth));
    const float height = static_cast<float>(Points(strip.mHeight));
    const float cx = Px(row.mX + width * 0.5f);
    const bool knob = row.mKind == vornix::EEditorControl::kKnob;
    if (knob)
    {
      const float cy = Px(row.mY + height * 0.5f);
      const float r = Px(45.0f);
      // Recessed well: darker inside, lit along its lower rim as if light fell from above.
      Paint(image, cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
            [&](float x, float y, Color& c)
            {
              c = Hex(0x0b0c0e, 0.35f);
              return Coverage(CircleDistance(x, y, cx, cy, r));
            });
      Paint(image, cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
            [&](float x, float y, Color& c)
            {
              const float lower = SmoothStep(-0.2f, 1.0f, (y - cy) / r);
              c = Hex(0xffffff, 0.10f * lower);
              return Coverage(std::fabs(CircleDistance(x, y, cx, cy, r)) - 0.75f);
            });
    }
    if (row.mCaption)
    {
      const CaptionStyle& style = knob ? knobCaption : switchCaption;
      font.DrawCentred(image, row.mCaption, Px(style.mSize), cx, Px(row.mY + height + style.mGap),
                       style.mColor, style.mSpacing);
    }
  }

  font.DrawCentred(image, "Vornix", Px(26.0f), Px(668.0f), Px(170.0f), Hex(0xe8eaee), 1.5f);
  // A short accent line under the name.
  Paint(image, Px(640), Px(183), Px(696), Px(184.5f),
        [&](float x, float y, Color& c)
        {
          c = kAccent;
          return Coverage(CapsuleDistance(x, y, Px(642), Px(183.75f), Px(694), Px(183.75f), Px(0.6f)));
        });
  return image;
}

// One knob frame at the given pointer angle (radians from 12 o'clock, clockwise), transparent outside.
void DrawKnob(Image& image, int top, float angle)
{
  const float cx = kKnobSize * 0.5f;
  const float cy = top + kKnobSize * 0.5f;
  const float left = 0.0f;
  const float bottom = static_cast<float>(top + kKnobSize);
  auto paintFrame = [&](auto shade)
  { Paint(image, left, static_cast<float>(top), kKnobSize, bottom, shade); };

  // Scale ticks from minimum to maximum.
  for (int i = 0; i <= 10; ++i)
  {
    const float a = kMinAngle + (kMaxAngle - kMinAngle) * static_cast<float>(i) / 10.0f;
    const float s = std::sin(a);
    const float co = std::cos(a);
    const float r0 = (i % 5 == 0) ? 83.0f : 85.0f;
    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = Hex(0xb8bcc4, 0.55f);
          return Coverage(
              CapsuleDistance(x, y, cx + r0 * s, cy - r0 * co, cx + 89.0f * s, cy - 89.0f * co, 1.1f));
        });
  }

  // Value track and the lit part of it up to the pointer.
  paintFrame(
      [&](float x, float y, Color& c)
      {
        c = Hex(0x0e0f12, 0.85f);
        return Coverage(ArcDistance(x, y, cx, cy, 75.0f, 3.5f, kMinAngle, kMaxAngle));
      });
  if (angle > kMinAngle)
  {
    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = kAccent;
          return Coverage(ArcDistance(x, y, cx, cy, 75.0f, 2.5f, kMinAngle, angle));
        });
  }

  // Drop shadow, then the body with light from above, a bevel and a slightly concave cap.
  paintFrame(
      [&](float x, float y, Color& c)
      {
        const float d = CircleDistance(x, y, cx, cy + 5.0f, 64.0f);
        c = Hex(0x000000, 0.55f);
        return 1.0f - SmoothStep(-6.0f, 7.0f, d);
      });
  const Color bodyTop = Hex(0x5a6069);
  const Color bodyBottom = Hex(0x1f2226);
  paintFrame(
      [&](float x, float y, Color& c)
      {
        c = Mix(bodyTop, bodyBottom, SmoothStep(-64.0f, 64.0f, y - cy));
        return Coverage(CircleDistance(x, y, cx, cy, 64.0f));
      });
  paintFrame(
      [&](float x, float y, Color& c)
      {
        const float upper = SmoothStep(0.2f, -1.0f, (y - cy) / 64.0f);
        c = Hex(0xffffff, 0.25f * upper);
        return Coverage(std::fabs(CircleDistance(x, y, cx, cy, 63.0f)) - 0.8f);
      });

  // Grip notches around the rim turn with the knob, so every frame shows its rotation.
  paintFrame(
      [&](float x, float y, Color& c)
      {
        const float dx = x - cx;
        const float dy = y - cy;
        const float radius = std::hypot(dx, dy);
        if (radius < 54.0f || radius > 64.5f)
          return 0.0f;
        const float step = 2.0f * kPi / 36.0f;
        float a = std::fmod(AngleOf(dx, dy) - angle + 4.0f * kPi + step * 0.5f, step) - step * 0.5f;
        const float across = std::fabs(a) * radius;
        c = Hex(0x0c0d10, 0.45f);
        return Coverage(across - 1.0f) * Coverage(CircleDistance(x, y, cx, cy, 63.0f)) *
               Coverage(-CircleDistance(x, y, cx, cy, 55.0f));
      });

  const Color capTop = Hex(0x2a2e34);
  const Color capBottom = Hex(0x434850);
  paintFrame(
      [&](float x, float y, Color& c)
      {
        c = Mix(capTop, capBottom, SmoothStep(-52.0f, 52.0f, y - cy));
        return Coverage(CircleDistance(x, y, cx, cy, 52.0f));
      });
  paintFrame(
      [&](float x, float y, Color& c)
      {
        c = Hex(0x000000, 0.5f);
        return Coverage(std::fabs(CircleDistance(x, y, cx, cy, 52.0f)) - 0.7f);
      });

  // Pointer with a faint glow.
  const float s = std::sin(angle);
  const float co = std::cos(angle);
  paintFrame(
      [&](float x, float y, Color& c)
      {
        const float d =
            CapsuleDistance(x, y, cx + 20.0f * s, cy - 20.0f * co, cx + 47.0f * s, cy - 47.0f * co, 3.0f);
        c = kAccent;
        return 0.35f * (1.0f - SmoothStep(0.0f, 5.0f, d));
      });
  paintFrame(
      [&](float x, float y, Color& c)
      {
        c = Hex(0xf4f4f2);
        return Coverage(
            CapsuleDistance(x, y, cx + 20.0f * s, cy - 20.0f * co, cx + 47.0f * s, cy - 47.0f * co, 2.6f));
      });
}

Image DrawKnobStrip()
{
  Image image(kKnobSize, kKnobSize * kKnobFrames);
  for (int frame = 0; frame < kKnobFrames; ++frame)
  {
    const float t = static_cast<float>(frame) / static_cast<float>(kKnobFrames - 1);
    DrawKnob(image, frame * kKnobSize, kMinAngle + (kMaxAngle - kMinAngle) * t);
  }
  return image;
}

// The oversampling switch: an LED and the word OVERSAMPLING, dim when off and lit when on.
Image DrawOversamplingStrip(const Font& font)
{
  Image image(kOverWidth, kOverHeight * 2);
  for (int frame = 0; frame < 2; ++frame)
  {
    const bool on = frame == 1;
    const float top = static_cast<float>(frame * kOverHeight);
    const float cx = 12.0f;
    const float cy = top + kOverHeight * 0.5f;
    Paint(image, 0, top, kOverWidth, top + kOverHeight,
          [&](float x, float y, Color& c)
          {
            c = Hex(0x0b0c0e, 0.55f);
            return Coverage(RoundedRectDistance(x, y, 1.0f, top + 1.0f, kOverWidth - 1.0f,
                                                top + kOverHeight - 1.0f, (kOverHeight - 2) * 0.5f));
          });
    if (on)
    {
      Paint(image, 0, top, 28, top + kOverHeight,
            [&](float x, float y, Color& c)
            {
              c = kAccent;
              return 0.6f * (1.0f - SmoothStep(0.0f, 7.0f, CircleDistance(x, y, cx, cy, 5.0f)));
            });
    }
    FillCircle(image, cx, cy, 6.0f, on ? Hex(0xffc27a) : Hex(0x3b2f26));
    FillCircle(image, cx - 1.5f, cy - 1.5f, 2.0f, Hex(0xffffff, on ? 0.6f : 0.12f));
    const Color text = on ? Hex(0xf2f3f5) : Hex(0x7c828b);
    const float size = 17.0f;
    font.DrawCentred(image, "OVERSAMPLING", size, 26.0f + (kOverWidth - 26.0f - 6.0f) * 0.5f, cy, text, 1.2f);
  }
  return image;
}

// The bypass switch: a round button with a power symbol, lit while the effect is bypassed.
Image DrawBypassStrip()
{
  Image image(kBypassSize, kBypassSize * 2);
  for (int frame = 0; frame < 2; ++frame)
  {
    const bool on = frame == 1;
    const float top = static_cast<float>(frame * kBypassSize);
    const float cx = kBypassSize * 0.5f;
    const float cy = top + kBypassSize * 0.5f;
    auto paintFrame = [&](auto shade) { Paint(image, 0, top, kBypassSize, top + kBypassSize, shade); };

    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = Hex(0x000000, 0.5f);
          return 1.0f - SmoothStep(-3.0f, 4.0f, CircleDistance(x, y, cx, cy + 2.0f, 27.0f));
        });
    if (on)
    {
      paintFrame(
          [&](float x, float y, Color& c)
          {
            c = kAccent;
            return 0.55f * (1.0f - SmoothStep(0.0f, 5.0f, CircleDistance(x, y, cx, cy, 28.0f)));
          });
    }
    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = on ? kAccent : Hex(0x15171a);
          return Coverage(CircleDistance(x, y, cx, cy, 28.0f));
        });
    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = Mix(Hex(0x4d525a), Hex(0x1e2125), SmoothStep(-25.0f, 25.0f, y - cy));
          return Coverage(CircleDistance(x, y, cx, cy, 25.0f));
        });
    const Color icon = on ? Hex(0xffd7a3) : Hex(0x8a9098);
    paintFrame(
        [&](float x, float y, Color& c)
        {
          c = icon;
          const float arc = ArcDistance(x, y, cx, cy + 1.0f, 10.0f, 1.6f, 0.7f, 2.0f * kPi - 0.7f);
          const float bar = CapsuleDistance(x, y, cx, cy - 12.0f, cx, cy - 2.0f, 1.6f);
          return Coverage(std::fmin(arc, bar));
        });
  }
  return image;
}

bool Write(const std::string& dir, const char* name, const Image& image)
{
  const std::string path = dir + "/" + name;
  const std::vector<unsigned char> rgba = image.ToRgba8();
  if (!vornix::imaging::WritePng(path, rgba.data(), image.Width(), image.Height()))
  {
    std::fprintf(stderr, "make-artwork: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: %s OUTDIR FONT.ttf\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  Font font;
  if (!font.Load(argv[2]))
  {
    std::fprintf(stderr, "make-artwork: cannot read the font %s\n", argv[2]);
    return 1;
  }
  const bool ok =
      Write(dir, "BG@2X.PNG", DrawBackground(font)) && Write(dir, "KNOB@2X.PNG", DrawKnobStrip()) &&
      Write(dir, "OVER@2X.PNG", DrawOversamplingStrip(font)) && Write(dir, "BY@2X.PNG", DrawBypassStrip());
  return ok ? 0 : 1;
}
