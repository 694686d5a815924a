#pragma once
// File search with wildcards, path normalisation and starting processes.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Platform
{

// Data paths may be written with '\'; the file system wants '/'.
std::string NormalisePath(const std::string& path);
// fopen with the path normalised.
std::FILE* OpenFile(const std::string& path, const char* mode);
bool FileExists(const std::string& path);

// How reading a whole file went.
struct FileRead
{
    enum Status
    {
        Ok,
        Missing,    // no such file (or a folder on the way is missing)
        NotRegular, // a folder, FIFO, device or socket of that name
        TooLarge,   // more bytes than the reader's bound
        Unreadable, // exists, but cannot be opened or read (permissions, I/O)
    };
    Status status = Ok;
    int error = 0; // errno of an unreadable file

    explicit operator bool() const { return status == Ok; }
    // What went wrong, for a record: "does not exist", "is not a regular
    // file", "is larger than 268435456 bytes", "cannot be read (Permission
    // denied)"; empty when Ok.
    std::string Describe() const;
};

// The bound of a whole-file read unless the reader gives its own.
constexpr std::size_t MaxFileBytes = std::size_t(256) << 20;

// The whole of a regular file of at most maxBytes (path normalised). Only a
// regular file is read: anything else of that name is refused without
// waiting on it (the file is opened non-blocking and checked before a byte
// is read), so a FIFO or a folder named like a data file cannot hang or
// exhaust a loader.
FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes,
                       std::size_t maxBytes = MaxFileBytes);
bool DeleteFile(const std::string& path);

struct FindData
{
    std::string name; // file name without the folder
    bool directory = false;
};

// Entries of a folder matching a wildcard pattern, e.g. "Data/Levels/*.xml"
// or "Assets\\Models\\*": '*' matches any run of characters, '?' one
// character, both case-insensitively. Folders match too; "." and ".." are
// never listed. Results are ordered by case-insensitive name, as Windows
// lists them. A missing folder gives an empty list.
std::vector<FindData> FindFiles(const std::string& pattern);
// Names only.
std::vector<std::string> FindFileNames(const std::string& pattern);
// Names in folder (with or without a trailing separator) matching mask, e.g.
// FindFileNames("Assets/Models/", "*.lmf"); the same rule and order as FindFiles.
std::vector<std::string> FindFileNames(const std::string& folder, const std::string& mask);
// The wildcard rule used by FindFiles (case-insensitive).
bool WildcardMatch(const std::string& pattern, const std::string& name);
// The listing order used by FindFiles: true when a sorts before b.
bool ListingLess(const std::string& a, const std::string& b);

// Starts a program from an argument list without a shell (argv[0] is looked
// up on PATH) and does not wait for it. Returns 0 on success, else the error
// number (ENOENT when the program does not exist). Finished children are
// reaped on later calls and by ReapProcesses.
int SpawnProcess(const std::vector<std::string>& argv);
void ReapProcesses();

} // namespace Platform
