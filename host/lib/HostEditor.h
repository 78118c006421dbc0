#pragma once

#include <memory>
#include <string>

#include "AAX_IEffectGUI.h"
#include "HostDescription.h"
#include "HostInstance.h"
#include "HostWindow.h"
#include "ModuleObject.h"

// An instance's editor as a host holds it: made by the effect's second create procedure, initialised with the
// instance's effect parameters, opened in and closed from the host's view container.
namespace vornix::host
{

class HostEditor
{
public:
  /** Creates the editor of instance and initialises it; nullptr with error set when a step fails (what was
   *  taken by then is given back). container must outlive the editor. */
  static std::unique_ptr<HostEditor> Create(const HostEffectDescriptor& effect, const HostInstance& instance,
                                            HostViewContainer& container, std::string& error);
  HostEditor(const HostEditor&) = delete;
  HostEditor& operator=(const HostEditor&) = delete;
  /** Closes the editor if Close was not called (an error path). */
  ~HostEditor();

  /** Opens the view in the container; false with error set when the editor refuses. */
  bool OpenView(std::string& error);
  /** Takes the container away, which closes the view. */
  void CloseView();
  bool IsViewOpen() const { return mViewOpen; }
  /** The host's periodic call on the editor's thread. */
  void TimerWakeup();

  /** Closes the view, uninitialises and releases the editor; false when it kept references to the
   *  container. The instance may be closed after this. */
  bool Close(std::string& error);

private:
  explicit HostEditor(HostViewContainer& container)
    : mContainer(container)
  {
  }
  bool Start(const HostEffectDescriptor& effect, const HostInstance& instance, std::string& error);

  HostViewContainer& mContainer;
  ModuleObject<AAX_IACFEffectGUI> mGUI;
  bool mViewOpen = false;
};

} // namespace vornix::host
