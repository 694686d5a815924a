// A small farm scene, kept as a fixture of the engine's first drawn scene: its
// data must name models the registry knows, give the "FPS" camera a view of
// them and light them.
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"

namespace
{
namespace fs = std::filesystem;

const std::string kScene = std::string(HW_SOURCE_DIR) + "/tests/level/homestead/Data/Scenes/Homestead_Main.xml";

Vec3 ReadVec3(const pugi::xml_node& n, const Vec3& fallback)
{
    if (!n)
        return fallback;
    return Vec3(n.attribute("x").as_float(fallback.x), n.attribute("y").as_float(fallback.y),
                n.attribute("z").as_float(fallback.z));
}

struct SceneModel
{
    std::string entity;
    std::string model;
    Vec3 position; // world position when the entity stores one
    Vec3 scale{1, 1, 1};
    bool placed = false;
};

class HomesteadSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.load_file(kScene.c_str())) << kScene;
        scene = doc.child("Scene");
        ASSERT_TRUE(scene);
        for (pugi::xml_node e : scene.children("Entity"))
        {
            pugi::xml_node list = e.child("ComponentList");
            if (pugi::xml_node mr = list.child("ModelRenderer"))
            {
                SceneModel m;
                m.entity = e.attribute("Name").as_string();
                m.model = mr.child("m_modelName").attribute("m_modelName").as_string();
                pugi::xml_node t = list.child("Transform");
                m.placed = bool(t.child("trans_")) && !t.child("local_").attribute("local_").as_bool();
                m.position = ReadVec3(t.child("trans_"), Vec3());
                m.scale = ReadVec3(t.child("sca_"), Vec3(1, 1, 1));
                models.push_back(m);
            }
        }
    }

    pugi::xml_document doc;
    pugi::xml_node scene;
    std::vector<SceneModel> models;
};
} // namespace

// The registry keys models by their .lmf file name, extension included.
TEST_F(HomesteadSceneTest, EveryModelNameIsARegistryKey)
{
    ASSERT_FALSE(models.empty());
    const fs::path modelsDir = fs::path(HW_SOURCE_DIR) / "Assets/Models";
    const bool generated = fs::is_directory(modelsDir);
    for (const SceneModel& m : models)
    {
        EXPECT_EQ(fs::path(m.model).extension(), ".lmf") << m.entity << " names \"" << m.model << "\"";
        if (!generated)
            continue;
        bool found = false;
        for (const auto& folder : fs::directory_iterator(modelsDir))
            found = found || fs::exists(folder.path() / m.model);
        EXPECT_TRUE(found) << m.entity << ": no model file " << m.model;
    }
}

// The scene camera takes over the start-up "FPS" camera, whose positive pitch looks down.
TEST_F(HomesteadSceneTest, FpsCameraSeesEveryPlacedModel)
{
    pugi::xml_node camera;
    for (pugi::xml_node e : scene.children("Entity"))
        if (pugi::xml_node c = e.child("ComponentList").child("Camera");
            c && std::string(c.child("cam_name").attribute("cam_name").as_string()) == "FPS")
            camera = e;
    ASSERT_TRUE(camera) << "no Camera component named FPS";
    pugi::xml_node list = camera.child("ComponentList");
    const Vec3 position = ReadVec3(list.child("Transform").child("trans_"), Vec3());
    const Vec3 rot = ReadVec3(list.child("Transform").child("rot_"), Vec3());
    const float fov = list.child("Camera").child("fieldOfView").attribute("fieldOfView").as_float(60.0f);

    const Mat4 clip = GraphicsSystem::Perspective(fov, 16.0f / 9.0f) * CameraBase::FPSView(rot.y, rot.x, position);
    int placed = 0;
    for (const SceneModel& m : models)
    {
        if (!m.placed)
            continue;
        ++placed;
        const Vec4 c = clip * Vec4(m.position, 1.0f);
        ASSERT_GT(c.w, 0.0f) << m.entity << " is behind the camera";
        EXPECT_LT(std::fabs(c.x / c.w), 1.0f) << m.entity << " is off screen sideways";
        EXPECT_LT(std::fabs(c.y / c.w), 1.0f) << m.entity << " is off screen vertically";
    }
    EXPECT_GT(placed, 0);
}

// Models are fitted into the unit cube around their origin, so a model stands on
// the ground when its height is half its y scale.
TEST_F(HomesteadSceneTest, PlacedModelsStandOnTheGround)
{
    for (const SceneModel& m : models)
        if (m.placed)
            EXPECT_NEAR(m.position.y - 0.5f * m.scale.y, 0.0f, 1e-4f) << m.entity;
}

TEST_F(HomesteadSceneTest, HasAnActiveDirectionalLight)
{
    int suns = 0;
    for (pugi::xml_node e : scene.children("Entity"))
    {
        pugi::xml_node l = e.child("ComponentList").child("LightComponent");
        if (!l || l.child("type").attribute("type").as_int(3) != 0)
            continue;
        ++suns;
        EXPECT_TRUE(l.child("isActive").attribute("isActive").as_bool());
        EXPECT_GT(l.child("intensity").attribute("intensity").as_float(), 0.0f);
        const Vec3 d = ReadVec3(l.child("direction"), Vec3());
        EXPECT_LT(d.y, 0.0f) << "the sun must shine downwards";
    }
    EXPECT_EQ(suns, 1);
}
