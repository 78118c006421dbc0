#pragma once

// Linux stand-in for <windows.h>: only the module handle and the string-named resource calls.
#include "Win32Resources.h"
