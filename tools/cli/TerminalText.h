#pragma once

#include <string>

// Text from a user's input made safe to show on a terminal.
namespace vornix::cli
{

/** text with every byte that is not printable UTF-8 written as \xNN: control bytes (C0, DEL and the C1
 *  controls U+0080 to U+009F) and bytes that do not form a well-formed UTF-8 character. Printable ASCII and
 *  well-formed characters from U+00A0 up pass unchanged, so clean text comes back as it went in. */
std::string EscapeUnprintable(const std::string& text);

} // namespace vornix::cli
