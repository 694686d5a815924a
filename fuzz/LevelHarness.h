#pragma once
// The engine as the game has it once start-up is done, without a window:
// components and scripts registered, the dispatcher's workers running. A level
// built from fuzzed files is started, runs two frames, stops and is destroyed.
#include "Engine/Core/Dispatcher.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Core/UpdateOrder.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Graphics/Frame/BillboardRenderer.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "fuzz/FuzzSupport.h"

namespace Fuzz
{
inline void StartEngine(const char* name)
{
    static const bool started = [name] {
        EnterTempFolder(name, {"Data/Levels", "Data/Scenes", "Data/Archetypes", "Data/EntityTags"});
        std::ofstream("Data/EntityTags/Tags.xml") << "<Tags><Tag Value=\"PauseMenu\"/><Tag Value=\"Player\"/></Tags>";
        ScriptRegistry::RegisterAll();
        Factory::Instance().RegisterComponents();
        TagRegistry::Instance().Load();
        Dispatcher::Instance().Init(2);
        return true;
    }();
    (void)started;
}

// What a frame's update and lifecycle pass do with the level, twice; then
// the level goes as at a level change.
inline void RunTwoFramesAndDestroy(Level* level)
{
    level->OnLoad();
    level->Start();
    FrameClock& clock = FrameClock::Instance();
    for (int frame = 0; frame < 2; ++frame)
    {
        clock.BeginFrame();
        UpdateOrderDetails::Update(ActiveSceneList::Instance());
        level->ProcessLifecycle();
        clock.EndFrame();
    }
    level->Stop();
    level->Unload();
    level->Destroy();
    TagRegistry::Instance().ClearEntities();
    HandleRemap::Instance().Clear();
    // Nothing draws here: the queued sprites and billboards are dropped.
    UIDrawItem sprite;
    while (SpriteRenderer::Instance().PopItem(sprite))
    {}
    BillboardDrawItem billboard;
    while (BillboardRenderer::Instance().PopItem(billboard))
    {}
    ForgetRecords();
}
} // namespace Fuzz
