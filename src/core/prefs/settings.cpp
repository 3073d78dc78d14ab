#include "core/prefs/settings.h"

#include "core/platform/profile.h"

namespace tessaline::prefs {

int IntSetting::Get(const IProfile& profile) const {
    const int value = profile.GetInt(section, name, fallback);
    return value < min || value > max ? fallback : value;
}

void IntSetting::Set(IProfile& profile, int value) const {
    profile.WriteInt(section, name, value);
}

std::string TextSetting::Get(const IProfile& profile) const {
    return profile.GetText(section, name, fallback);
}

void TextSetting::Set(IProfile& profile, const std::string& value) const {
    profile.WriteText(section, name, value);
}

}  // namespace tessaline::prefs
