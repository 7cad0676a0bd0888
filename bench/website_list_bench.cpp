// Building the website list of a workspace with 1,000 project files: the enumeration alone, and the
// enumeration followed by loading every project file for its name, as the website list page does.
#include "store/PathText.h"
#include "store/ProjectFile.h"
#include "store/Workspace.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace corvane;

class Workspace1000 {
public:
    explicit Workspace1000(int websites)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        for (int i = 0; i < websites; ++i) {
            WebsiteSettings settings;
            // Adding 1000000 gives every name the same seven digits (0 becomes 1000000.kvel, 999
            // becomes 1000999.kvel), so text order and number order agree.
            settings.projectFilePath = TextFromPath(path_ / (std::to_string(1000000 + i) + ".kvel"));
            settings.NAME = u"Website " + ToText(i);
            settings.URI = u"https://site" + ToText(i) + u".test/";
            settings.EXCLUDES = {u"/private/", u"?sort="};
            Save(settings);
        }
    }
    ~Workspace1000()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_EnumerateWebsites(benchmark::State& state)
{
    const Workspace1000 workspace(static_cast<int>(state.range(0)));
    // The list lives outside the timed loop, so every iteration hands EnumerateWebsites the
    // previous iteration's result. The check then needs exactly range(0) entries afterwards.
    WebsiteList list;
    for (auto _ : state) {
        EnumerateWebsites(workspace.Path(), list);
        if (list.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("wrong count");
    }
}
// Five repetitions, and only the aggregates over them are reported, not each run.
BENCHMARK(BM_EnumerateWebsites)->Arg(1'000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EnumerateAndLoadNames(benchmark::State& state)
{
    const Workspace1000 workspace(static_cast<int>(state.range(0)));
    WebsiteList list;
    WebsiteSettings settings;
    for (auto _ : state) {
        EnumerateWebsites(workspace.Path(), list);
        LoadWebsiteNames(list, settings);
        // Only the first entry's name is checked, as a sign that the names were loaded at all.
        if (list.size() != static_cast<std::size_t>(state.range(0)) || list.names.front().empty())
            state.SkipWithError("names not loaded");
    }
}
BENCHMARK(BM_EnumerateAndLoadNames)
    ->Arg(1'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
