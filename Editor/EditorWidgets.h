#pragma once

#include <string>
#include <vector>

// The editor's shared widget layer (minimal until the full layer lands).
class EditorWidgets
{
public:
    static EditorWidgets& Instance();

    bool Combo(const std::string& label, const std::string& items, const std::vector<std::string>& names, int& index,
               std::string& chosen);
    bool InputText(const std::string& label, std::string* text);

    int widgetCounter = 0;
    bool boolScratch = false;

private:
    EditorWidgets() = default;
};
