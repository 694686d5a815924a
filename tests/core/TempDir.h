/*
 * Gives a test a scratch directory as its working directory, so its relative paths land there,
 * then goes back to the old one and removes the tree; the two functions read and write whole files
 * byte for byte.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// A fresh directory that becomes the working directory for the test's life.
class TempDir
{
public:
    TempDir()
    {
        m_old = std::filesystem::current_path();
        char pattern[] = "/tmp/hw_core_XXXXXX";
        m_path = mkdtemp(pattern);
        std::filesystem::current_path(m_path);
    }
    ~TempDir()
    {
        // The error_code overloads report failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_old;
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
