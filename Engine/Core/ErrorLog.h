#pragma once
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Notable events: kept for the editor console, and each one written at once
// to standard error and to Log/Records.txt, so that a player or modder who
// edited a file can see why it was refused. Only Print writes to
// Log/Error.txt. Both files are created (or emptied) by the first use of the
// log in a run, in the folder Log/, which is made when it is missing.
// Main thread only.
//
//     HW_LOG("Level file not found: " + path);
//     // stderr and Log/Records.txt: "[Level.cpp 88] Level file not found: ..."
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
    ~ErrorLog();

    void Log(const std::string& message, const std::string& sourcePath, int line);
    void Print(const std::string& message);

    // Where records go besides the list: the two files in folder (made when
    // missing; an empty folder writes no files) and, with standardError,
    // standard error. The first use of the log opens "Log/" with standard
    // error; tests and fuzz targets point it elsewhere.
    void SetOutputs(const std::string& folder, bool standardError);

    std::fstream m_file; // Log/Error.txt
    std::vector<Record> m_records;
    bool m_newEntries = false;

private:
    ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // The record's text to standard error and the records file.
    void Echo(const Record& record);

    std::FILE* m_recordsFile = nullptr; // Log/Records.txt
    bool m_standardError = true;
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
