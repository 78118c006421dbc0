#include "ACFUnknown.h"

namespace
{

// Every CACFUnknown of this module that is alive; the module may unload only when none is.
std::atomic<int32_t> gActiveObjectCount{0};

} // namespace

CACFUnknown::CACFUnknown()
{
  gActiveObjectCount.fetch_add(1, std::memory_order_relaxed);
}

CACFUnknown::~CACFUnknown()
{
  gActiveObjectCount.fetch_sub(1, std::memory_order_relaxed);
}

acfUInt32 CACFUnknown::InternalAddRef()
{
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

acfUInt32 CACFUnknown::InternalRelease()
{
  // Acquire-release so that every write made through other references happens before the deletion.
  const acfUInt32 remaining = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0)
    delete this;
  return remaining;
}

int32_t CACFUnknown::GetActiveObjectCount()
{
  return gActiveObjectCount.load(std::memory_order_relaxed);
}
