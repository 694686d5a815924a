#pragma once
// Helpers for tests that build entities by hand: scripts added and found by
// class, hierarchy children, and pictures the texture manager knows without
// a GL context. A fixture derives from it to call them unqualified.
#include <string>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Graphics/Assets/TextureManager.h"

struct ScriptedEntities
{
    // A new script of class T on e (its script component made if missing).
    template <class T>
    static T* AddScript(Entity* e)
    {
        ScriptComponent* scripts = e->GetComponent<ScriptComponent>();
        if (!scripts)
            scripts = e->AddComponent<ScriptComponent>();
        return static_cast<T*>(scripts->AddScript(TypeName<T>()));
    }

    // e's script of class T, or null (also for a null e).
    template <class T>
    static T* Script(Entity* e)
    {
        ScriptComponent* scripts = e ? e->GetComponent<ScriptComponent>() : nullptr;
        return scripts ? scripts->GetScript<T>() : nullptr;
    }

    // Makes child the last hierarchy child of parent.
    static void Adopt(Entity* parent, Entity* child)
    {
        HierarchyComponent* h = parent->GetComponent<HierarchyComponent>();
        if (!h)
            h = parent->AddComponent<HierarchyComponent>();
        h->AddChild(child->GetHandle());
    }

    // A texture the texture manager knows by name, with this id or a fresh one.
    static void KnowTexture(const std::string& name, unsigned id)
    {
        TextureRecord record;
        record.id = id;
        record.fileName = name;
        TextureManager::Instance().FolderTextures()[name] = record;
    }
    static void KnowTexture(const std::string& name)
    {
        static unsigned id = 100;
        KnowTexture(name, ++id);
    }
};
