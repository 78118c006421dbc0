/*
 * Creates an instance's editor through the module's registered editor procedure and drives its
 * view in the host's container. Create builds the object around the container, then Start hands
 * the effect, the editor kind table and the instance's effect parameters to the ModuleObject. If
 * Start fails, the unique_ptr is dropped and the destructor runs Close. OpenView and CloseView set
 * and clear the container on the editor. Close clears it, releases the editor and then requires
 * the container's reference count to be back at zero.
 */
#include "HostEditor.h"

#include "AAX_Registration.h"
#include "HostResult.h"

namespace vornix::host
{

namespace
{

// Kind table for ModuleObject::Create: the procedure id to look up, the interface the editor must
// answer, the call that runs the create procedure, and the texts that name each failing step in
// error messages.
const ModuleObjectKind kEffectGUIKind = {
    kAAX_ProcPtrID_Create_EffectGUI,
    IID_IAAXEffectGUIV1,
    &CallCreateProcedure<AAX_CEffectGUI, AAX_IACFEffectGUI>,
    "the module registered no procedure to create an editor",
    "creating the editor",
    "the module's editor create procedure made no editor",
    "the editor does not offer the editor interface version 1",
    "initialising the editor",
};

} // namespace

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
  return mGUI.Create(effect, kEffectGUIKind, instance.EffectParameters(), error);
}

HostEditor::~HostEditor()
{
  std::string ignored;
  Close(ignored);
}

bool HostEditor::OpenView(std::string& error)
{
  const AAX_Result result = mGUI->SetViewContainer(&mContainer);
  // The flag follows the editor's answer, so a refused container leaves IsViewOpen false.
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
  // Skipped when no editor was made, as after a failed Start reaching the destructor.
  if (mGUI)
  {
    mGUI->SetViewContainer(nullptr);
    mViewOpen = false;
  }
  mGUI.Release();
  // Counted only after the release: if the editor still holds one reference, Close fails with
  // "kept 1 reference(s)".
  if (mContainer.References() != 0)
  {
    error = "the editor kept " + std::to_string(mContainer.References()) +
            " reference(s) to the host's view container after its release";
    return false;
  }
  return true;
}

} // namespace vornix::host
