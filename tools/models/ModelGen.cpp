// Generates the game's models (text model files with their textures) and the
// sprite sheets with their frame descriptions.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "tools/models/LmfWriter.h"

namespace fs = std::filesystem;
using namespace lmfgen;

namespace
{

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(&b[at], &v, 4);
}

uint16_t Rgb565(int r, int g, int b)
{
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// A DXT1 image whose every 4 x 4 block has one colour: colourOf(blockX, blockY).
bool WriteBlockDds(const fs::path& path, int width, int height, const std::function<uint32_t(int, int)>& colourOf)
{
    std::vector<uint8_t> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    Put32(out, 4, 124);
    Put32(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);
    Put32(out, 12, uint32_t(height));
    Put32(out, 16, uint32_t(width));
    Put32(out, 20, uint32_t((width / 4) * (height / 4) * 8));
    Put32(out, 28, 1);
    Put32(out, 76, 32);
    Put32(out, 80, 0x4);
    std::memcpy(&out[84], "DXT1", 4);
    Put32(out, 108, 0x1000);
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < width / 4; ++bx)
        {
            const uint32_t c = colourOf(bx, by);
            const uint16_t v = Rgb565(int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255);
            const uint8_t block[8] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 8), 0, 0, 0, 0};
            out.insert(out.end(), block, block + 8);
        }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(f);
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    return bool(f);
}

ModelDesc StaticBox(const std::string& texture, std::array<float, 3> lo, std::array<float, 3> hi)
{
    ModelDesc d;
    MeshDesc m;
    AddBox(m, lo, hi);
    d.meshes.push_back(m);
    d.materials.push_back({texture, "", ""});
    return d;
}

// A body, a head on a spine bone and a stick arm, skinned to three bones.
ModelDesc Character(const std::string& texture, const std::vector<std::string>& animationNames)
{
    ModelDesc d;
    MeshDesc body;
    body.name = "Body";
    AddBox(body, {-0.3f, 0.0f, -0.2f}, {0.3f, 1.0f, 0.2f});
    const unsigned bodyEnd = unsigned(body.positions.size());
    AddBox(body, {-0.25f, 1.0f, -0.25f}, {0.25f, 1.5f, 0.25f});
    const unsigned headEnd = unsigned(body.positions.size());
    AddBox(body, {0.3f, 0.5f, -0.05f}, {0.8f, 0.6f, 0.05f});
    Bone hip{"Hip", {}, Translate(0, -0.5f, 0)};
    Bone spine{"Spine", {}, Translate(0, -1.0f, 0)};
    Bone arm{"Arm", {}, Translate(-0.3f, -1.05f, 0)};
    for (unsigned v = 0; v < body.positions.size(); ++v)
        (v < bodyEnd ? hip : v < headEnd ? spine : arm).weights.push_back({v, 1.0f});
    body.bones = {hip, spine, arm};
    d.meshes.push_back(body);
    d.materials.push_back({texture, "", ""});

    NodeDesc armNode{"Arm", Translate(0.3f, 0.05f, 0)};
    NodeDesc spineNode{"Spine", Translate(0, 0.5f, 0), {}, {armNode}};
    NodeDesc hipNode{"Hip", Translate(0, 0.5f, 0), {}, {spineNode}};
    d.root = NodeDesc{"Armature", Identity(), {0}, {hipNode}};

    int index = 0;
    for (const std::string& name : animationNames)
    {
        AnimDesc a;
        a.name = name;
        a.duration = 24;
        a.tps = 24;
        const float amount = 0.15f + 0.1f * float(index % 4);
        const float bob = 0.05f * float(1 + index % 3);
        Channel h{
            "Hip", {{0, 0, 0.5f, 0}, {12, 0, 0.5f + bob, 0}, {24, 0, 0.5f, 0}}, {{0, 1, 1, 1}}, {{0, 1, 0, 0, 0}}};
        const float s = std::sin(amount), c = std::cos(amount);
        Channel sp{"Spine", {{0, 0, 0.5f, 0}}, {{0, 1, 1, 1}}, {{0, 1, 0, 0, 0}, {12, c, 0, s, 0}, {24, 1, 0, 0, 0}}};
        Channel ar{"Arm", {{0, 0.3f, 0.05f, 0}}, {{0, 1, 1, 1}}, {{0, 1, 0, 0, 0}, {12, c, 0, 0, s}, {24, 1, 0, 0, 0}}};
        a.channels = {h, sp, ar};
        d.animations.push_back(a);
        ++index;
    }
    return d;
}

