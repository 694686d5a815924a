/*
 * Gives each test a running audio manager with one short and one long sound, plus helpers that
 * place emitters and listeners on the x axis, so a distance is just a difference of two numbers.
 * The sound files must exist before the manager's Init, which lists the folder. Teardown goes the
 * other way: entities first, then the manager, then the folder.
 */
#pragma once
// A sound folder, the audio manager on the dummy driver, and entities with
// sound components placed in one scene.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEntity.h"
#include "tests/support/TestWav.h"

class SoundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        temp = std::make_unique<TempFolder>("audio_component");
        folder = temp->Path();
        WriteTestWav((folder / "Audio_Blip.wav").string(), 50);
        WriteTestWav((folder / "Audio_Fire.wav").string(), 3000);
        AudioManager& a = AudioManager::Instance();
        a.soundFolder = folder.string() + "/";
        a.Init();
        ASSERT_TRUE(AudioManager::IsReady());
    }

    void TearDown() override
    {
        // Components hold sound handles and listener registrations, so they go while the manager
        // and both scenes still exist; the last placed goes first.
        while (!entities.empty())
            entities.pop_back();
        AudioManager::Instance().Shutdown();
        AudioManager::Instance().soundFolder = "Assets/Audio/";
        temp.reset();
    }

    // An entity of the scene at x with a sound component.
    SoundComponent* Place(float x, bool listener = false, Scene* in = nullptr)
    {
        // The vector owns the entities through pointers, so the component returned here stays
        // valid when later calls make the vector grow.
        entities.push_back(std::make_unique<TestEntity>());
        Entity* e = entities.back()->entity;
        e->scene = in ? in : &scene;
        SoundComponent* c = e->AddComponent<SoundComponent>();
        e->GetComponent<Transform>()->trans_ = Vec3(x, 0.0f, 0.0f);
        c->listener = listener;
        // Starting is what registers a listener; plain emitters are left unstarted and are updated
        // by hand.
        if (listener)
            c->Start();
        return c;
    }

    static SoundEntry& AddEntry(SoundComponent* c, const std::string& name)
    {
        // With these values the volume drops by 0.1 per unit between 2 and 10.
        SoundEntry& e = c->AddSound(name);
        e.innerdist = 2.0f;
        e.outerdist = 10.0f;
        e.minvolume = 0.2f;
        e.maxvolume = 1.0f;
        return e;
    }

    static void MoveTo(SoundComponent* c, float x) { c->transform->trans_ = Vec3(x, 0.0f, 0.0f); }

    static float Volume(const SoundHandle& h)
    {
        // Stays at -1 when the handle has no channel, which no real volume can be mistaken for.
        float v = -1.0f;
        if (Platform::Channel* c = h.GetChannel())
            c->GetVolume(&v);
        return v;
    }

    std::unique_ptr<TempFolder> temp;
    std::filesystem::path folder;
    Scene scene{nullptr, "SoundTestScene"};
    Scene otherScene{nullptr, "OtherScene"};
    std::vector<std::unique_ptr<TestEntity>> entities;
};
