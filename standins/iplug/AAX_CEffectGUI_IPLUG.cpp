#include "AAX_CEffectGUI_IPLUG.h"

#include "IPlugAAX.h"

namespace iplug
{

AAX_CEffectGUI* AAX_CEffectGUI_IPLUG::Create()
{
  return new AAX_CEffectGUI_IPLUG();
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(IACFUnknown* effectParameters)
{
  const AAX_Result result = AAX_CEffectGUI::Initialize(effectParameters);
  if (result != AAX_SUCCESS)
    return result;
  void* interface = nullptr;
  if (!effectParameters || effectParameters->QueryInterface(IID_IAAXEffectParametersV4, &interface) != ACF_OK)
    return AAX_ERROR_NULL_OBJECT;
  auto* parameters = static_cast<AAX_IACFEffectParameters_V4*>(interface);
  // The editor object and the instance live in the same module, so the instance's own type is known here.
  mPlug = dynamic_cast<IPlugAAX*>(parameters);
  parameters->Release();
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* width, float* height) const
{
  if (!width || !height)
    return AAX_ERROR_NULL_ARGUMENT;
  if (!mPlug)
    return AAX_ERROR_NOT_INITIALIZED;
  *width = static_cast<float>(mPlug->GetEditorWidth());
  *height = static_cast<float>(mPlug->GetEditorHeight());
  return AAX_SUCCESS;
}

} // namespace iplug
