// The generated models, read back through the engine's own model loader.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/ModelManager.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Registration/AssetPaths.h"
#include "tests/support/GLContext.h"

namespace fs = std::filesystem;

namespace
{
// The extent along each axis, meaningful once the model has been loaded.
Vec3 Size(const Model& m)
{
    return m.boundsMax - m.boundsMin;
}

std::unique_ptr<Model> Load(const std::string& file)
{
    const std::string stem = file.substr(0, file.size() - 4);
    auto m = std::make_unique<Model>(ModelsFolder + stem + "/" + file, file);
    m->LoadFromFile();
    return m;
}

// A failed ASSERT leaves this helper but not the calling test, so the files after a broken one are
// still measured. The tolerance is absolute and applies to each axis alone.
void ExpectSize(const std::string& file, Vec3 want, float tolerance)
{
    auto m = Load(file);
    ASSERT_TRUE(m->loadError.empty()) << file << ": " << m->loadError;
    const Vec3 s = Size(*m);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(s[a], want[a], tolerance) << file << " axis " << a;
}

// The bone matrices of an animation at time t (in ticks).
std::vector<Mat4> Pose(const Model& m, const ModelAnimation& a, float t)
{
    // Bones that the walk from the root does not reach keep the identity, so they add nothing when
    // two poses are compared.
    std::vector<Mat4> bones(size_t(m.boneCount), Mat4::Identity());
    m.ComputeBoneTransforms(t, a, m.rootNode.get(), Mat4::Identity(), bones);
    return bones;
}

// The largest difference between two matching matrix elements, over all bones; it is not a length.
// Rotation and translation elements count alike, so one bone that moves is enough to make two
// poses differ, and equal poses give 0.
float Distance(const std::vector<Mat4>& a, const std::vector<Mat4>& b)
{
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int k = 0; k < 16; ++k)
            d = std::max(d, std::abs(a[i][k] - b[i][k]));
    return d;
}
} // namespace

TEST(GeneratedModels, EveryFileParsesWithItsPaletteAndNoErrorRecord)
{
    // The textures loaded below become GL objects, which need a current context.
    ASSERT_TRUE(GLContext::EnsureWindow());
    ASSERT_TRUE(fs::is_directory(ModelsFolder)) << "content not generated";
    GraphicsSystem& gs = GraphicsSystem::Instance();
    // The error log is shared by the whole process, so only its growth during this test counts.
    const size_t before = ErrorLog::Instance().m_records.size();
    size_t folders = 0;
    for (const auto& e : fs::directory_iterator(ModelsFolder))
        if (e.is_directory())
        {
            ++folders;
            gs.LoadModelFolderTextures(e.path().string());
        }
    // Parsing comes after the folders have been loaded and before the lookups below, which expect
    // finished meshes.
    ModelManager::Instance().ParseAll();
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), before);
    // Without a lower bound, an empty or half-generated folder would pass, since the loops below
    // would have little or nothing to check.
    ASSERT_GT(folders, 90u);
    // At least one model per folder; more are allowed, as the graphics system is a singleton that
    // may hold others already.
    EXPECT_GE(gs.models.size(), folders);
    for (const auto& e : fs::directory_iterator(ModelsFolder))
    {
        if (!e.is_directory())
            continue;
        const std::string file = e.path().filename().string() + ".lmf";
        Model* m = gs.FindModel(file);
        ASSERT_NE(m, nullptr) << file;
        EXPECT_TRUE(m->loadError.empty()) << file << ": " << m->loadError;
        ASSERT_FALSE(m->meshes.empty()) << file;
        // The diffuse pointers are checked after this call, which connects the meshes to the
        // textures loaded from the folders.
        m->BindMaterialTextures();
        for (const Mesh& mesh : m->meshes)
        {
            EXPECT_FALSE(mesh.indices.empty()) << file;
            ASSERT_NE(mesh.diffuse, nullptr) << file << " draws without its palette";
            // In GL, 0 is the name of no texture, so a non-zero id shows that the palette was
            // really created.
            EXPECT_NE(mesh.diffuse->id, 0u) << file;
        }
        for (int a = 0; a < 3; ++a)
            EXPECT_GT(Size(*m)[a], 0.0f) << file << " is flat along axis " << a;
    }
}

