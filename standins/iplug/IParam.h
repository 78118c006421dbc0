#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "IPlugConstants.h"

namespace iplug
{

/** A parameter: its declaration (kind, texts, range, step, shape, unit) and its current plain value, which
 * the host's thread, the editor's thread and the audio thread share as one atomic 64-bit word. */
class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  /** The linear shape: normalised value n = (v - min) / (max - min), plain value v = (max - min) * n + min.
   */
  struct ShapeLinear
  {
    double ValueToNormalized(double value, const IParam& param) const;
    double NormalizedToValue(double normalized, const IParam& param) const;
  };
  using Shape = ShapeLinear;

  using DisplayFunc = std::function<void(double value, std::string& display)>;

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = kFlagsNone, const char* group = "");

  /** Appends a text that the editor shows in place of the number when the value equals value. */
  void SetDisplayText(double value, const char* text);

  /** Rounds a stepped parameter to the nearest multiple of its step (halves away from zero), then clamps to
   *  the range. NaN stays NaN. */
  double Constrain(double value) const;

  /** Stores value constrained; a NaN is ignored and the parameter keeps its value. */
  void Set(double value);
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  int Int() const { return static_cast<int>(Value()); }
  bool Bool() const { return Value() >= 0.5; }
  double GetNormalized() const { return ToNormalized(Value()); }
  double ToNormalized(double value) const { return mShape.ValueToNormalized(value, *this); }
  double FromNormalized(double normalized) const { return mShape.NormalizedToValue(normalized, *this); }

  /** The value as the editor shows it: a display text where one matches, otherwise the number with the
   *  parameter's decimals. */
  std::string GetDisplay(bool withDisplayText = true) const;
  std::string GetDisplay(double value, bool withDisplayText = true) const;
  /** The display text for value, or nullptr. */
  const char* GetDisplayText(double value) const;
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }

  EParamType Type() const { return mType; }
  const char* GetName() const { return mName; }
  const char* GetLabel() const { return mLabel; }
  const char* GetGroup() const { return mGroup; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }
  double GetDefault(bool normalized) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  EParamUnit Unit() const { return mUnit; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }

private:
  struct DisplayText
  {
    double mValue;
    char mText[kMaxTextLength];
  };

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  int mFlags = kFlagsNone;
  int mDisplayPrecision = 0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  std::atomic<double> mValue{0.0};
  char mName[kMaxTextLength] = {};
  char mLabel[kMaxTextLength] = {};
  char mGroup[kMaxTextLength] = {};
  Shape mShape;
  DisplayFunc mDisplayFunction;
  std::vector<DisplayText> mDisplayTexts;
};

} // namespace iplug
