#pragma once
// What the outdoor tests that play the shipped levels share: where their
// pictures go and putting the player somewhere before a walk.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Game/GameController.h"

namespace OutdoorVisit
{
// "<build>/tests/<kind>/<the test's parameter name>", next to the test executable.
inline std::filesystem::path PictureFolder(const std::string& kind)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = (ec ? fs::current_path() : exe.parent_path()) / kind;
    if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
    {
        const std::string name = test->name();
        dir /= name.substr(name.find('/') + 1);
    }
    return dir;
}

// The player stands at (x, z) on the ground, at rest.
inline void PutPlayer(Vec2 at)
{
    Entity* player = GameController::Instance().player;
    if (!player)
        return;
    if (Transform* t = player->GetComponent<Transform>())
    {
        t->trans_.x = at.x;
        t->trans_.z = at.y;
    }
    if (RigidBodyComponent* body = player->GetComponent<RigidBodyComponent>())
        body->velocity = Vec3();
}
} // namespace OutdoorVisit
