// A level is destroyed oldest entity first: the component pools list their
// live components in the order they were made, so releasing them in that
// order keeps the destruction of a level linear in its size, whatever its
// size (a level of 100,000 models took minutes to go in any other order).
#include "tests/level/LevelFixture.h"

#include <algorithm>

#include "Engine/Entity/ComponentPool.h"
#include "Engine/Entity/Transform.h"

TEST_F(LevelFixture, LevelIsDestroyedOldestEntityFirst)
{
    const std::size_t transformsBefore = ComponentPool<Transform>::Instance().LiveCount();
    Level* level = Empty("Order");
    std::vector<void*> made;
    for (const char* sceneName : {"Main", "UI"})
    {
        Scene* scene = level->AddScene(sceneName);
        for (int i = 0; i < 300; ++i)
        {
            Handle handle = scene->CreateEntity();
            Entity* e = handle.Get<Entity>();
            e->scene = scene;
            e->AddComponent<Transform>();
            made.push_back(handle.slot);
        }
    }
    level->Start();
    level->Stop();
    levels.clear();
    level->Destroy();
    EXPECT_EQ(ComponentPool<Transform>::Instance().LiveCount(), transformsBefore);

    // Freed slots come back last in, first out: new entities take them in the
    // reverse of the order they were freed in.
    std::vector<Handle> again;
    for (std::size_t i = 0; i < made.size(); ++i)
        again.push_back(EntityPool::Allocate(static_cast<std::int32_t>(i + 1)));
    std::vector<void*> reused;
    for (const Handle& h : again)
        reused.push_back(h.slot);
    std::reverse(reused.begin(), reused.end());
    EXPECT_EQ(reused, made);
    for (const Handle& h : again)
        EntityPool::Free(h);
}
