// hw_levels_gen <sources folder> <repository root> [--check]: writes the
// levels, scenes and archetypes of every *.lvl source; with --check it
// writes nothing and fails when a committed file differs from its source.
#include "LevelGen.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Returns false only when the file cannot be opened; an empty file gives an empty text and true.
bool ReadFile(const fs::path& path, std::string& text)
{
    // Binary mode keeps line endings as they are, so the comparisons in main are byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

// Exits with 2 on wrong usage, 1 on any error or stale file and 0 otherwise. All sources are
// loaded before Generate runs, because an import may name any of them.
int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::string(argv[3]) == "--check";
    if (argc != 3 && !check)
    {
        std::cerr << "usage: hw_levels_gen <sources folder> <repository root> [--check]\n";
        return 2;
    }
    std::map<std::string, std::string> sources;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(argv[1], ec))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".lvl")
            continue;
        std::string text;
        if (!ReadFile(entry.path(), text))
        {
            std::cerr << "hw_levels_gen: cannot read " << entry.path() << "\n";
            return 1;
        }
        // The bare file name is the key that import lines are looked up by. Subfolders are not
        // searched.
        sources[entry.path().filename().string()] = text;
    }
    // A folder that cannot be opened gives an empty loop, so the failure shows up only here.
    if (ec)
    {
        std::cerr << "hw_levels_gen: cannot list " << argv[1] << ": " << ec.message() << "\n";
        return 1;
    }
    std::map<std::string, std::string> outputs;
    std::string error;
    if (!LevelGen::Generate(sources, outputs, error))
    {
        std::cerr << "hw_levels_gen: " << error << "\n";
        return 1;
    }
    int stale = 0;
    for (const auto& [relative, text] : outputs)
    {
        const fs::path path = fs::path(argv[2]) / relative;
        if (check)
        {
            std::string committed;
            // A missing file counts as stale too, and the loop goes on so that one run reports
            // them all.
            if (!ReadFile(path, committed) || committed != text)
            {
                std::cerr << "hw_levels_gen: " << relative << " differs from its source\n";
                ++stale;
            }
            continue;
        }
        std::string old;
        // An unchanged file is left alone, which keeps its modification time.
        if (ReadFile(path, old) && old == text)
            continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
        {
            std::cerr << "hw_levels_gen: cannot write " << path << "\n";
            return 1;
        }
        std::cout << "wrote " << relative << "\n";
    }
    // stale can rise only with --check, so a plain run that gets here returns 0.
    return stale == 0 ? 0 : 1;
}
