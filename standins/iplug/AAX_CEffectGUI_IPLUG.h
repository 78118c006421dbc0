#pragma once

#include "AAX_IEffectGUI.h"

namespace iplug
{

class IPlugAAX;

/** The framework's AAX editor object: opens the plug-in's editor in the host's view container, runs its
 * timers on the host's periodic call, and closes it again. */
class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  /** Create procedure 1. */
  static AAX_CEffectGUI* Create();
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_Result Initialize(IACFUnknown* effectParameters) override;
  AAX_Result GetViewSize(float* width, float* height) const override;
  AAX_Result TimerWakeup() override;

  IPlugAAX* GetPlug() const { return mPlug; }

protected:
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug
