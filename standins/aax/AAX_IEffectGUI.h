#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// The editor interfaces: the host opens an instance's editor in a view container of its own.

class AAX_IACFEffectGUI : public IACFUnknown
{
public:
  /** effectParameters is the instance's effect-parameters interface. */
  virtual AAX_Result Initialize(IACFUnknown* effectParameters) = 0;
  virtual AAX_Result Uninitialize() = 0;
  /** Opens the editor in the container (IID_IAAXViewContainerV1), or closes it for nullptr. */
  virtual AAX_Result SetViewContainer(IACFUnknown* viewContainer) = 0;
  virtual AAX_Result GetViewSize(float* width, float* height) const = 0;
  virtual AAX_Result ParameterUpdated(AAX_CParamID id) = 0;
  /** The host's periodic call on the editor's thread. */
  virtual AAX_Result TimerWakeup() = 0;
};

class AAX_IEffectGUI : public AAX_IACFEffectGUI, public CACFUnknown
{
public:
  ACF_DECLARE_STANDARD_UNKNOWN()
};

/** The editor base of an instance. */
class AAX_CEffectGUI : public AAX_IEffectGUI
{
public:
  AAX_CEffectGUI();
  ~AAX_CEffectGUI() override;

  ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) override;
  AAX_Result Initialize(IACFUnknown* effectParameters) override;
  AAX_Result Uninitialize() override;
  AAX_Result SetViewContainer(IACFUnknown* viewContainer) override;
  AAX_Result GetViewSize(float* width, float* height) const override;
  AAX_Result ParameterUpdated(AAX_CParamID id) override;
  AAX_Result TimerWakeup() override;

protected:
  /** Opening and closing of the editor's view in the host's container. */
  virtual void CreateViewContents() {}
  virtual void CreateViewContainer() {}
  virtual void DeleteViewContainer() {}

  IACFUnknown* GetEffectParameters() const { return mEffectParameters; }
  class AAX_IACFViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  IACFUnknown* mEffectParameters = nullptr;
  class AAX_IACFViewContainer* mViewContainer = nullptr;
};
