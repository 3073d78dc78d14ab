#include "core/prefs/date_format.h"

#include "core/platform/profile.h"
#include "core/prefs/settings.h"

namespace tessaline {

int DateFormatIndex(const IProfile& profile) {
    return prefs::DateFormat.Get(profile);
}

std::string FormatCardDate(std::uint32_t stamp, const IProfile& profile) {
    return FormatCardDate(stamp, DateFormatIndex(profile));
}

}  // namespace tessaline
