/*
 * Holds two counted references, one to the effect parameters and one to the view container, and
 * releases each when it is replaced, cleared or destroyed. SetViewContainer closes any open view
 * before it opens a new one, and Uninitialize closes the view before it lets go of the parameters.
 */
#include "AAX_IEffectGUI.h"

#include "AAX_IHost.h"

AAX_CEffectGUI::AAX_CEffectGUI() = default;

AAX_CEffectGUI::~AAX_CEffectGUI()
{
  // A derived class's DeleteViewContainer cannot run from here; the references are given back all the same.
  if (mViewContainer)
    mViewContainer->Release();
  if (mEffectParameters)
    mEffectParameters->Release();
}

ACFRESULT AAX_CEffectGUI::QueryInterface(const acfIID& iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_INVALIDARG;
  *ppOut = nullptr;
  if (iid == IID_IACFUnknown)
    *ppOut = static_cast<IACFUnknown*>(static_cast<AAX_IACFEffectGUI*>(this));
  else if (iid == IID_IAAXEffectGUIV1)
    *ppOut = static_cast<AAX_IACFEffectGUI*>(this);
  else
    return ACF_E_NOINTERFACE;
  // The caller gets a counted reference, so each successful query adds one.
  AddRef();
  return ACF_OK;
}

AAX_Result AAX_CEffectGUI::Initialize(IACFUnknown* effectParameters)
{
  if (!effectParameters)
    return AAX_ERROR_NULL_ARGUMENT;
  // The new reference is taken before the old one is released, so the count stays above zero when
  // the same object is passed again.
  effectParameters->AddRef();
  if (mEffectParameters)
    mEffectParameters->Release();
  mEffectParameters = effectParameters;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  // Passing nullptr closes the view and gives the container back.
  SetViewContainer(nullptr);
  if (mEffectParameters)
  {
    mEffectParameters->Release();
    mEffectParameters = nullptr;
  }
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(IACFUnknown* viewContainer)
{
  // Opening in a new container first closes the view in the old one; closing what is not open does nothing.
  if (mViewContainer)
  {
    DeleteViewContainer();
    mViewContainer->Release();
    mViewContainer = nullptr;
  }
  if (!viewContainer)
    return AAX_SUCCESS;
  void* found = nullptr;
  // If the query fails, no container is held, because the old one was already released above.
  if (viewContainer->QueryInterface(IID_IAAXViewContainerV1, &found) != ACF_OK || !found)
    return AAX_ERROR_NULL_OBJECT;
  mViewContainer = static_cast<AAX_IACFViewContainer*>(found);
  // The container is made before its contents.
  CreateViewContainer();
  CreateViewContents();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(float* width, float* height) const
{
  if (!width || !height)
    return AAX_ERROR_NULL_ARGUMENT;
  *width = 0.0f;
  *height = 0.0f;
  // The base reports a size of 0 by 0.
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::ParameterUpdated(AAX_CParamID)
{
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::TimerWakeup()
{
  return AAX_SUCCESS;
}
