/*
 * Reads an XML file into a pugixml document and writes it back with its layout, by noting from the
 * raw bytes what the parser drops and putting it back around the unformatted node text. Load or
 * Create has to run first: each sets the state that Save checks before it writes. Both also reset
 * the document, so node handles taken earlier from Root or AppendElementLike are dead afterwards.
 */
#include "Engine/Core/KeptXMLFile.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Platform/FileSystem.h"

namespace
{
// Collects pugixml's output in memory, so that Save can rework the line ends before anything
// reaches the disc.
struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};
} // namespace

KeptXMLFile::State KeptXMLFile::Load(const std::string& filePath, const std::string& rootName)
{
    path = filePath;
    document.reset();
    // The old handle points into the document just reset; clearing it leaves Root() null on the
    // early returns below.
    root = pugi::xml_node();
    fresh = false;
    std::vector<unsigned char> bytes;
    const Platform::FileRead read = Platform::ReadWholeFile(path, bytes, XMLFile::MaxBytes);
    if (read.status == Platform::FileRead::Missing)
        return state = State::Missing;
    if (!read)
    {
        // Present but not readable (a folder or FIFO of that name, no
        // permission): nothing is read, and nothing ever writes over it.
        HW_LOG(path + " " + read.Describe() + ": it is not read and never written");
        return state = State::Malformed;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bom = text.substr(0, 3) == "\xEF\xBB\xBF";
    // A single CR LF pair anywhere marks the file, and Save then writes every line end that way.
    crlf = text.find("\r\n") != std::string_view::npos;
    finalNewline = !text.empty() && text.back() == '\n';

    // White space between elements is kept as text, so that writing the
    // document back unformatted reproduces the file's layout.
    const unsigned flags = pugi::parse_full | pugi::parse_ws_pcdata;
    const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size(), flags, pugi::encoding_auto);

    pugi::xml_node first;
    int elements = 0;
    // This also runs after a parse error, since pugixml keeps the nodes it read up to that point.
    // All top-level elements are counted, but only the first can become the root.
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && elements++ == 0)
            first = n;
    if (first && rootName == first.name())
        root = first;

    std::string problem;
    if (result.status != pugi::status_ok)
        problem = std::string("it does not parse (") + result.description() + " at offset " +
                  std::to_string(result.offset) + ")";
    else if (!first)
        problem = "it has no root element";
    else if (!root)
        problem = "its root element is \"" + std::string(first.name()) + "\", not \"" + rootName + "\"";
    else if (elements > 1)
        problem = "it has " + std::to_string(elements) + " root elements";
    if (problem.empty())
        return state = State::Loaded;
    HW_LOG(path + " is malformed: " + problem + "; it is read as far as it goes and never written");
    return state = State::Malformed;
}

void KeptXMLFile::Create(const std::string& filePath, const std::string& rootName)
{
    path = filePath;
    document.reset();
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    root = document.append_child(rootName.c_str());
    crlf = bom = false;
    finalNewline = fresh = true;
    state = State::Loaded;
}

pugi::xml_node KeptXMLFile::AppendElementLike(pugi::xml_node parent, const char* name)
{
    pugi::xml_node last;
    // Searching from the end passes over text and comments behind the last element. Children
    // "newline-tab, a, newline" thus become "newline-tab, a, newline-tab, b, newline", and the
    // closing tag keeps its own indentation.
    for (pugi::xml_node n = parent.last_child(); n && !last; n = n.previous_sibling())
        if (n.type() == pugi::node_element)
            last = n;
    if (!last)
        return parent.append_child(name);
    pugi::xml_node lead = last.previous_sibling();
    pugi::xml_node element = parent.insert_child_after(name, last);
    if (lead && lead.type() == pugi::node_pcdata)
    {
        const std::string space = lead.value();
        // Real text in front of the last element is content, not layout, and must not be
        // duplicated.
        if (space.find_first_not_of(" \t\r\n") == std::string::npos)
            parent.insert_child_before(pugi::node_pcdata, element).set_value(space.c_str());
    }
    return element;
}

bool KeptXMLFile::Save() const
{
    if (state != State::Loaded)
        return false;
    // The parser keeps no white space between the top-level nodes
    // (declaration, comments, root): each goes on a line of its own.
    StringWriter out;
    if (fresh)
        document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    else
        for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        {
            if (n != document.first_child())
                out.text.push_back('\n');
            n.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        }
    // Indented output already ends in a line break, so a fresh document gets no second one.
    if (finalNewline && !fresh)
        out.text.push_back('\n');
    std::string text = bom ? "\xEF\xBB\xBF" : "";
    if (crlf)
    {
        // The parser joined the file's line ends into '\n'; they go back as they were.
        text.reserve(out.text.size() + out.text.size() / 16);
        for (char c : out.text)
        {
            if (c == '\n')
                text.push_back('\r');
            text.push_back(c);
        }
    }
    else
        text += out.text;
    // Binary mode keeps the C library from translating the line ends chosen above.
    std::FILE* f = Platform::OpenFile(path, "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first in the test so that the file is closed even after a short write; its
    // result also reports buffered data that could not be written out.
    return std::fclose(f) == 0 && written;
}
