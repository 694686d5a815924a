// Generates the game's models (text model files painted from one palette
// texture) and the effects sprite sheet with its frame description.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

#include "tools/content/DdsWriter.h"
#include "tools/models/Characters.h"
#include "tools/models/Props.h"

namespace fs = std::filesystem;
using namespace lmfgen;

namespace
{

// Binary mode keeps each "\n" as a single byte on Windows too. If the file cannot be opened the
// stream is already failed, the write does nothing and the result is false. The stream does not
// create folders, so the caller must have made the parent first.
bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    return bool(f);
}

// Paints a 64 x 64 image, 16 cells of 4 pixels a side, in the cell order that PaletteUv reads
// back. Pixel (9, 5) lies in column 2, row 1, so its index is 1 * 16 + 2 = 18, ClothDarkGreen, and
// it gets (36, 96, 58). DXT1 compresses blocks of 4 x 4 pixels, so with 4-pixel cells a block
// holds one flat colour and neighbours do not mix.
content::Image PaletteImage()
{
    const int cell = int(kPaletteCellPixels), side = int(kPaletteCells) * cell;
    content::Image img(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const unsigned index = unsigned(y / cell) * kPaletteCells + unsigned(x / cell);
            // Only the first ColourCount cells have a colour. The rest turn magenta, and the test
            // also keeps the read inside kPaletteRgb.
            const uint32_t c = index < ColourCount ? kPaletteRgb[index] : 0xff00ff;
            img.Set(x, y, int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255);
        }
    return img;
}

// Describes each person as a Look and hands it to Humanoid with the animations that file needs.
// Only the player and the customers pass a size; the other characters take Humanoid's default.
std::vector<NamedModel> CharacterModels()
{
    const V3 playerSize{133, 165, 59.28f}, customerSize{133, 165, 44};
    Look farmer;
    farmer.skin = SkinMid;
    farmer.hair = HairBrown;
    farmer.shirt = ClothGreen;
    farmer.trousers = Denim;
    farmer.hat = Hat::Cap;
    farmer.hatColour = ClothRed;
    farmer.basket = true;
    // Copied after the farmer is complete, so both player files show the same person and differ
    // only in the held rod. A change to the farmer below this line would reach just one of them.
    Look fishingFarmer = farmer;
    fishingFarmer.held = Held::FishingRod;

    Look guide; // the harbour's guide
    guide.skin = SkinLight;
    guide.hair = HairRed;
    guide.hairStyle = HairStyle::Long;
    guide.shirt = ClothPurple;
    guide.trousers = ClothPurple;
    guide.skirt = true;
    guide.shoes = Black;
    guide.scarf = true;
    guide.hatColour = ClothYellow;
    guide.held = Held::Clipboard;

    Look butcher; // the meat shop's keeper
    butcher.skin = SkinTan;
    butcher.hair = HairBlack;
    butcher.hairStyle = HairStyle::Bald;
    butcher.moustache = true;
    butcher.shirt = ClothRed;
    butcher.sleeves = White;
    butcher.trousers = ClothBrown;
    butcher.apron = true;
    butcher.girth = 1.25f;
    butcher.held = Held::Cleaver;

    Look chef;
    chef.skin = SkinLight;
    chef.hair = HairBlonde;
    chef.shirt = White;
    chef.trousers = Black;
    chef.hat = Hat::Toque;
    chef.apron = true;
    chef.apronColour = ClothNavy;
    chef.held = Held::Spatula;
    chef.girth = 1.1f;

    Look fisher;
    fisher.skin = SkinDark;
    fisher.hair = HairGrey;
    fisher.beard = true;
    fisher.shirt = ClothYellow;
    fisher.trousers = ClothNavy;
    fisher.shoes = Black;
    fisher.hat = Hat::Bucket;
    fisher.hatColour = ClothYellow;
    fisher.held = Held::FishingRod;

    Look customers[5];
    customers[0].skin = SkinLight, customers[0].hair = HairBlonde, customers[0].hairStyle = HairStyle::Pigtails,
    customers[0].shirt = ClothPink, customers[0].trousers = ClothTeal, customers[0].skirt = true;
    customers[1].skin = SkinDark, customers[1].hair = HairBlack, customers[1].hairStyle = HairStyle::Spiky,
    customers[1].shirt = ClothOrange, customers[1].trousers = Denim, customers[1].glasses = true;
    customers[2].skin = SkinTan, customers[2].hair = HairGrey, customers[2].beard = true, customers[2].hat = Hat::Straw,
    customers[2].shirt = ClothDarkGreen, customers[2].trousers = ClothBrown, customers[2].girth = 1.2f;
    customers[3].skin = SkinMid, customers[3].hair = HairBrown, customers[3].hairStyle = HairStyle::Bun,
    customers[3].shirt = ClothTeal, customers[3].trousers = ClothNavy, customers[3].scarf = true,
    customers[3].hatColour = ClothRed;
    customers[4].skin = SkinLight, customers[4].hair = HairRed, customers[4].hat = Hat::Beanie,
    customers[4].hatColour = ClothBlue, customers[4].shirt = ClothYellow, customers[4].trousers = ClothGrey,
    customers[4].moustache = true;

    const std::vector<std::string> customerAnimations = {"Idle",   "Run",     "CarryIdle", "CarryRun",
                                                         "Eating", "Sitting", "Wave"};
    std::vector<NamedModel> out = {
        {"Player_Animations_Test.lmf",
         Humanoid(farmer, {"Idle", "Run", "CarryIdle", "CarryRun", "InteractIdle", "Plucking", "Shake"}, playerSize)},
        {"Player_Fishing_Animations.lmf", Humanoid(fishingFarmer, {"Idle", "FishingThrow", "FishingWait"}, playerSize)},
        {"Guide_Animations.lmf", Humanoid(guide, {"Idle", "Wave"})},
        {"Dolbin_Animations.lmf", Humanoid(butcher, {"Idle", "Wave"})},
        {"Chef_Animations.lmf", Humanoid(chef, {"Idle", "Cooking"})},
        {"Fisher_Animations.lmf", Humanoid(fisher, {"Idle", "FishingThrow", "FishingWait"})},
    };
    // The customers are numbered from 2: i = 0 gives "NPC_02_Animations.lmf" and i = 4 gives
    // "NPC_06_Animations.lmf". The zero is fixed text, so two digits hold only up to NPC_09.
    for (int i = 0; i < 5; ++i)
        out.push_back({"NPC_0" + std::to_string(i + 2) + "_Animations.lmf",
                       Humanoid(customers[i], customerAnimations, customerSize)});
    return out;
}

