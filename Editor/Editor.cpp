#include "Editor/Editor.h"

Editor& Editor::Instance()
{
    static Editor instance;
    return instance;
}
