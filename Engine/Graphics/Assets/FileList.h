#pragma once
#include <string>
#include <vector>

// Names in a folder (files and sub-folders), sorted by case-insensitive name so
// that load order and name lists are the same on every machine. A pattern of
// "*" matches everything, "*.ext" names ending in ".ext" (case-insensitive).
// A missing folder gives an empty list.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern = "*");
