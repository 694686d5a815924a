#pragma once
#include <string>

// Writes a 16-bit mono PCM tone of the given length; false when the file cannot be written.
bool WriteTestWav(const std::string& path, int milliseconds);
