#pragma once

#include "AAX_IEffectGUI.h"

namespace iplug
{

class IPlugAAX;

/** The framework's AAX editor object: opens and closes the plug-in's editor in the host's view container. */
class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  /** Create procedure 1. */
  static AAX_CEffectGUI* Create();

  AAX_Result Initialize(IACFUnknown* effectParameters) override;
  AAX_Result GetViewSize(float* width, float* height) const override;

  IPlugAAX* GetPlug() const { return mPlug; }

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug
