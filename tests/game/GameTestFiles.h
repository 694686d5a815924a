#pragma once
// Small XML files written for one test and removed with it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

class ScratchFiles
{
public:
    ScratchFiles()
    {
        char pattern[] = "/tmp/hw_game_XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~ScratchFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Writes text to name inside the folder and returns the full path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }

    std::filesystem::path folder;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
