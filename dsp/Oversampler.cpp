/*
 * Runs one channel's driven samples through the sine curve at twice the rate: InterpolateRun turns
 * each frame into two sub-samples, both go through the curve, and DecimateRun's first result
 * becomes the wet sample. Frame does the same for one frame of both channels in the two lanes of a
 * Pair.
 */
#include "Oversampler.h"

#include "Saturate.h"

namespace vornix::dsp
{
namespace
{
// The interpolation filter's output doubled, making up for the zero between samples, into the curve's sine.
template <typename T>
T OversampledArgument(T u, double angle)
{
  // The doubling comes before the input is limited to [-1, 1], so the limit sees the restored
  // level.
  return CurveArgument(2.0 * u, angle);
}
} // namespace

void Oversampler::Run(const double* d, const double* x, int n, double angle, double sinAngle, double* wet,
                      double* dry)
{
  // The two sub-samples of each frame, through the curve step by step.
  double a[kMaxRun], b[kMaxRun];
  // n <= kMaxRun is what keeps the writes inside a and b.
  mUpFir.InterpolateRun(d, n, a, b);
  for (int i = 0; i < n; ++i)
  {
    a[i] = OversampledArgument(a[i], angle);
    b[i] = OversampledArgument(b[i], angle);
  }
  for (int i = 0; i < n; ++i)
  {
    a[i] = Sine(a[i]);
    b[i] = Sine(b[i]);
  }
  for (int i = 0; i < n; ++i)
  {
    a[i] = CurveResult(a[i], sinAngle);
    b[i] = CurveResult(b[i], sinAngle);
  }
  mDownFir.DecimateRun(a, b, n, wet);
  for (int i = 0; i < n; ++i)
    dry[i] = mDryDelay.Process(x[i], kDryDelayLength);
}

Pair Oversampler::Frame(Oversampler& left, Oversampler& right, Pair d, Pair x, double angle, double sinAngle,
                        Pair& dry)
{
  double driven[2], u0[2], u1[2];
  StorePair(driven, d);
  // Lane 0 is the left filter's sample and lane 1 the right's, as the pointer-based filter calls
  // expect.
  HalfbandFir::InterpolateFrame(left.mUpFir, right.mUpFir, driven, u0, u1);
  double w0[2], w1[2];
  StorePair(w0, CurveResult(Sine(OversampledArgument(LoadPair(u0), angle)), sinAngle));
  StorePair(w1, CurveResult(Sine(OversampledArgument(LoadPair(u1), angle)), sinAngle));
  double y[2];
  HalfbandFir::DecimateFrame(left.mDownFir, right.mDownFir, w0, w1, y);
  // Each channel's delay is run on its own; only the curve and the filters work on both lanes at
  // once.
  dry = Pair{left.mDryDelay.Process(x[0], kDryDelayLength), right.mDryDelay.Process(x[1], kDryDelayLength)};
  return LoadPair(y);
}
} // namespace vornix::dsp
