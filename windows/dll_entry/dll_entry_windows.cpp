// SPDX-License-Identifier: MIT
// The library's DLL entry routine: nothing to set up or tear down, so every
// notification succeeds. The runtime's own start-up and shut-down run around it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
