/*
 * Sets up parameters, constrains and stores their values, and builds their display text. Every
 * value stored goes through Constrain. The display falls back from a matching display text to the
 * display function, then to a number with the decimals derived at setup.
 */
#include "IParam.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug
{

namespace
{

// Copies text, or an empty string for null, and truncates it to fit the field with its terminator.
void CopyText(char (&field)[kMaxTextLength], const char* text)
{
  std::snprintf(field, sizeof(field), "%s", text ? text : "");
}

} // namespace

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  return (value - param.GetMin()) / (param.GetMax() - param.GetMin());
}

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return (param.GetMax() - param.GetMin()) * normalized + param.GetMin();
}

IParam::IParam() = default;

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
                        DisplayFunc displayFunc)
{
  // A kind already set is kept, so the kTypeInt set by InitInt survives this call.
  if (mType == kTypeNone)
    mType = kTypeDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  CopyText(mGroup, group);
  mMin = minVal;
  mMax = maxVal;
  mStep = step;
  mDefault = defaultVal;
  mFlags = flags;
  mShape = shape;
  mUnit = unit;
  mDisplayFunction = std::move(displayFunc);

  // The decimals shown: the fewest after which the step is a whole number.
  mDisplayPrecision = 0;
  // Example: step 0.25 scales to 2.5 and then 25, which gives two decimals; the count stops at
  // six.
  for (double scaled = step; mDisplayPrecision < 6 && scaled != std::floor(scaled); scaled *= 10.0)
    ++mDisplayPrecision;

  mValue.store(Constrain(defaultVal), std::memory_order_relaxed);
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear(),
             kUnitCustom);
}

void IParam::SetDisplayText(double value, const char* text)
{
  DisplayText entry{value, {}};
  CopyText(entry.mText, text);
  mDisplayTexts.push_back(entry);
}

double IParam::Constrain(double value) const
{
  // Example: step 0.5 and value 1.3 give round(2.6) * 0.5 = 1.5. A NaN fails both comparisons and
  // passes through unchanged.
  double v = GetStepped() ? std::round(value / mStep) * mStep : value;
  if (v < mMin)
    v = mMin;
  if (v > mMax)
    v = mMax;
  return v;
}

void IParam::Set(double value)
{
  if (std::isnan(value))
    return;
  mValue.store(Constrain(value), std::memory_order_relaxed);
}

const char* IParam::GetDisplayText(double value) const
{
  for (const DisplayText& entry : mDisplayTexts)
    if (entry.mValue == value)
      return entry.mText;
  return nullptr;
}

std::string IParam::GetDisplay(bool withDisplayText) const
{
  return GetDisplay(Value(), withDisplayText);
}

std::string IParam::GetDisplay(double value, bool withDisplayText) const
{
  if (withDisplayText)
    if (const char* text = GetDisplayText(value))
      return text;

  std::string display;
  if (mDisplayFunction)
  {
    mDisplayFunction(value, display);
    return display;
  }
  // The number is printed with the precision derived in InitDouble.
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.*f", mDisplayPrecision, value);
  return buffer;
}

} // namespace iplug