TEST(GeneratedModels, BoxesFitTheScalesTheGameGivesThem)
{
    // Scaled by the data to fixed sizes: the box must have those proportions.
    for (const char* f : {"Player_Animations_Test.lmf", "Player_Fishing_Animations.lmf"})
        ExpectSize(f, Vec3(133, 165, 59.28f), 0.05f);
    // Runs from NPC_02 to NPC_06. The five share one box, so a swap of the model does not change
    // the customer's size.
    for (int i = 2; i <= 6; ++i) // one customer entity takes any of the five
        ExpectSize("NPC_0" + std::to_string(i) + "_Animations.lmf", Vec3(133, 165, 44), 0.05f);
    for (const char* f : {"Zone1_OnionPatch.lmf", "Zone1_FullOnionPatch.lmf", "Zone1_FullCarrotPatch.lmf",
                          "Zone1_FullGingerPatch.lmf"})
        ExpectSize(f, Vec3(300, 37.096f, 300), 0.05f);
    ExpectSize("Zone1_FullSpringOnionPatch.lmf", Vec3(300, 50.65f, 300), 0.05f);
    // Scaled by their own box: sizes in world units, where the player is 165 tall.
    ExpectSize("Zone4_MeatShop_Lvl2.lmf", Vec3(700, 740, 560), 0.5f);
    // World sizes run to hundreds of units, so half a unit is close enough here, while the fixed
    // proportions above are held to 0.05.
    ExpectSize("Zone4_MeatShop_Lvl3.lmf", Vec3(700, 740, 560), 0.5f);
    for (const char* f : {"Knife.lmf", "Chopper.lmf", "Spatula.lmf", "Player_Hand.lmf", "CondimentSalt.lmf",
                          "CondimentPepper.lmf", "CondimentSugar.lmf", "BBQSkewer.lmf"})
    {
        auto m = Load(f);
        const Vec3 s = Size(*m);
        // The longest side is measured, so it does not matter along which axis a tool was
        // modelled.
        EXPECT_LE(std::max({s.x, s.y, s.z}), 40.0f) << f << " is bigger than a hand tool";
        EXPECT_GE(std::max({s.x, s.y, s.z}), 10.0f) << f << " is smaller than a hand tool";
    }
    // Harvested crops shown over the player's head, times the game's factors.
    const std::pair<const char*, float> crops[] = {{"Onion.lmf", 2.5f},
                                                   {"Carrot.lmf", 1.0f},
                                                   {"GingerWhole.lmf", 2.25f},
                                                   {"SpringOnionWhole.lmf", 1.75f},
                                                   {"FishWhole.lmf", 1.75f}};
    for (const auto& [f, factor] : crops)
    {
        // The limits apply after scaling: an onion with factor 2.5 must measure between 8 and 24
        // units itself, a carrot with factor 1 between 20 and 60. The temporary model lives until
        // the end of this statement, and Size returns its result by value.
        const Vec3 s = Size(*Load(f)) * factor;
        const float longest = std::max({s.x, s.y, s.z});
        EXPECT_GT(longest, 20.0f) << f;
        EXPECT_LT(longest, 60.0f) << f;
    }
}

TEST(GeneratedModels, FiguresHaveAHeadBodyAndLimbsThatMoveInEveryAnimationTheGameNames)
{
    const std::vector<std::string> customer = {"Idle", "Run", "CarryIdle", "CarryRun", "Eating", "Sitting", "Wave"};
    std::map<std::string, std::vector<std::string>> figures = {
        {"Player_Animations_Test.lmf", {"Idle", "Run", "CarryIdle", "CarryRun", "InteractIdle", "Plucking", "Shake"}},
        {"Player_Fishing_Animations.lmf", {"Idle", "FishingThrow", "FishingWait"}},
        {"Guide_Animations.lmf", {"Idle", "Wave"}},
        {"Dolbin_Animations.lmf", {"Idle", "Wave"}},
        {"Chef_Animations.lmf", {"Idle", "Cooking"}},
        {"Fisher_Animations.lmf", {"Idle", "FishingThrow", "FishingWait"}}};
    // The five customers get the same list, because one entity may show any of them and asks for
    // the same names.
    for (int i = 2; i <= 6; ++i)
        figures["NPC_0" + std::to_string(i) + "_Animations.lmf"] = customer;

    for (const auto& [file, names] : figures)
    {
        auto m = Load(file);
        // This stops the whole test, so figures later in the map's name order are not checked
        // after a file that fails to load.
        ASSERT_TRUE(m->loadError.empty()) << file << ": " << m->loadError;
        for (const char* bone : {"Hips", "Spine", "Head", "UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR",
                                 "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"})
            EXPECT_TRUE(m->boneMap.count(bone)) << file << " lacks " << bone;
        // Start poses of this figure alone; different figures may well share a pose.
        std::vector<std::vector<Mat4>> starts;
        for (const std::string& name : names)
        {
            const ModelAnimation* a = nullptr;
            for (const ModelAnimation& x : m->animations)
                if (x.name == name)
                    a = &x;
            ASSERT_NE(a, nullptr) << file << " lacks " << name;
            // With a duration of 0 the samples below would all fall on the first tick and prove
            // nothing.
            ASSERT_GT(a->duration, 0.0) << file << " " << name;
            const auto first = Pose(*m, *a, 0.0f);
            float moved = 0;
            // Three samples, because a swing may pass through its start pose halfway: with 40
            // ticks the poses at 10, 20 and 30 are compared with the one at 0, and the largest
            // difference counts.
            for (float f : {0.25f, 0.5f, 0.75f})
                moved = std::max(moved, Distance(first, Pose(*m, *a, float(a->duration) * f)));
            EXPECT_GT(moved, 0.005f) << file << " " << name << " stands still";
            // A loop ends where it starts, so it plays on without a jump; the throw is played once.
            if (name != "FishingThrow")
                EXPECT_LT(Distance(first, Pose(*m, *a, float(a->duration) - 1e-3f)), 0.01f) << file << " " << name;
            // Compares with each animation already seen, so each pair is checked once: seven names
            // make 21 comparisons. Only the start poses are compared, so two animations that begin
            // alike fail even if they part later.
            for (const auto& other : starts)
                EXPECT_GT(Distance(first, other), 0.01f) << file << " " << name << " looks like another animation";
            starts.push_back(first);
        }
    }
}
