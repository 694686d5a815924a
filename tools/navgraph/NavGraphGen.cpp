// hw_navgraph_gen <source list> <output xml>: writes the customers'
// navigation file from the authored walkway list.
#include "NavGraphGen.h"

#include <fstream>
#include <iostream>
#include <sstream>

// Exit status is 2 for a wrong argument count, 1 when reading, generating or writing fails, and 0
// on success.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: hw_navgraph_gen <source list> <output xml>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::cerr << "hw_navgraph_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    // An empty list sets only this stream's fail bit; str() is then empty and Generate reports "no
    // nodes".
    source << in.rdbuf();

    std::string xml, error;
    if (!NavGraphGen::Generate(source.str(), xml, error))
    {
        std::cerr << "hw_navgraph_gen: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Opening truncates the target, so it waits until Generate has succeeded: a malformed list
    // leaves the previous output untouched. Binary mode keeps the line ends as plain \n on every
    // platform.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << xml;
    if (!out)
    {
        std::cerr << "hw_navgraph_gen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
