/*
 * Reads a texture back from GL and finds the height of its shortest line of light pixels; the
 * measuring half works on plain bytes and needs no GL context.
 */
#include "tests/support/TextureInk.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstddef>

std::vector<unsigned char> TexturePixels(unsigned texture, int& width, int& height)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> px(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!px.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

int ShortestInkLine(const std::vector<unsigned char>& rgba, int width, int x0, int y0, int w, int h)
{
    auto light = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        return at + 3 < rgba.size() && rgba[at] > 200 && rgba[at + 1] > 200 && rgba[at + 2] > 200 &&
               rgba[at + 3] > 200;
    };
    int shortest = 0, run = 0;
    // Goes one row past the rectangle, where no pixel is tested, so that a run touching the bottom
    // edge is closed too.
    for (int y = y0; y <= y0 + h; ++y)
    {
        bool ink = false;
        for (int x = x0; y < y0 + h && x < x0 + w && !ink; ++x)
            ink = light(x, y);
        if (ink)
            ++run;
        else if (run > 0)
        {
            // Zero means no run has ended yet, so the first one is taken as it is: runs of 12 and
            // 9 rows give 12, then 9.
            shortest = shortest == 0 ? run : std::min(shortest, run);
            run = 0;
        }
    }
    return shortest;
}
