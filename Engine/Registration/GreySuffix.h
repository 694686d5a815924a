#pragma once

#include <string>

// A button image whose file name carries "_GREY" just before the extension is
// the greyed (unselected) variant of the image without it.
inline const std::string GreySuffix = "_GREY";

// Selected: the text before the first "_GREY" followed by the text from the
// first '.' after it; unchanged without "_GREY" or without a '.' after it.
inline std::string SelectGreyName(const std::string& name)
{
    const std::size_t grey = name.find(GreySuffix);
    if (grey == std::string::npos)
        return name;
    const std::size_t dot = name.find('.', grey + GreySuffix.size());
    if (dot == std::string::npos)
        return name;
    return name.substr(0, grey) + name.substr(dot);
}

// Deselected: "_GREY" inserted before the last '.'; unchanged when the name
// already holds it or has no '.'.
inline std::string DeselectGreyName(const std::string& name)
{
    if (name.find(GreySuffix) != std::string::npos)
        return name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    return name.substr(0, dot) + GreySuffix + name.substr(dot);
}
