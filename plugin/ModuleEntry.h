#pragma once

#include <atomic>

#include "DllEntry.h"

/** This module's handle: null until the entry routine first runs. The editor finds its resources with it. */
namespace vornix
{

extern std::atomic<HINSTANCE> gModuleHandle;

} // namespace vornix
