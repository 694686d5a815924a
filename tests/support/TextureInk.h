#pragma once
// How large a picture's words are: the light ink (words are drawn white over
// darker fills) of a GL texture read back, measured line by line.
//
//     int w = 0, h = 0;
//     const std::vector<unsigned char> px = TexturePixels(texture, w, h);
//     const int capital = ShortestInkLine(px, w, 0, 0, w, h); // texture rows
#include <vector>

// The top level of a 2-D texture as RGBA, its rows in the order they were
// uploaded (a picture's top row first).
std::vector<unsigned char> TexturePixels(unsigned texture, int& width, int& height);

// Within a rectangle of RGBA pixels (`width` pixels a row), the fewest rows a
// run of rows holding light ink spans: each line of words is one run, and
// the shortest line is about a capital's height. 0 when nothing is light.
int ShortestInkLine(const std::vector<unsigned char>& rgba, int width, int x0, int y0, int w, int h);
