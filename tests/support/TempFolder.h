#pragma once
// A fresh folder for one test, removed with everything in it when the helper
// goes. With Enter it is also the working directory for the helper's life;
// the previous working directory comes back afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder
{
public:
    enum Mode
    {
        Stay,
        Enter
    };

    explicit TempFolder(const std::string& tag = "test", Mode mode = Stay)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("hw_" + tag + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            std::abort(); // nothing sensible can run without its folder
        m_path = pattern;
        if (mode == Enter)
        {
            m_previous = std::filesystem::current_path();
            std::filesystem::current_path(m_path);
        }
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_previous.empty())
            std::filesystem::current_path(m_previous, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the whole file, making its folders first.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
