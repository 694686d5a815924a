#pragma once
// Checks of the sizes a sound file declares, made before any decoder reads it:
// a decoder allocates what the headers declare, so a header that claims more
// than the file holds must never reach one.
//
//     std::string why = Platform::CheckSoundFileSizes(bytes.data(), bytes.size());
//     if (!why.empty()) ... refuse the file, saying why
//
// What holds: a RIFF (WAV) file's RIFF size and every chunk size, and every Ogg page's
// body, fit in the bytes given. Other formats are left to their decoder.
#include <cstddef>
#include <string>

namespace Platform
{

// Empty text when the declared sizes fit in size bytes; otherwise what does
// not fit, for a log record.
std::string CheckSoundFileSizes(const unsigned char* data, std::size_t size);

// A RIFF WAVE file or an Ogg stream by its first bytes.
bool IsWavOrOgg(const unsigned char* data, std::size_t size);

} // namespace Platform
