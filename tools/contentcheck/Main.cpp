// hw_contentcheck [--list | --pending-lines] <folder holding Config/, Data/, Assets/ and the sources>
// Exit 0 when every name the code and data ask for is present or pending.
// --list also prints every name found; --pending-lines prints what is
// missing or pending as lines of the pending list, for editing it.
#include <cstring>
#include <iostream>

#include "ContentCheck.h"

int main(int argc, char** argv)
{
    bool list = false;
    bool pendingLines = false;
    const char* root = nullptr;
    int folders = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else if (std::strcmp(argv[i], "--pending-lines") == 0)
            pendingLines = true;
        else
        {
            root = argv[i];
            ++folders;
        }
    }
    if (folders != 1)
    {
        std::cerr << "usage: hw_contentcheck [--list | --pending-lines] <source folder>\n";
        return 2;
    }
    const contentcheck::Report report = contentcheck::Run(contentcheck::Options::ForRoot(root));
    if (pendingLines)
    {
        for (const auto* findings : {&report.missing, &report.pending})
            for (const contentcheck::Finding& f : *findings)
                std::cout << f.kind << " " << f.name << "\n";
        return 0;
    }
    report.Print(std::cout, list);
    return report.Passed() ? 0 : 1;
}
