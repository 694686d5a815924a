#pragma once
// What a prompt picture tells the player, against the keys the game ships:
// the words each picture is drawn with (tools/textures/Pictures.txt) and the
// keyboard key Config/KeyBindings.xml binds to each pad button. Needs
// HW_SOURCE_DIR (every test program has it).
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace PromptKeys
{
// The keyboard key bound to a pad button ("B_A"); 0 when unbound.
inline int BoundKey(const std::string& button)
{
    pugi::xml_document doc;
    doc.load_file((std::filesystem::path(HW_SOURCE_DIR) / "Config/KeyBindings.xml").c_str());
    return doc.child("KeyBindings").attribute(button.c_str()).as_int(0);
}

// The words a picture shows, from the table the pictures are drawn from.
inline std::string PictureWords(const std::string& file)
{
    std::ifstream in(std::filesystem::path(HW_SOURCE_DIR) / "tools/textures/Pictures.txt");
    for (std::string line; std::getline(in, line);)
    {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '|');)
        {
            const auto first = field.find_first_not_of(' ');
            const auto last = field.find_last_not_of(' ');
            fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
        }
        if (fields.size() >= 5 && fields[1] == file)
            return fields[4];
    }
    return "";
}

// The pad button a prompt picture stands for: "Prompt_<button>To<what>.dds",
// or a station's name ("AreaName_<station>.dds"), which the confirm button
// (A) answers; empty for other pictures.
inline std::string PromptButton(const std::string& picture)
{
    if (picture.rfind("AreaName_", 0) == 0)
        return "B_A";
    const std::string head = "Prompt_";
    const auto to = picture.find("To", head.size());
    if (picture.rfind(head, 0) != 0 || to == std::string::npos || to == head.size())
        return "";
    return "B_" + picture.substr(head.size(), to - head.size());
}

inline bool IsPrompt(const std::string& picture)
{
    return !PromptButton(picture).empty();
}

// For a prompt picture: empty when its words begin with the key bound to its
// button ("1: Pull" for B_X bound to 49), else what is wrong. Other
// pictures: empty.
inline std::string NamedKeyFault(const std::string& picture)
{
    const std::string button = PromptButton(picture);
    if (button.empty())
        return "";
    const int key = BoundKey(button);
    if (key == 0)
        return picture + ": no key is bound to " + button;
    const std::string words = PictureWords(picture);
    const std::string named = std::string(1, static_cast<char>(key)) + ":";
    if (words.rfind(named, 0) != 0)
        return picture + " shows \"" + words + "\", not the key bound to " + button + " (" + named + ")";
    return "";
}
} // namespace PromptKeys
