// Feeds arbitrary bytes to the profile file reader. Checks that nothing crashes, that a written key
// reads back as written without changing any other key, and that the written text reads back to itself.
#include "store/ProfileFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Probe {
    std::u16string_view section;
    std::u16string_view key;
};

constexpr std::array<Probe, 6> kProbes = {{
    {u"WEBSITE", u"NAME"},
    {u"WEBSITE", u"THREADS"},
    {u"CONFIG", u"LANG"},
    {u"S", u"K"},
    {u"s", u"k2"},
    {u"", u""},
}};

void CheckProfile(std::string_view bytes)
{
    ProfileFile profile = ProfileFile::FromBytes(bytes);
    std::array<std::u16string, kProbes.size()> before;
    for (std::size_t i = 0; i < kProbes.size(); ++i) {
        before[i] = profile.GetText(kProbes[i].section, kProbes[i].key, u"<none>");
        Require(before[i].size() <= kProfileValueReadLimit || before[i] == u"<none>");
        profile.GetInt(kProbes[i].section, kProbes[i].key, 7);
    }

    const std::u16string text = profile.ToText();
    Require(ProfileFile::FromText(text).ToText() == text);

    // Write one probe and check every other one is unchanged.
    const std::size_t written = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back()) % (kProbes.size() - 1);
    profile.SetText(kProbes[written].section, kProbes[written].key, u"new value");
    Require(profile.GetText(kProbes[written].section, kProbes[written].key) == u"new value");
    for (std::size_t i = 0; i + 1 < kProbes.size(); ++i) {
        const bool sameKey = kProbes[i].section == kProbes[written].section && kProbes[i].key == kProbes[written].key;
        if (!sameKey)
            Require(profile.GetText(kProbes[i].section, kProbes[i].key, u"<none>") == before[i]);
    }
}

}  // namespace
}  // namespace corvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvane::CheckProfile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
