// SPDX-License-Identifier: MIT
#include "shared/device_path.h"

#include <algorithm>

#include "text/ascii.h"

namespace kelo::query {
namespace {

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsHex(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), IsHexDigit);
}

// "{65e8773d-8f56-11d0-a3b9-00a0c9223196}": a braced GUID of hexadecimal digits and dashes.
bool IsBracedGuid(std::string_view text) {
    // At least one character must stand between the braces, so "{}" is refused. Only the kind of
    // characters is checked, not the number of digits or where the dashes fall.
    if (text.size() < 3 || text.front() != '{' || text.back() != '}') return false;
    const std::string_view inside = text.substr(1, text.size() - 2);
    return std::all_of(inside.begin(), inside.end(),
                       [](char c) { return c == '-' || IsHexDigit(c); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The length is compared first, so a text shorter than the prefix is refused before the cut.
    return text.size() >= prefix.size() &&
           kelo::LowerAscii(text.substr(0, prefix.size())) == kelo::LowerAscii(prefix);
}

}  // namespace

std::optional<std::string> InstanceIdFromDevicePath(std::string_view path) {
    constexpr std::string_view kMonikerPrefix = "@device_pnp_";
    constexpr std::string_view kPathPrefix = "\\\\?\\";
    // The moniker prefix is optional and matched in any case; what follows it must still begin
    // with the path prefix.
    if (StartsWithIgnoringCase(path, kMonikerPrefix)) path.remove_prefix(kMonikerPrefix.size());
    if (!path.starts_with(kPathPrefix)) return std::nullopt;
    path.remove_prefix(kPathPrefix.size());

    // The interface class closes the path; a reference string ("\global") may follow it.
    const std::size_t classStart = path.rfind("#{");
    if (classStart == std::string_view::npos) return std::nullopt;
    // Skips the '#' but keeps the '{' that IsBracedGuid looks for.
    std::string_view interfaceClass = path.substr(classStart + 1);
    // Cuts off a reference string: "{guid}\global" becomes "{guid}". Without a '\' find gives
    // npos, and substr keeps the whole.
    interfaceClass = interfaceClass.substr(0, interfaceClass.find('\\'));
    if (!IsBracedGuid(interfaceClass)) return std::nullopt;
    const std::string_view instance = path.substr(0, classStart);

    // Enumerator, device and instance: three non-empty parts, none holding a '\'.
    if (instance.find('\\') != std::string_view::npos) return std::nullopt;
    // Two '#' separate three parts, as in "usb#vid_f1a0&pid_0101#6&1a2b3c". This also refuses an
    // empty instance, which front() and back() below must not be given.
    if (std::count(instance.begin(), instance.end(), '#') < 2) return std::nullopt;
    if (instance.front() == '#' || instance.back() == '#' ||
        instance.find("##") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string id = kelo::UpperAscii(instance);
    // Safe to do last: the '\' check above means that each '\' in the result was a separator.
    std::replace(id.begin(), id.end(), '#', '\\');
    return id;
}

std::optional<std::string> InstanceIdFromUsbIds(std::string_view ids) {
    // Splits at the first colon; a second one falls into the product, so "f1a0:0101:2" fails the
    // four-digit test.
    const std::size_t colon = ids.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view vendor = ids.substr(0, colon);
    const std::string_view product = ids.substr(colon + 1);
    if (!IsHex(vendor, 4) || !IsHex(product, 4)) return std::nullopt;
    return "USB\\VID_" + kelo::UpperAscii(vendor) + "&PID_" + kelo::UpperAscii(product);
}

}  // namespace kelo::query
