#pragma once
#include <GL/glew.h>
#include <string>

#include "Engine/Core/Math.h"

// One 2-D sprite or text for the sprite renderer.
struct UIDrawItem
{
    std::string text;
    std::string fontName;
    Mat4 model;
    Vec4 colour;
    Vec4 textRect;  // origin x, y and scale x, y
    Vec4 frameRect; // uv origin x, y and uv size x, y
    float depth = 0.0f;
    float tintFactor = 0.0f;
    GLuint texture = 0;
    bool centerAligned = false;
    bool isText = false;
    bool animated = false;
    UIDrawItem* next = nullptr;
};
