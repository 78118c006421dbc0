/*
 * Ties the host's editor calls to the framework instance. Initialize finds the IPlugAAX behind the
 * effect parameters. The view-container hooks open and close its window, and the host's timer call
 * drives the UI's timers. GetViewSize reports the open UI's window size, or the editor's
 * configured size before a UI exists.
 */
#include "AAX_CEffectGUI_IPLUG.h"

#include "AAX_IHost.h"
#include "IGraphics.h"
#include "IPlugAAX.h"

namespace iplug
{

AAX_CEffectGUI* AAX_CEffectGUI_IPLUG::Create()
{
  return new AAX_CEffectGUI_IPLUG();
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  // A view container still set at destruction means the window is open, so it is closed here.
  if (mPlug && GetViewContainer())
    mPlug->CloseWindow();
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(IACFUnknown* effectParameters)
{
  const AAX_Result result = AAX_CEffectGUI::Initialize(effectParameters);
  if (result != AAX_SUCCESS)
    return result;
  void* interface = nullptr;
  // The query adds a reference to the V4 interface; it is released just below, once the cast is
  // done.
  if (effectParameters->QueryInterface(IID_IAAXEffectParametersV4, &interface) != ACF_OK || !interface)
    return AAX_ERROR_NULL_OBJECT;
  auto* parameters = static_cast<AAX_IACFEffectParameters_V4*>(interface);
  // The editor object and the instance live in the same module, so the instance's own type is known here.
  mPlug = dynamic_cast<IPlugAAX*>(parameters);
  // After this release, mPlug holds no reference of its own to the instance.
  parameters->Release();
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

void AAX_CEffectGUI_IPLUG::CreateViewContainer()
{
  if (mPlug && GetViewContainer())
    mPlug->OpenWindow(GetViewContainer()->GetPtr());
}

void AAX_CEffectGUI_IPLUG::DeleteViewContainer()
{
  if (mPlug)
    mPlug->CloseWindow();
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  if (mPlug && mPlug->GetUI())
    mPlug->GetUI()->OnTimer();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* width, float* height) const
{
  if (!width || !height)
    return AAX_ERROR_NULL_ARGUMENT;
  if (!mPlug)
    return AAX_ERROR_NOT_INITIALIZED;
  // With no UI yet, the editor's configured width and height stand in, so the host can size the
  // container before opening it.
  if (const igraphics::IGraphics* ui = mPlug->GetUI())
  {
    *width = static_cast<float>(ui->WindowWidth());
    *height = static_cast<float>(ui->WindowHeight());
  }
  else
  {
    *width = static_cast<float>(mPlug->GetEditorWidth());
    *height = static_cast<float>(mPlug->GetEditorHeight());
  }
  return AAX_SUCCESS;
}

} // namespace iplug
