#pragma once

#include "ParamIds.h"

// The editor's parameter controls as plain constants: the editor's layout attaches them, and the artwork
// generator paints each one's well and caption on the background where the layout puts the control. Nothing
// here needs the framework.
namespace vornix
{

enum class EEditorControl
{
  kKnob,
  kSwitch
};

struct EditorControlRow
{
  EEditorControl mKind;
  float mX; // top-left corner, in points
  float mY;
  const char* mPicture; // the film strip's file name
  int mFrames;
  int mParamIdx;
  bool mBubble;         // the value bubble shows while the control is moved
  const char* mCaption; // painted on the background under the control; nullptr for none
};

// In the order the layout attaches them; the knob row reads Input, Shape, Vyre, Mix, Output from the left.
// The oversampling switch carries its word in its own picture.
constexpr EditorControlRow kEditorLayout[] = {
    {EEditorControl::kKnob, 42, 35, "KNOB.png", 61, kInput, true, "Input"},
    {EEditorControl::kKnob, 652, 35, "KNOB.png", 61, kOutput, true, "Output"},
    {EEditorControl::kKnob, 348, 35, "KNOB.png", 61, kDrive, true, "Vyre"},
    {EEditorControl::kKnob, 194, 35, "KNOB.png", 61, kShape, true, "Shape"},
    {EEditorControl::kKnob, 500, 35, "KNOB.png", 61, kMix, true, "Mix"},
    {EEditorControl::kSwitch, 4, 175, "OVER.png", 2, kOversampling, true, nullptr},
    {EEditorControl::kSwitch, 377, 148, "BY.png", 2, kBypass, false, "Bypass"},
};

} // namespace vornix
