// The website settings by their project-file keys, as `show` prints them and `set` changes them.
#pragma once

#include "model/WebsiteSettings.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

enum class SettingKind { Text, StartUri, SiteUrl, Number, Flag, List, ReadOnly };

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

// `value` of the setting or flag `name` brought into `range`, saying so on `err` when it was outside.
// Throws a CommandError for a value below a range that refuses it (a negative budget).
std::int32_t NumberInRange(std::string_view name, std::int64_t value, const SettingRange& range, std::ostream& err);

// The value as `show` prints it: lists as their entries separated by ", ".
std::string SettingValueText(const WebsiteSettings& settings, const SettingKey& key);

}  // namespace corvane::cli
