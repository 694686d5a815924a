#pragma once
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

// Notable events for the editor console. Only Print writes to Log/Error.txt,
// which is created (or emptied) by the first use of the log in a run.
// Main thread only.
class ErrorLog
{
public:
    struct Record
    {
        Record(const std::string& message, const std::string& sourcePath, int line);

        // "[file line] message", or the message alone for a record without a line.
        std::string GetText() const;

        std::string m_message;
        std::string m_fileName;   // m_sourcePath after its last backslash
        std::string m_sourcePath; // e.g. "Game\\GameController.cpp"; empty for Print
        int m_line = 0;
        bool m_selected = false;
    };

    static ErrorLog& Instance();

    void Log(const std::string& message, const std::string& sourcePath, int line);
    void Print(const std::string& message);

    std::fstream m_file;
    std::vector<Record> m_records;
    bool m_newEntries = false;

private:
    ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
};

// The source file of a record in the form the console shows, relative to the
// repository with backslashes ("Engine\\Core\\XMLHandle.cpp"). The build maps
// the repository root out of __FILE__; here the separators change, and a
// path the compiler was handed relative to a build folder inside the
// repository (as a compiler cache does) loses its leading "../" and "./".
template <std::size_t N>
struct LogSourcePath
{
    consteval explicit LogSourcePath(const char (&file)[N])
    {
        std::size_t from = 0;
        while (true)
        {
            if (from + 3 < N && file[from] == '.' && file[from + 1] == '.' && file[from + 2] == '/')
                from += 3;
            else if (from + 2 < N && file[from] == '.' && file[from + 1] == '/')
                from += 2;
            else
                break;
        }
        for (std::size_t i = from; i < N; ++i)
            text[i - from] = file[i] == '/' ? '\\' : file[i];
    }
    char text[N] = {};
};

// The one way engine and game code add a record: the message, the calling file
// and its line. For example:
//     HW_LOG("Level file not found: " + path);
#define HW_LOG(message)                                                                                                \
    ::ErrorLog::Instance().Log((message),                                                                              \
                               [] {                                                                                    \
                                   static constexpr ::LogSourcePath hwLogSource(__FILE__);                             \
                                   return hwLogSource.text;                                                            \
                               }(),                                                                                    \
                               __LINE__)
