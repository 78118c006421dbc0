/*
 * Owns one editor made through the effect's GUI create procedure: Create runs Start, and any
 * failure leaves the destructor's Close to give back what was taken. Start holds two references,
 * the created object and the version 1 interface from QueryInterface, and Close releases them in
 * turn. Close first detaches the view and uninitialises the editor, then checks that the editor
 * let go of the host's container.
 */
#include "HostEditor.h"

#include <exception>

#include "AAX_Registration.h"
#include "HostSession.h"

namespace vornix::host
{

std::unique_ptr<HostEditor> HostEditor::Create(const HostEffectDescriptor& effect,
                                               const HostInstance& instance, HostViewContainer& container,
                                               std::string& error)
{
  std::unique_ptr<HostEditor> editor(new HostEditor(container));
  if (!editor->Start(effect, instance, error))
    return nullptr; // the destructor gives back what was taken
  return editor;
}

bool HostEditor::Start(const HostEffectDescriptor& effect, const HostInstance& instance, std::string& error)
{
  const auto create =
      reinterpret_cast<AAX_CreateEffectGUIProc>(effect.Procedure(kAAX_ProcPtrID_Create_EffectGUI));
  if (!create)
  {
    error = "the module registered no procedure to create an editor";
    return false;
  }
  AAX_CEffectGUI* created = nullptr;
  // Exceptions are caught here so that none escapes from the module's procedure into the host.
  try
  {
    created = create();
  }
  catch (const std::exception& exception)
  {
    error = std::string("creating the editor failed: ") + exception.what();
    return false;
  }
  catch (...)
  {
    error = "creating the editor failed with an exception";
    return false;
  }
  if (!created)
  {
    error = "the module's editor create procedure made no editor";
    return false;
  }
  // Converted to the base interface first, so the static_cast to the ACF interface starts from
  // AAX_IEffectGUI.
  AAX_IEffectGUI* effectGUI = created;
  mCreated = static_cast<AAX_IACFEffectGUI*>(effectGUI);

  void* found = nullptr;
  if (mCreated->QueryInterface(IID_IAAXEffectGUIV1, &found) != ACF_OK || !found)
  {
    error = "the editor does not offer the editor interface version 1";
    return false;
  }
  mGUI = static_cast<AAX_IACFEffectGUI*>(found);

  const AAX_Result initResult = mGUI->Initialize(instance.EffectParameters());
  mInitialized = true; // Uninitialize is due even after a failed start
  if (initResult != AAX_SUCCESS)
  {
    error = "initialising the editor failed: " + DescribeResult(initResult);
    return false;
  }
  return true;
}

HostEditor::~HostEditor()
{
  std::string ignored;
  Close(ignored);
}

bool HostEditor::OpenView(std::string& error)
{
  // OpenView and the other view and timer methods dereference mGUI, so they are only for an editor
  // that Create returned.
  const AAX_Result result = mGUI->SetViewContainer(&mContainer);
  mViewOpen = result == AAX_SUCCESS;
  if (!mViewOpen)
    error = "the editor did not open in the host's view container: " + DescribeResult(result);
  return mViewOpen;
}

void HostEditor::CloseView()
{
  mGUI->SetViewContainer(nullptr);
  mViewOpen = false;
}

void HostEditor::TimerWakeup()
{
  mGUI->TimerWakeup();
}

bool HostEditor::Close(std::string& error)
{
  // Each pointer is nulled once it is released, so a second Close (from the destructor after an
  // explicit call) only repeats the container check.
  if (mGUI)
  {
    mGUI->SetViewContainer(nullptr);
    mViewOpen = false;
    if (mInitialized)
      mGUI->Uninitialize();
    mInitialized = false;
    mGUI->Release();
    mGUI = nullptr;
  }
  if (mCreated)
  {
    mCreated->Release();
    mCreated = nullptr;
  }
  // Done last, after both releases, because only then should the editor hold no reference to the
  // container.
  if (mContainer.References() != 0)
  {
    error = "the editor kept " + std::to_string(mContainer.References()) +
            " reference(s) to the host's view container after its release";
    return false;
  }
  return true;
}

} // namespace vornix::host
