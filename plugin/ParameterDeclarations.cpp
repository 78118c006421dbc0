/*
 * Gives each parameter index its name, default, range, step and unit on the delegate. The display
 * names need not match the index names: kDrive shows as Vyre.
 */
#include "ParameterDeclarations.h"

#include "ParamIds.h"

namespace vornix
{

void DeclareParameters(iplug::IEditorDelegate& delegate)
{
  using iplug::IParam;
  // One linear shape serves every continuous parameter, so a control's travel maps evenly onto its
  // range.
  const IParam::ShapeLinear linear;

  // The order of these calls does not matter, as each goes to the parameter object at its own
  // index.
  delegate.GetParam(kInput)->InitDouble("Input", 0.0, -24.0, 24.0, 0.1, "dB", iplug::kFlagsNone, "", linear,
                                        iplug::kUnitCustom);
  delegate.GetParam(kOutput)->InitDouble("Output", 0.0, -24.0, 24.0, 0.1, "dB", iplug::kFlagsNone, "", linear,
                                         iplug::kUnitCustom);
  delegate.GetParam(kDrive)->InitDouble("Vyre", 0.0, 0.0, 100.0, 1.0, "%", iplug::kFlagsNone, "", linear,
                                        iplug::kUnitCustom);
  delegate.GetParam(kShape)->InitDouble("Shape", 0.0, 0.0, 100.0, 1.0, "%", iplug::kFlagsNone, "", linear,
                                        iplug::kUnitCustom);
  delegate.GetParam(kMix)->InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%", iplug::kFlagsNone, "", linear,
                                      iplug::kUnitCustom);
  delegate.GetParam(kBypass)->InitInt("Bypass", 0, 0, 1, "", iplug::kFlagsNone, "");
  // The switches are integers from 0 to 1, which ReadSwitch reads as off and on; oversampling gets
  // a label for each state.
  delegate.GetParam(kOversampling)->InitInt("Oversampling", 0, 0, 1, "", iplug::kFlagsNone, "");
  delegate.GetParam(kOversampling)->SetDisplayText(0, "Oversampling Off");
  delegate.GetParam(kOversampling)->SetDisplayText(1, "Oversampling On");
}

} // namespace vornix
