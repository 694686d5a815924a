#include "Engine/Core/ErrorLog.h"

#include <filesystem>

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
    SetOutputs("Log/", true);
}

ErrorLog::~ErrorLog()
{
    if (m_recordsFile)
        std::fclose(m_recordsFile);
}

ErrorLog& ErrorLog::Instance()
{
    static ErrorLog log;
    return log;
}

void ErrorLog::SetOutputs(const std::string& folder, bool standardError)
{
    m_standardError = standardError;
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
    if (m_recordsFile)
        std::fclose(m_recordsFile);
    m_recordsFile = nullptr;
    if (folder.empty())
        return;
    // A folder that cannot be made (a file in its place, no permission)
    // leaves both streams closed: the records still reach the list and
    // standard error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    m_file.open(prefix + "Error.txt", std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    m_recordsFile = std::fopen((prefix + "Records.txt").c_str(), "wb");
}

void ErrorLog::Echo(const Record& record)
{
    const std::string line = record.GetText() + '\n';
    if (m_standardError)
        std::fputs(line.c_str(), stderr);
    if (m_recordsFile)
    {
        // Flushed per record: the last records before a crash are the ones
        // worth reading.
        std::fputs(line.c_str(), m_recordsFile);
        std::fflush(m_recordsFile);
        std::clearerr(m_recordsFile);
    }
}

void ErrorLog::Log(const std::string& message, const std::string& sourcePath, int line)
{
    m_records.emplace_back(message, sourcePath, line);
    m_newEntries = true;
    Echo(m_records.back());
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
    Echo(m_records.back());
}
