// The website settings by their project-file keys, as `show` prints them and `set` changes them.
#pragma once

#include "model/WebsiteSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane::cli {

enum class SettingKind { Text, StartUri, Number, Flag, List, ReadOnly };

struct SettingKey {
    const char* key;
    SettingKind kind;
    std::u16string WebsiteSettings::*text = nullptr;
    std::int32_t WebsiteSettings::*number = nullptr;
    bool WebsiteSettings::*flag = nullptr;
    std::vector<std::u16string> WebsiteSettings::*list = nullptr;
    std::optional<SettingRange> range = std::nullopt;  // numbers: the setting dialog's range; none means 0 or more
};

// In the order `show` prints them.
const std::vector<SettingKey>& SettingKeys();
// The key named `name` (any letter case), or nullptr.
const SettingKey* FindSettingKey(const std::string& name);

// The value as `show` prints it: lists as their entries separated by ", ".
std::string SettingValueText(const WebsiteSettings& settings, const SettingKey& key);

}  // namespace corvane::cli
