#pragma once
// The "Style Editor" window: saves the editor's Dear ImGui style to the style
// file, applies a preset, shifts the hue and inverts the greys, then shows
// Dear ImGui's own style editor for the same style.
#include "Editor/Editor.h"

class StyleEditor : public EWindow
{
public:
    StyleEditor(const char* title, bool open) : EWindow(title, open) {}

    void Draw() override;
};
