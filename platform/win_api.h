#pragma once
// The Windows API as every Windows file of the platform layer takes it:
// without the rarely used parts, and without the min/max macros that
// break the standard library's.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX  // MinGW's headers define it already
#define NOMINMAX
#endif
#include <windows.h>

#endif
