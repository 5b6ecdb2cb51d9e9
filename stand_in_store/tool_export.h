// SPDX-License-Identifier: MIT
// How the stand-in store exports the functions it offers a tool (table_handover.h),
// beside the virtual table that its module-definition file or the ABI glue exports.
#ifndef KELO_STAND_IN_STORE_TOOL_EXPORT_H
#define KELO_STAND_IN_STORE_TOOL_EXPORT_H

#if defined(_WIN32)
#define KELO_TOOL_EXPORT __declspec(dllexport)
#else
#define KELO_TOOL_EXPORT __attribute__((visibility("default")))
#endif

#endif  // KELO_STAND_IN_STORE_TOOL_EXPORT_H
