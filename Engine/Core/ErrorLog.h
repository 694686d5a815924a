#pragma once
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