struct ModelOut
{
    std::string folder, file;
    ModelDesc desc;
    uint32_t colour;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: hw_model_tool ASSETS_FOLDER\n";
        return 2;
    }
    const fs::path assets = argv[1];
    const std::vector<std::string> playerAnimations = {"Idle",         "Run",      "CarryIdle", "CarryRun",
                                                       "InteractIdle", "Plucking", "Shake"};
    const std::vector<ModelOut> models = {
        {"Player", "Player_Animations_Test.lmf", Character("Player.dds", playerAnimations), 0x3060c0},
        {"PlayerFishing", "Player_Fishing_Animations.lmf",
         Character("PlayerFishing.dds", {"FishingThrow", "FishingWait"}), 0x3060c0},
        {"Onion", "Onion.lmf", StaticBox("Onion.dds", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}), 0xd0b070},
        {"Carrot", "Carrot.lmf", StaticBox("Carrot.dds", {-0.2f, 0, -0.2f}, {0.2f, 1.2f, 0.2f}), 0xf08020},
        {"OnionCube", "OnionCube_Group.lmf", StaticBox("OnionCube.dds", {-0.5f, 0, -0.5f}, {0.5f, 0.3f, 0.5f}),
         0xe0d090},
        {"CarrotCube", "CarrotCube_Group.lmf", StaticBox("CarrotCube.dds", {-0.5f, 0, -0.5f}, {0.5f, 0.3f, 0.5f}),
         0xf09030},
        {"BBQSkewer", "BBQSkewer.lmf", StaticBox("BBQSkewer.dds", {-0.05f, 0, -0.05f}, {0.05f, 1.5f, 0.05f}), 0x805020},
        {"CondimentSalt", "CondimentSalt.lmf", StaticBox("CondimentSalt.dds", {-0.2f, 0, -0.2f}, {0.2f, 0.6f, 0.2f}),
         0xf0f0f0},
        {"CondimentPepper", "CondimentPepper.lmf",
         StaticBox("CondimentPepper.dds", {-0.2f, 0, -0.2f}, {0.2f, 0.6f, 0.2f}), 0x404040},
        {"CondimentSugar", "CondimentSugar.lmf", StaticBox("CondimentSugar.dds", {-0.2f, 0, -0.2f}, {0.2f, 0.6f, 0.2f}),
         0xf0e0e0},
    };
    bool ok = true;
    for (const ModelOut& m : models)
    {
        const fs::path dir = assets / "Models" / m.folder;
        fs::create_directories(dir);
        ok &= WriteText(dir / m.file, Write(m.desc));
        const std::string tex = m.desc.materials.front().diffuse;
        ok &= WriteBlockDds(dir / tex, 8, 8, [&](int, int) { return m.colour; });
    }

    // Sprite sheet: 16 x 16 frames in one row; "Sparkle" has four frames of
    // distinct colours (red, green, blue, white), "Coin" three shades of yellow.
    const fs::path sheets = assets / "SpriteSheets";
    fs::create_directories(sheets);
    const uint32_t colours[7] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0xffff00, 0xc0c000, 0x808000};
    ok &= WriteBlockDds(sheets / "Effects.dds", 112, 16, [&](int bx, int) { return colours[bx / 4]; });
    std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas width=\"112\" height=\"16\">\n";
    for (int i = 0; i < 7; ++i)
    {
        const std::string name = i < 4 ? "Sparkle%" + std::to_string(i) : "Coin%" + std::to_string(i - 4);
        xml += "  <sprite n=\"" + name + "\" x=\"" + std::to_string(i * 16) + "\" y=\"0\" w=\"16\" h=\"16\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    ok &= WriteText(sheets / "Effects.xml", xml);

    // Dialogue portrait: "Velmira_Talking", four 32 x 32 frames of mouth shades.
    const uint32_t portrait[4] = {0xc08060, 0xb07050, 0xa06040, 0xb07050};
    ok &= WriteBlockDds(sheets / "Portraits.dds", 128, 32, [&](int bx, int by) {
        return by == 5 && bx % 8 >= 3 && bx % 8 <= 4 ? 0x401010u : portrait[bx / 8];
    });
    std::string pxml = "<?xml version=\"1.0\"?>\n<TextureAtlas width=\"128\" height=\"32\">\n";
    for (int i = 0; i < 4; ++i)
        pxml += "  <sprite n=\"Velmira_Talking%" + std::to_string(i) + "\" x=\"" + std::to_string(i * 32) +
                "\" y=\"0\" w=\"32\" h=\"32\"/>\n";
    pxml += "</TextureAtlas>\n";
    ok &= WriteText(sheets / "Portraits.xml", pxml);
    if (!ok)
    {
        std::cerr << "hw_model_tool: writing into " << assets << " failed\n";
        return 1;
    }
    return 0;
}
