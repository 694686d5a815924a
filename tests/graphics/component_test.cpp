/*
 * Checks that light and camera components survive being written to XML and read back, and that
 * they keep their registries right. In both tests one component serializes into a document and
 * another reads it. The registries are singletons, so each test clears its own at the start and at
 * the end.
 */
#include <gtest/gtest.h>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "tests/support/TestEntity.h"

TEST(LightComponentData, RoundTripAndSecondSunBecomesNone)
{
    LightRegistry::Instance().Clear();
    TestEntity a, b;
    LightComponent* la = a.entity->AddComponent<LightComponent>();
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(la->light.type, 3); // a new light lights nothing
    EXPECT_FLOAT_EQ(la->light.linear, 0.1f);
    // Setting the type by hand does not claim the sun's role; reading a light of type 0 does. So
    // first can still take the role below, although la already has type 0.
    la->light.type = 0;
    la->light.isActive = true;
    la->light.intensity = 0.75f;
    la->light.color = Vec3(1, 0.5f, 0.25f);
    la->light.direction = Vec3(0.2f, -1, 0.1f);
    la->light.innerCone = 12.5f;
    la->light.outerCone = 20;
    la->light.linear = 0.3f;
    la->light.quadratic = 0.02f;
    XMLHandle doc = MemoryRoot();
    la->Serialize(doc);
    // A round trip would still pass if writer and reader renamed a node together, so the stored
    // names are checked as well.
    for (const char* name :
         {"type", "isActive", "intensity", "color", "direction", "innerCone", "outerCone", "linear", "quadratic"})
        EXPECT_FALSE(doc.Child(name).IsNull()) << name;

    LightComponent* lb = b.entity->AddComponent<LightComponent>();
    // A local component built directly on the entity. Declared after a and b, it is destroyed
    // before them.
    LightComponent first(a.entity);
    first.Deserialize(doc); // the first sun read takes the role
    lb->Deserialize(doc);   // a second one becomes type 3
    EXPECT_EQ(first.light.type, 0);
    EXPECT_EQ(lb->light.type, 3);
    EXPECT_EQ(lb->light.direction, la->light.direction);
    EXPECT_FLOAT_EQ(lb->light.innerCone, 12.5f);
    EXPECT_FLOAT_EQ(lb->light.quadratic, 0.02f);
    EXPECT_TRUE(lb->light.isActive);
    EXPECT_EQ(LightRegistry::Instance().GetDirectionalLight(), &first.light);

    // Destroying a component removes its light.
    const size_t before = LightRegistry::Instance().Count();
    b.entity->RemoveComponent<LightComponent>();
    EXPECT_EQ(LightRegistry::Instance().Count(), before - 1);
    LightRegistry::Instance().Clear();
}

TEST(CameraComponent, RoundTripAndRegistrationOnce)
{
    CameraManager::Instance().Clear();
    TestEntity e;
    Camera* cam = e.entity->AddComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);
    cam->cam_name = "StoveCamera";
    cam->fieldOfView = 45;
    XMLHandle doc = MemoryRoot();
    cam->Serialize(doc);
    TestEntity f;
    Camera* copy = f.entity->AddComponent<Camera>();
    copy->Deserialize(doc);
    EXPECT_EQ(copy->cam_name, "StoveCamera");
    EXPECT_FLOAT_EQ(copy->fieldOfView, 45.0f);

    Transform* t = f.entity->GetComponent<Transform>();
    // Different numbers on each axis show the mapping: rotation x, y and z become pitch, yaw and
    // roll.
    t->trans_ = Vec3(1, 2, 3);
    t->rot_ = Vec3(10, 20, 30);
    // Registering copies the transform into the manager's camera, so the later move to (9, 9, 9)
    // does not reach it.
    copy->RegisterCamera();
    CameraBase* registered = CameraManager::Instance().GetCamera("StoveCamera");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(copy->camera, registered);
    EXPECT_FLOAT_EQ(registered->fov, 45.0f);
    EXPECT_EQ(registered->position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(registered->pitch, 10.0f);
    EXPECT_FLOAT_EQ(registered->yaw, 20.0f);
    EXPECT_FLOAT_EQ(registered->roll, 30.0f);
    t->trans_ = Vec3(9, 9, 9);
    copy->RegisterCamera(); // later starts change nothing
    EXPECT_EQ(registered->position, Vec3(1, 2, 3));
    // A second component of the same name shares the camera.
    cam->RegisterCamera();
    EXPECT_EQ(cam->camera, registered);
    CameraManager::Instance().Clear();
}
