#pragma once

#include <cstdint>

#include "Win32Resources.h"

// The reasons a module's entry routine is called with.
constexpr uint32_t DLL_PROCESS_DETACH = 0;
constexpr uint32_t DLL_PROCESS_ATTACH = 1;
constexpr uint32_t DLL_THREAD_ATTACH = 2;
constexpr uint32_t DLL_THREAD_DETACH = 3;

/** The module's entry routine, which the module provides; its load and unload code calls it. */
int32_t ModuleEntry(HINSTANCE module, uint32_t reason, void* reserved);
