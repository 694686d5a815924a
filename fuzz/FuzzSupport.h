#pragma once
// Shared set-up of the file-loader fuzz targets: each target works in a
// private temporary folder of its own, writes the input where the game would
// find the file, and calls the loader as the game does.
//
// What holds: log records are dropped after every input (they would grow
// without end) and written nowhere else, standard output is silenced
// (loaders print to it), and a
// property the loader must keep is checked with FUZZ_CHECK, which aborts so
// that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

#include "Engine/Core/ErrorLog.h"

#define FUZZ_CHECK(condition)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

namespace Fuzz
{
// Enters a fresh temporary folder holding the given sub-folders; once per process.
inline void EnterTempFolder(const char* name, std::initializer_list<const char*> folders)
{
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("hw_fuzz_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : folders)
        fs::create_directories(dir / f);
    fs::current_path(dir);
    std::cout.setstate(std::ios::failbit);
    ErrorLog::Instance().SetOutputs("", false);
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Drops the records an input left.
inline void ForgetRecords()
{
    ErrorLog::Instance().m_records.clear();
}
} // namespace Fuzz
