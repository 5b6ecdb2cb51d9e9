// SPDX-License-Identifier: MIT
// Windows' wide text (UTF-16, each wchar_t one code unit) and the UTF-8 that the rest of
// the code speaks. A path, an argument or an environment value crosses between the two
// here and nowhere else.
//
// A Windows name may hold a lone surrogate, which UTF-8 cannot say. Such a unit is
// written as WTF-8 writes it, in the three bytes its value would take (ED A0 80 for
// U+D800): the name comes back unchanged when it is opened, and what shows text sees
// bytes that are not UTF-8, which kelo-query writes as \xHH.
#ifndef KELO_PLATFORM_WIDE_TEXT_H
#define KELO_PLATFORM_WIDE_TEXT_H

#include <string>
#include <string_view>

namespace kelo::platform {

// UTF-16 as UTF-8, with lone surrogates as WTF-8. A unit above U+FFFF (none in UTF-16)
// becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// UTF-8, or WTF-8, as UTF-16. Each byte that starts no valid sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace kelo::platform

#endif  // KELO_PLATFORM_WIDE_TEXT_H
