#pragma once

#include <gtest/gtest.h>
#include <string>

#include "Editor/Editor.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "tests/support/EngineTables.h"
#include "tests/support/TempFolder.h"

// An edited level with one scene "Scn", the editor in edit mode on it, and
// empty undo stacks; everything is put back afterwards. Runs in a temp folder.
class UndoDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool tables = (LoadEngineTables(), true);
        (void)tables;
        Editor& editor = Editor::Instance();
        savedMode = editor.mode;
        savedLevel = editor.editedLevel;
        editor.mode = Editor::EditModeBit;
        level = Level::Create("UndoDataLevel");
        scene = level->AddScene("Scn");
        editor.editedLevel = level;
        UMRManager::Instance().Clear();
    }

    void TearDown() override
    {
        UMRManager::Instance().Clear();
        Editor& editor = Editor::Instance();
        editor.mode = savedMode;
        editor.editedLevel = savedLevel;
        editor.editorEntity = Handle{};
        level->Destroy();
    }

    // A new entity of the given scene (the fixture's by default).
    Handle NewEntity(Scene* in = nullptr)
    {
        Scene* s = in ? in : scene;
        Handle h = s->CreateEntity();
        h.Get<Entity>()->scene = s;
        return h;
    }

    template <class T>
    T* AddScript(Handle entity)
    {
        Entity* e = entity.Get<Entity>();
        ScriptComponent* scripts = e->HasComponent<ScriptComponent>() ? e->GetComponent<ScriptComponent>()
                                                                      : e->AddComponent<ScriptComponent>();
        return dynamic_cast<T*>(scripts->AddScript(TypeName<T>()));
    }

    static UMRManager& Undo() { return UMRManager::Instance(); }

    TempFolder folder{"undo_data", TempFolder::Enter};
    Level* level = nullptr;
    Scene* scene = nullptr;
    unsigned savedMode = 0;
    Level* savedLevel = nullptr;
};
