#pragma once
// Filling a message text: the values go where "%1" and "%2" stand.

#include <string>
#include <string_view>

namespace tessaline {

// text with every "%1" replaced by first and every "%2" by second; what the values hold is
// not looked at again (a name with "%2" in it stays as it is).
std::string Fill(std::string_view text, std::string_view first, std::string_view second = {});

}  // namespace tessaline
