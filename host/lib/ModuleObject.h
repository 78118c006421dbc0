#pragma once

#include <exception>
#include <string>

#include "AAX.h"
#include "ACFUnknown.h"
#include "HostDescription.h"
#include "HostResult.h"

// An object that one of an effect's create procedures makes, held as a host holds it: the reference the
// create procedure gave, the interface asked for with QueryInterface, and its initialisation.
namespace vornix::host
{

/** What tells the kinds of module objects apart: their create procedure, interface and messages. */
struct ModuleObjectKind
{
  AAX_CProcPtrID mProcId;
  acfIID mIid;
  /** Calls the create procedure and gives the new object's IACFUnknown, or nullptr when it made none. */
  IACFUnknown* (*mCreate)(void* procedure);
  const char* mNoProcedure;  // no procedure registered under mProcId
  const char* mCreating;     // "creating ...", for a create procedure that throws
  const char* mMadeNothing;  // the create procedure gave null
  const char* mNoInterface;  // the object does not answer mIid
  const char* mInitialising; // "initialising ...", for a failed Initialize
};

/** A ModuleObjectKind's mCreate for a create procedure that makes a Made, whose IACFUnknown is that of its
 *  interface Acf. */
template <class Made, class Acf>
IACFUnknown* CallCreateProcedure(void* procedure)
{
  Made* const made = reinterpret_cast<Made* (*)()>(procedure)();
  if (!made)
    return nullptr;
  Acf* const acf = made;
  return acf;
}

/** Interface is the one mIid names; it has Initialize(IACFUnknown*) and Uninitialize(). */
template <class Interface>
class ModuleObject
{
public:
  ModuleObject() = default;
  ModuleObject(const ModuleObject&) = delete;
  ModuleObject& operator=(const ModuleObject&) = delete;
  ~ModuleObject() { Release(); }

  /** Calls the effect's create procedure of kind, asks the object for kind's interface and initialises it
   *  with context; false with error set when a step fails. What was taken by then stays held until Release,
   *  which also uninitialises an object whose initialisation failed. */
  bool Create(const HostEffectDescriptor& effect, const ModuleObjectKind& kind, IACFUnknown* context,
              std::string& error)
  {
    void* const procedure = effect.Procedure(kind.mProcId);
    if (!procedure)
    {
      error = kind.mNoProcedure;
      return false;
    }
    try
    {
      mCreated = kind.mCreate(procedure);
    }
    catch (const std::exception& exception)
    {
      error = std::string(kind.mCreating) + " failed: " + exception.what();
      return false;
    }
    catch (...)
    {
      error = std::string(kind.mCreating) + " failed with an exception";
      return false;
    }
    if (!mCreated)
    {
      error = kind.mMadeNothing;
      return false;
    }
    void* found = nullptr;
    if (mCreated->QueryInterface(kind.mIid, &found) != ACF_OK || !found)
    {
      error = kind.mNoInterface;
      return false;
    }
    mInterface = static_cast<Interface*>(found);
    const AAX_Result result = mInterface->Initialize(context);
    mInitialized = true; // Uninitialize is due even after a failed initialisation
    if (result != AAX_SUCCESS)
    {
      error = std::string(kind.mInitialising) + " failed: " + DescribeResult(result);
      return false;
    }
    return true;
  }

  /** Uninitialises the object and gives back the interface's reference, then the create procedure's. */
  void Release()
  {
    if (mInterface)
    {
      if (mInitialized)
        mInterface->Uninitialize();
      mInitialized = false;
      mInterface->Release();
      mInterface = nullptr;
    }
    if (mCreated)
    {
      mCreated->Release();
      mCreated = nullptr;
    }
  }

  /** The interface; null before a successful QueryInterface and after Release. */
  Interface* operator->() const { return mInterface; }
  Interface* Get() const { return mInterface; }
  explicit operator bool() const { return mInterface != nullptr; }
  /** The object as the create procedure gave it. */
  IACFUnknown* Created() const { return mCreated; }

private:
  IACFUnknown* mCreated = nullptr;
  Interface* mInterface = nullptr;
  bool mInitialized = false;
};

} // namespace vornix::host
