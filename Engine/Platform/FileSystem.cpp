/*
 * Wraps POSIX file access, wildcard folder listing and process starting for callers that may write
 * paths with backslashes. The file functions pass their path through NormalisePath before the
 * system sees it. FindFiles splits a pattern into folder and mask, keeps the entries WildcardMatch
 * accepts and sorts them with ListingLess; the FindFileNames forms are built on it. SpawnProcess
 * records running children in a list guarded by a mutex, and later calls of it or of ReapProcesses
 * collect those that have ended.
 */
#include "Engine/Platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Platform
{

std::string NormalisePath(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    return std::fopen(NormalisePath(path).c_str(), mode);
}

std::string FileRead::Describe() const
{
    switch (status)
    {
    case Ok:
        return std::string();
    case Missing:
        return "does not exist";
    case NotRegular:
        return "is not a regular file";
    case TooLarge:
        return "is too large to be read";
    case Unreadable:
        return std::string("cannot be read (") + std::strerror(error) + ")";
    }
    return std::string();
}

// The bytes are cleared on entry and again on failure, so a caller sees either the content read to
// its end or nothing.
FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::size_t maxBytes)
{
    bytes.clear();
    FileRead result;
    // Non-blocking, so that opening a FIFO returns at once; the type is
    // checked on what was opened, not on the name, so it cannot change in
    // between.
    const int fd = ::open(NormalisePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        result.error = errno;
        result.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        result.error = errno;
        result.status = FileRead::Unreadable;
    }
    else if (!S_ISREG(st.st_mode))
        result.status = FileRead::NotRegular;
    else if (std::uintmax_t(st.st_size) > maxBytes)
        result.status = FileRead::TooLarge;
    else
    {
        // Read straight into the bytes while the size holds; a file that
        // grows meanwhile goes on through the buffer.
        bytes.resize(std::size_t(st.st_size));
        std::size_t filled = 0;
        while (filled < bytes.size())
        {
            const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += std::size_t(n);
        }
        // If the first loop stopped early, drop the unfilled tail. The second loop reads on from
        // there: it meets the end, tries a failed read again and records its errno, or picks up
        // the content of a file whose reported size was 0, as under /proc.
        bytes.resize(filled);
        unsigned char buffer[65536];
        for (;;)
        {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                result.error = errno;
                result.status = FileRead::Unreadable;
                break;
            }
            if (n == 0)
                break;
            // The file may grow while it is read: the bound holds all the same.
            if (bytes.size() + std::size_t(n) > maxBytes)
            {
                result.status = FileRead::TooLarge;
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    if (!result)
        bytes.clear();
    return result;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(NormalisePath(path).c_str(), &st) == 0;
}

bool DeleteFile(const std::string& path)
{
    return std::remove(NormalisePath(path).c_str()) == 0;
}

namespace
{
unsigned char Upper(char c)
{
    return (unsigned char)std::toupper((unsigned char)c);
}
} // namespace

// After a mismatch the last '*' takes one more character and matching resumes behind it. "a*c"
// against "abcc": 'b' fails, so mark goes to 2; the first 'c' matches, but the pattern then ends
// with a 'c' left over, so mark goes to 3 and the last 'c' ends both.
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // Iterative match with backtracking to the last '*'.
    std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n])))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            star = p++;
            mark = n;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            n = ++mark;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so left-over stars match the empty rest. For "name.*" against "name", p
    // stops at 4 with ".*" left, which the last line accepts.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    if (p == pattern.size())
        return true;
    // "*.*" and "name.*" also match names without a dot, as on Windows.
    return pattern.compare(p, std::string::npos, ".*") == 0;
}

bool ListingLess(const std::string& a, const std::string& b)
{
    // Upper-case comparison: '_' sorts after the letters, as Windows lists.
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned char x = Upper(a[i]), y = Upper(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // names differing only in case: a stable, fixed order
}

std::vector<FindData> FindFiles(const std::string& pattern)
{
    std::string p = NormalisePath(pattern);
    std::string folder, mask;
    std::size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
    {
        folder = ".";
        mask = p;
    }
    else
    {
        // A slash at 0 is the root itself; substr would give an empty folder name.
        folder = slash == 0 ? "/" : p.substr(0, slash);
        mask = p.substr(slash + 1);
    }
    std::vector<FindData> out;
    // A pattern ending in a slash has no mask, so "Data/" gives an empty list.
    if (mask.empty())
        return out;
    // Errors go to ec instead of being thrown: a folder that cannot be opened skips the loop, and
    // a failure midway ends it with the entries found so far.
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
    {
        std::string name = it->path().filename().string();
        if (name == "." || name == ".." || !WildcardMatch(mask, name))
            continue;
        // A separate error code, so an entry whose type cannot be read is listed as a non-folder
        // and the walk goes on.
        std::error_code tec;
        out.push_back({name, it->is_directory(tec)});
    }
    std::sort(out.begin(), out.end(), [](const FindData& a, const FindData& b) { return ListingLess(a.name, b.name); });
    return out;
}

std::vector<std::string> FindFileNames(const std::string& pattern)
{
    std::vector<std::string> names;
    for (auto& f : FindFiles(pattern))
        names.push_back(std::move(f.name));
    return names;
}

std::vector<std::string> FindFileNames(const std::string& folder, const std::string& mask)
{
    if (folder.empty())
        return FindFileNames(mask);
    const char last = folder.back();
    return FindFileNames(last == '/' || last == '\\' ? folder + mask : folder + "/" + mask);
}

namespace
{
std::mutex g_childMutex;
std::vector<pid_t> g_children;

// The caller must hold g_childMutex. Waiting on the stored pids, not on -1, leaves the exit status
// of children started elsewhere in the program alone. A result of 0 means still running and keeps
// the entry; ECHILD means there is nothing left to collect.
void ReapLocked()
{
    for (auto it = g_children.begin(); it != g_children.end();)
    {
        int status = 0;
        pid_t r = ::waitpid(*it, &status, WNOHANG);
        if (r == *it || (r == -1 && errno == ECHILD))
            it = g_children.erase(it);
        else
            ++it;
    }
}
} // namespace

void ReapProcesses()
{
    std::lock_guard<std::mutex> lock(g_childMutex);
    ReapLocked();
}

int SpawnProcess(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    // The pointers borrow the strings of argv, which outlive the call; the null pointer ends the
    // list, as posix_spawnp needs.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::lock_guard<std::mutex> lock(g_childMutex);
    ReapLocked();
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
        return rc;
    // glibc reports a program that cannot be executed through the child's
    // exit status 127; catch the immediate case so the caller can say so.
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return ENOENT;
    // A child already collected here must not be stored: the system may give its pid to another
    // process.
    if (r != pid)
        g_children.push_back(pid);
    return 0;
}

} // namespace Platform
