// SPDX-License-Identifier: MIT
// The size of the std::exception that carries its own what() text
// (standard_exceptions.cpp), for its records in standard_exceptions.S too: the
// 24 bytes of std::exception, then the text with its NUL.
#ifndef KELO_MSVC_EH_TEXT_EXCEPTION_SIZE_H
#define KELO_MSVC_EH_TEXT_EXCEPTION_SIZE_H

#define KELO_MSVC_EH_TEXT_CAPACITY 1024
#define KELO_MSVC_EH_TEXT_EXCEPTION_SIZE (24 + KELO_MSVC_EH_TEXT_CAPACITY)

#endif  // KELO_MSVC_EH_TEXT_EXCEPTION_SIZE_H
