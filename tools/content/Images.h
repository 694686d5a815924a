#pragma once
#include <string>

#include "DdsWriter.h"

namespace content
{

Image WaterDudv(int size);
Image WaterNormals(int size);
// face 0..5 in cube-map order: +X, -X, +Y, -Y, +Z, -Z
Image SkyFace(int face, int size);
Image Checker(int size, int cells);
Image Gradient(int width, int height);
Image AlphaDisc(int size);

struct SheetFrame
{
    std::string name;
    int x, y, w, h;
};
// The loading-screen sheet: three splash images, the loading animation and the flavour pictures.
Image LoadingSheet(std::vector<SheetFrame>& frames);

} // namespace content