// The effects sheet: "Sparkle" (red, green, blue, white) and "Coin" (three yellows).
bool WriteEffectsSheet(const fs::path& sheets)
{
    fs::create_directories(sheets);
    // One colour per 16-pixel frame, so seven frames fill the 112-pixel width. At x = 70 the index
    // is 70 / 16 = 4, the first yellow. The image size, this table and the XML loop must change
    // together.
    const uint32_t colours[7] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0xffff00, 0xc0c000, 0x808000};
    content::Image img(112, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 112; ++x)
        {
            const uint32_t c = colours[x / 16];
            img.Set(x, y, int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255);
        }
    bool ok = content::WriteDds((sheets / "Effects.dds").string(), img, content::DxtFormat::DXT1, false, true);
    std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas width=\"112\" height=\"16\">\n";
    // Frames 0 to 3 become "Sparkle%0" to "Sparkle%3", and 4 to 6 restart as "Coin%0" to "Coin%2".
    // Frame 5 is thus "Coin%1" at x = 80.
    for (int i = 0; i < 7; ++i)
    {
        const std::string name = i < 4 ? "Sparkle%" + std::to_string(i) : "Coin%" + std::to_string(i - 4);
        xml += "  <sprite n=\"" + name + "\" x=\"" + std::to_string(i * 16) + "\" y=\"0\" w=\"16\" h=\"16\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    return ok && WriteText(sheets / "Effects.xml", xml);
}

} // namespace

// Gathers the models, rejects duplicate names, prunes old folders, then writes one folder per
// model and the effects sheet. It returns 2 for a missing argument, 1 for a duplicate or a failed
// write and 0 on success. Filesystem calls made without an error_code throw instead of clearing
// ok.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: hw_model_tool ASSETS_FOLDER\n";
        return 2;
    }
    const fs::path assets = argv[1], modelsDir = assets / "Models";
    std::vector<NamedModel> models;
    for (auto&& group : {CharacterModels(), FoodModels(), ToolModels(), StationModels(), WorldModels()})
        models.insert(models.end(), group.begin(), group.end());

    // Failures are gathered with &=, which does not short-circuit, so one failed file does not
    // stop the others from being written.
    bool ok = true;
    std::set<std::string> folders;
    // The folder name is the file name less its last four characters: "Onion.lmf" gives "Onion".
    // Two equal names would overwrite each other in one folder, so this check runs before anything
    // on disk is touched. The same set then tells the pruning below which folders to keep.
    for (const NamedModel& m : models)
        if (!folders.insert(m.file.substr(0, m.file.size() - 4)).second)
        {
            std::cerr << "hw_model_tool: two models called " << m.file << "\n";
            return 1;
        }
    // This tool owns the model folder: folders it no longer makes would register
    // stale models under the same names.
    if (fs::is_directory(modelsDir))
        for (const auto& e : fs::directory_iterator(modelsDir))
            if (e.is_directory() && !folders.count(e.path().filename().string()))
                fs::remove_all(e.path());
    fs::create_directories(modelsDir);
    // The palette is encoded once and copied into each model's folder. It is a plain file, not a
    // folder, and goes away after the last copy.
    const fs::path palette = modelsDir / "Palette.dds.tmp";
    ok &= content::WriteDds(palette.string(), PaletteImage(), content::DxtFormat::DXT1, true);
    for (const NamedModel& m : models)
    {
        const fs::path dir = modelsDir / m.file.substr(0, m.file.size() - 4);
        fs::create_directories(dir);
        ok &= WriteText(dir / m.file, Write(m.desc));
        // With an error_code a failed copy is recorded in ok instead of thrown. Without
        // overwrite_existing a second run would fail on the palettes left by the first.
        std::error_code ec;
        fs::copy_file(palette, dir / "Palette.dds", fs::copy_options::overwrite_existing, ec);
        ok &= !ec;
    }
    fs::remove(palette);
    ok &= WriteEffectsSheet(assets / "SpriteSheets");
    // Earlier versions wrote the dialogue portraits here; they are in the
    // interface sheet now, and a second copy would clash by name.
    for (const char* stale : {"Portraits.dds", "Portraits.xml"})
        fs::remove(assets / "SpriteSheets" / stale);
    if (!ok)
    {
        std::cerr << "hw_model_tool: writing into " << assets << " failed\n";
        return 1;
    }
    std::cout << "hw_model_tool: " << models.size() << " models\n";
    return 0;
}
