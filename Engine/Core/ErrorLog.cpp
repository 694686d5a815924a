#include "Engine/Core/ErrorLog.h"

ErrorLog::Record::Record(const std::string& message, const std::string& sourcePath, int line)
    : m_message(message), m_sourcePath(sourcePath), m_line(line)
{
    // Only backslashes separate: callers pass Windows-style relative paths.
    const std::size_t slash = sourcePath.find_last_of('\\');
    m_fileName = slash == std::string::npos ? sourcePath : sourcePath.substr(slash + 1);
}

std::string ErrorLog::Record::GetText() const
{
    if (m_line == 0)
        return m_message;
    return "[" + m_fileName + " " + std::to_string(m_line) + "] " + m_message;
}

ErrorLog::ErrorLog()
{
    // Never creates the folder: without Log/ the stream stays closed.
    m_file.open("Log/Error.txt", std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
}

ErrorLog& ErrorLog::Instance()
{
    static ErrorLog log;
    return log;
}

void ErrorLog::Log(const std::string& message, const std::string& sourcePath, int line)
{
    m_records.emplace_back(message, sourcePath, line);
    m_newEntries = true;
}

void ErrorLog::Print(const std::string& message)
{
    if (m_file.is_open())
    {
        m_file << message << '\n';
        m_file.flush();
        m_file.clear(); // a failed write must not silence later ones
    }
    m_records.emplace_back(message, std::string(), 0);
    m_newEntries = true;
}
