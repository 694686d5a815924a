#pragma once
// A user-editable XML file that the program updates in place (the key
// bindings, the tag table). It is read whole, with its declaration, comments
// and line endings, and written back in the same form with only what the
// program changed: the owner edits the nodes it owns and saves only when one
// of its values differs from what the file held.
//
//     KeptXMLFile file;
//     if (file.Load("Config/KeyBindings.xml", "KeyBindings") == KeptXMLFile::State::Loaded)
//         ... read file.Root(), later change attributes, then file.Save();
//
// What holds: only a file that parsed whole, with exactly one root element of
// the expected name, is ever written; anything else is logged once on load
// and left as it is on disc.
#include <pugixml.hpp>
#include <string>

class KeptXMLFile
{
public:
    enum class State
    {
        Missing,   // no such file: nothing to read, nothing is created
        Malformed, // did not parse, its root is not the expected one, or it
                   // exists but cannot be read (a folder or FIFO, no permission)
        Loaded,
    };

    State Load(const std::string& path, const std::string& rootName);
    // An empty document of that root, to be written as a new file (indented).
    void Create(const std::string& path, const std::string& rootName);
    // The root element when it has the expected name (also in the part of a
    // malformed file that parsed), else the null node.
    pugi::xml_node Root() const { return root; }
    // Appends an element after the last element child of parent, with the
    // same leading white space as that child, so the file keeps its layout.
    pugi::xml_node AppendElementLike(pugi::xml_node parent, const char* name);
    // Writes the document back; false, writing nothing, unless it is Loaded
    // or the file cannot be opened (folders are never created).
    bool Save() const;

    State state = State::Missing;
    std::string path;

private:
    pugi::xml_document document;
    pugi::xml_node root;
    bool crlf = false;
    bool bom = false;
    bool finalNewline = false;
    bool fresh = false; // made by Create: no layout of its own to keep
};
