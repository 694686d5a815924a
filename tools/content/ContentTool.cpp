// Generates the game's DDS textures (and the loading sheet's frame list) into an Assets folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Images.h"

using namespace content;

namespace
{
// Counts failed writes from both Write and the XML step; main turns any non-zero count into exit
// code 1.
int failures = 0;

// Records a failure instead of stopping, so one unwritable texture does not keep the later ones
// from being attempted.
void Write(const std::string& path, const Image& img, DxtFormat fmt, bool mips)
{
    if (!WriteDds(path, img, fmt, mips))
    {
        std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
        ++failures;
    }
}

bool WriteLoadingXml(const std::string& path, const std::vector<SheetFrame>& frames, int w, int h)
{
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<Loading width=\"" << w << "\" height=\"" << h << "\">\n";
    for (const SheetFrame& f : frames)
        out << "  <Frame n=\"" << f.name << "\" x=\"" << f.x << "\" y=\"" << f.y << "\" w=\"" << f.w << "\" h=\"" << f.h
            << "\"/>\n";
    out << "</Loading>\n";
    // A failed open leaves the stream in a failed state and the insertions above do nothing, so
    // this test reports it too.
    return bool(out);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <Assets folder>\n", argv[0]);
        // Exit code 2 marks wrong usage, distinct from 1 for failed writes.
        return 2;
    }
    const std::string assets = argv[1];
    const std::string textures = assets + "/Textures/";
    const std::string sky = assets + "/Skyboxes/notstolen/";
    const std::string loading = assets + "/LoadingScreen/";

    Write(textures + "water_dudv.dds", WaterDudv(256), DxtFormat::DXT1, true);
    Write(textures + "water_normals.dds", WaterNormals(256), DxtFormat::DXT1, true);
    Write(textures + "TestChecker.dds", Checker(64, 8), DxtFormat::DXT1, true);
    Write(textures + "TestGradient.dds", Gradient(128, 64), DxtFormat::DXT5, true);
    Write(textures + "TestAlpha.dds", AlphaDisc(32), DxtFormat::DXT3, false);

    // The position in this array is the face index given to SkyFace, so reordering names changes
    // which image each file gets; i = 2 writes SkyFace(2, 256) to top.dds.
    const char* faces[6] = {"right.dds", "left.dds", "top.dds", "bottom.dds", "back.dds", "front.dds"};
    for (int i = 0; i < 6; ++i)
        Write(sky + faces[i], SkyFace(i, 256), DxtFormat::DXT1, false);

    // LoadingSheet must run before the XML step, which takes its frame list and the sheet's
    // dimensions from this call.
    std::vector<SheetFrame> frames;
    Image sheet = LoadingSheet(frames);
    Write(loading + "Loading.dds", sheet, DxtFormat::DXT5, true);
    // std::ofstream does not create missing folders, so this has to precede WriteLoadingXml.
    std::filesystem::create_directories(loading);
    if (!WriteLoadingXml(loading + "Loading.xml", frames, sheet.width, sheet.height))
    {
        std::fprintf(stderr, "content: cannot write %sLoading.xml\n", loading.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
