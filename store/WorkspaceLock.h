// Advisory locks that serialise work on one workspace between processes: flock(2) on two hidden files
// in the workspace folder, released when the lock object goes or the process ends (also when killed).
// - The edit lock is held briefly by whatever reads and rewrites project files or creates a website
//   (add, set, delete, a crawl's set-up and its completion); the others wait for it.
// - The crawl lock is held by a crawl from its set-up to its end; a second crawl in the same workspace
//   does not wait but is told which process crawls.
// One lock object belongs to one thread; two objects for the same file conflict also within a process.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

inline constexpr const char* kEditLockFileName = ".corvane-edit.lock";
inline constexpr const char* kCrawlLockFileName = ".corvane-crawl.lock";

class WorkspaceLock {
public:
    // NotAFile: the lock file's name holds a symlink or anything else that is not a regular file; it is
    // neither followed nor changed.
    enum class Outcome { Locked, Busy, Failed, NotAFile };

    // Waits until the edit lock of `workspaceFolder` is free and takes it.
    static Outcome LockForEdit(const std::filesystem::path& workspaceFolder, WorkspaceLock& lock);
    // Takes the crawl lock if it is free and writes this process's id into the lock file. Busy: another
    // crawl holds it; `holder` then receives the id written by that process (empty when unknown).
    static Outcome LockForCrawl(const std::filesystem::path& workspaceFolder, WorkspaceLock& lock, std::string& holder);

    WorkspaceLock() = default;
    ~WorkspaceLock();
    WorkspaceLock(WorkspaceLock&& other) noexcept;
    WorkspaceLock& operator=(WorkspaceLock&& other) noexcept;
    WorkspaceLock(const WorkspaceLock&) = delete;
    WorkspaceLock& operator=(const WorkspaceLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace corvane
