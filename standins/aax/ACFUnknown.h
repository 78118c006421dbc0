#pragma once

#include <atomic>
#include <cstdint>

// The component object model of the module/host interfaces: every interface derives from IACFUnknown and is
// reached through QueryInterface with a versioned interface id.

using ACFRESULT = int32_t;
using acfIID = uint32_t;
using acfCLSID = uint32_t;
using acfUInt32 = uint32_t;

constexpr ACFRESULT ACF_OK = 0;
constexpr ACFRESULT ACF_FALSE = 1;
constexpr ACFRESULT ACF_E_NOINTERFACE = -2147467262; // 0x80004002
constexpr ACFRESULT ACF_E_NOTIMPL = -2147467263;     // 0x80004001
constexpr ACFRESULT ACF_E_INVALIDARG = -2147024809;  // 0x80070057
constexpr ACFRESULT ACF_E_UNEXPECTED = -2147418113;  // 0x8000FFFF

/** Interface ids: one per interface and version. */
enum : acfIID
{
  IID_IACFUnknown = 0x41434655,              // 'ACFU'
  IID_IAAXHostServicesV1 = 0x48535631,       // 'HSV1'
  IID_IAAXCollectionV1 = 0x434f4c31,         // 'COL1'
  IID_IAAXControllerV1 = 0x43544c31,         // 'CTL1'
  IID_IAAXControllerV2 = 0x43544c32,         // 'CTL2'
  IID_IAAXAutomationDelegateV1 = 0x41555431, // 'AUT1'
  IID_IAAXEffectParametersV1 = 0x45505631,   // 'EPV1'
  IID_IAAXEffectParametersV2 = 0x45505632,   // 'EPV2'
  IID_IAAXEffectParametersV3 = 0x45505633,   // 'EPV3'
  IID_IAAXEffectParametersV4 = 0x45505634,   // 'EPV4'
  IID_IAAXEffectGUIV1 = 0x47554931,          // 'GUI1'
  IID_IAAXViewContainerV1 = 0x56435631,      // 'VCV1'
};

/** The root interface: reference counting and interface discovery. */
class IACFUnknown
{
public:
  virtual ACFRESULT QueryInterface(const acfIID& iid, void** ppOut) = 0;
  virtual acfUInt32 AddRef() = 0;
  virtual acfUInt32 Release() = 0;

protected:
  virtual ~IACFUnknown() = default;
};

/** The reference-counting base of module objects. The count starts at 1 for the creator's reference; the last
 *  release deletes the object through its virtual destructor. */
class CACFUnknown
{
public:
  CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;
  virtual ~CACFUnknown();

  acfUInt32 InternalAddRef();
  acfUInt32 InternalRelease();

  /** Objects of this module that are alive: the module can unload when this is 0. */
  static int32_t GetActiveObjectCount();

private:
  std::atomic<acfUInt32> mRefCount{1};
};

/** Implements IACFUnknown's counting in a class that also derives from CACFUnknown. */
#define ACF_DECLARE_STANDARD_UNKNOWN()                                                                       \
  acfUInt32 AddRef() override                                                                                \
  {                                                                                                          \
    return InternalAddRef();                                                                                 \
  }                                                                                                          \
  acfUInt32 Release() override                                                                               \
  {                                                                                                          \
    return InternalRelease();                                                                                \
  }
