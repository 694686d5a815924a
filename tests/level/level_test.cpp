/*
 * Takes levels through their whole life: loading from files, starting, changing, saving, stopping
 * and destroying. Loading creates a level's scenes and entities but leaves them unstarted until
 * Start. Destroying an entity or removing a scene only marks it, and ProcessLifecycle frees it at
 * the end of the frame, so the tests check the state both before and after that call. Tags,
 * pending references, log records and the entity pool live in singletons shared by all levels,
 * which is why some checks look there and not at the level.
 */
#include <algorithm>

#include "Engine/Core/UpdateOrder.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "tests/level/LevelFixture.h"

namespace
{
// Gives the names in list order, so child lists of two scenes can be compared although their
// handles differ. A handle that no longer resolves shows up as "<null>" and fails the comparison
// instead of crashing it.
std::vector<std::string> Names(const std::list<Handle>& handles)
{
    std::vector<std::string> names;
    for (const Handle& h : handles)
        names.push_back(h.Get<Entity>() ? h.Get<Entity>()->name : "<null>");
    return names;
}

// Asks the registry and not the entity's own tag list, so it shows that loading registered the
// tag.
bool Tagged(const std::string& tag, const Entity* entity)
{
    TagRegistry& tags = TagRegistry::Instance();
    // The map holds one entry per tagged entity under the tag's index, so all entries with that
    // key have to be searched. An entity with two tags, such as Cloud, is found under both keys.
    auto range = tags.tagMap.equal_range(tags.GetTagIndex(tag));
    return std::any_of(range.first, range.second,
                       [&](const auto& entry) { return entry.second.template Get<Entity>() == entity; });
}
} // namespace

using LevelLoad = LevelFixture;

// Checks a freshly loaded level in full: scene names, entity counts, links, tags, scripts and the
// state before the start.
TEST_F(LevelLoad, BuildsScenesEntitiesReferencesAndTags)
{
    Level* level = Load("Farm");
    ASSERT_EQ(level->sceneNames, (std::vector<std::string>{"Main", "UI"}));
    // Each name is followed by a zero byte: 4 + 1 + 2 + 1 = 8. The length must be given, since a
    // string built from the literal alone would end at the first zero.
    EXPECT_EQ(level->sceneCombo, std::string("Main\0UI\0", 8));
    Scene* main = level->GetScene("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->EntityCount(), 5u);
    EXPECT_EQ(level->GetScene("UI")->EntityCount(), 1u);

    Entity* barn = Find(main, "Barn");
    Entity* door = Find(main, "Door");
    Entity* cloud = Find(main, "Cloud");
    ASSERT_TRUE(barn && door && cloud);
    // References were rebuilt from the file's ids to the new entities.
    EXPECT_EQ(Names(barn->GetComponent<HierarchyComponent>()->children), (std::vector<std::string>{"Door", "Cloud"}));
    EXPECT_EQ(door->GetComponent<HierarchyComponent>()->parent, barn->GetHandle());
    EXPECT_NE(barn->entityID, 12); // ids are handed out afresh
    EXPECT_EQ(barn->scene, main);

    EXPECT_TRUE(Tagged("Building", barn));
    EXPECT_TRUE(Tagged("Building", cloud));
    EXPECT_TRUE(Tagged("Sky", cloud));
    EXPECT_FALSE(Tagged("Sky", barn));

    ScriptComponent* scripts = cloud->GetComponent<ScriptComponent>();
    ASSERT_NE(scripts, nullptr);
    EXPECT_NE(scripts->GetScript("CloudBehaviour"), nullptr);

    // Nothing is started before the level becomes current.
    for (const auto& entry : main->entities)
        EXPECT_EQ(entry.second.state, EntityRecord::New);
    // Both tables must be empty once loading is done, so ids from this file cannot be matched by
    // the next file that uses the same numbers.
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
    EXPECT_EQ(HandleRemap::Instance().EntityCount(), 0u);
}

// Follows one level from start to stop, with a subtree destroyed and an entity created within the
// same frame.
TEST_F(LevelLoad, StartRunsLifecycleAndDestroysSubtreeAtEndOfFrame)
{
    Level* level = Load("Farm");
    level->OnLoad();
    level->Start();
    Scene* main = level->GetScene("Main");
    EXPECT_EQ(main->state, Scene::StateActive);
    for (const auto& entry : main->entities)
        EXPECT_EQ(entry.second.state, EntityRecord::Started);

    Entity* barn = Find(main, "Barn");
    const Handle barnHandle = barn->GetHandle();
    // Door's handle is taken now because destroying Barn takes its children along, and a handle
    // can still be asked after its entity is gone, where a pointer could not.
    const Handle doorHandle = main->FindEntityByName("Door");
    main->DestroyEntity(barnHandle);
    main->DestroyEntity(barnHandle); // twice in a frame frees once
    // Marked, still alive until the lifecycle pass.
    EXPECT_NE(barnHandle.Get(), nullptr);
    // Neither call has removed anything yet, so all five entities still count.
    EXPECT_EQ(main->EntityCount(), 5u);

    // An entity created during the frame starts in the same pass.
    Handle fresh = main->CreateEntity();
    fresh.Get<Entity>()->scene = main;
    level->ProcessLifecycle();

    EXPECT_EQ(barnHandle.Get(), nullptr);
    EXPECT_EQ(doorHandle.Get(), nullptr);
    // Of the five entities Barn, Door and Cloud are gone, which leaves two, plus the one created
    // above.
    EXPECT_EQ(main->EntityCount(), 3u); // Camera, Sun and the new one
    EXPECT_EQ(main->entities.at(fresh.Get<Entity>()->entityID).state, EntityRecord::Started);

    level->Stop();
    for (const auto& entry : main->entities)
        EXPECT_EQ(entry.second.state, EntityRecord::ToBeRemoved);
    // A stopped scene must also have left the list of active scenes, which is shared between
    // levels.
    EXPECT_TRUE(std::find(ActiveSceneList::Instance().scenes.begin(), ActiveSceneList::Instance().scenes.end(), main) ==
                ActiveSceneList::Instance().scenes.end());
}

// The link to the parent is cut when the child is marked, not when it is freed, so code that walks
// Barn's children later in the frame no longer meets Door.
TEST_F(LevelLoad, DestroyingAChildDetachesItAtOnce)
{
    Level* level = Load("Farm");
    level->Start();
    Scene* main = level->GetScene("Main");
    Entity* barn = Find(main, "Barn");
    main->DestroyEntity(main->FindEntityByName("Door"));
    EXPECT_EQ(Names(barn->GetComponent<HierarchyComponent>()->children), (std::vector<std::string>{"Cloud"}));
    level->ProcessLifecycle();
    EXPECT_EQ(main->EntityCount(), 4u);
}

// Writes a scene through the entities' own Serialize, loads it as a second level and compares the
// two entity by entity.
TEST_F(LevelLoad, SavedSceneLoadsBackTheSame)
{
    Level* level = Load("Farm");
    Scene* main = level->GetScene("Main");
    // Changes the live entity, so the copy has to carry a value set in memory.
    Find(main, "Door")->GetComponent<Transform>()->ltrans_ = Vec3(0.0f, 0.5f, 1.5f);

    {
        // The handle sits in its own block because the file is written when it is released, and
        // that must happen before the copy is loaded.
        XMLHandle out;
        ASSERT_TRUE(out.Open("Data/Scenes/Copy_Main.xml", "Scene", XMLFlags::Save | XMLFlags::Create));
        out.SetAttribute("Name", "Main");
        for (const auto& entry : main->entities)
        {
            XMLHandle element = out.GetOrAddChild("Entity", 2);
            entry.second.handle.Get<Entity>()->Serialize(element);
        }
    } // written on release
    {
        std::ofstream("Data/Levels/Copy.xml") << "<Level><Main/></Level>\n";
    }
    // The first level has to stay alive beside the copy, as the loop below reads entities of both.
    Level* copy = Load("Copy");
    Scene* again = copy->GetScene("Main");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->EntityCount(), main->EntityCount());
    for (const auto& entry : main->entities)
    {
        const Entity* a = entry.second.handle.Get<Entity>();
        // Entities are paired by name because loading hands out new ids. This needs the names
        // within the scene to be unique.
        const Entity* b = Find(again, a->name);
        ASSERT_NE(b, nullptr) << a->name;
        EXPECT_EQ(a->tags, b->tags) << a->name;
        EXPECT_EQ(a->ComponentCount(), b->ComponentCount()) << a->name;
        const Transform* ta = a->GetComponent<Transform>();
        const Transform* tb = b->GetComponent<Transform>();
        ASSERT_TRUE(ta && tb);
        // The comparison is exact, without a tolerance, so the saved text must give back the same
        // floats for these values.
        EXPECT_EQ(ta->trans_, tb->trans_) << a->name;
        EXPECT_EQ(ta->ltrans_, tb->ltrans_) << a->name;
        EXPECT_EQ(ta->local_, tb->local_) << a->name;
        const HierarchyComponent* ha = a->GetComponent<HierarchyComponent>();
        const HierarchyComponent* hb = b->GetComponent<HierarchyComponent>();
        // Either both entities have a hierarchy or neither has; the child lists are compared only
        // in the first case.
        ASSERT_EQ(ha == nullptr, hb == nullptr) << a->name;
        if (ha)
            EXPECT_EQ(Names(ha->children), Names(hb->children)) << a->name;
    }
}

// Each scene of this level has a different kind of damage. The rest must still load, and each
// problem must leave exactly one log record, neither none nor one per frame or entity.
TEST_F(LevelLoad, BadInputLoadsTheRestAndLogsEachProblemOnce)
{
    Level* level = Load("Broken");
    ASSERT_EQ(level->sceneNames, (std::vector<std::string>{"Gone", "Odd", "Cut"}));
    // A scene that could not be read still exists in the level, with no entities, so looking it up
    // does not give null.
    EXPECT_EQ(level->GetScene("Gone")->EntityCount(), 0u);
    EXPECT_EQ(LogCount("Broken_Gone"), 1);

    Scene* odd = level->GetScene("Odd");
    EXPECT_EQ(odd->EntityCount(), 5u);
    Entity* ghost = Find(odd, "Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->HasComponent<Transform>());
    EXPECT_EQ(LogCount("WarpDrive"), 1);
    EXPECT_EQ(LogCount("NoSuchBehaviour"), 1);
    // A parent id that the file does not hold becomes no parent.
    EXPECT_TRUE(Find(odd, "Orphan")->GetComponent<HierarchyComponent>()->parent.IsNull());
    // The space after 77 is part of the search text, so a record about an entity such as 770 would
    // not be counted.
    EXPECT_EQ(LogCount("Reference to entity 77 "), 1);
    ASSERT_NE(Find(odd, "Greedy"), nullptr);
    // The count written in the file must not decide the size of the list. The limit of 1000 is
    // only a loose bound, far below the two billion claimed.
    EXPECT_LT(Find(odd, "Greedy")->GetComponent<HierarchyComponent>()->children.size(), 1000u);
    EXPECT_EQ(LogCount("Children count 2000000000"), 1);
    EXPECT_NE(Find(odd, "Plain"), nullptr);

    // The truncated file keeps what parsed before the cut.
    EXPECT_NE(Find(level->GetScene("Cut"), "Whole"), nullptr);
    EXPECT_EQ(LogCount("Broken_Cut"), 1);
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
}

// A level is returned even when its file does not exist. It keeps the name it was asked for, so
// callers get an empty level and not null.
TEST_F(LevelLoad, MissingLevelFileGivesLevelWithoutScenes)
{
    Level* level = Load("Nowhere");
    EXPECT_TRUE(level->scenes.empty());
    EXPECT_EQ(level->name, "Nowhere");
}

// fileName comes from the load and does not follow later changes to name.
TEST_F(LevelLoad, RenamedLevelKeepsTheNameItsFilesAreStoredUnder)
{
    Level* level = Load("Farm");
    level->name = "Renamed";
    EXPECT_EQ(level->fileName, "Farm");
}

TEST_F(LevelLoad, SceneListedTwiceIsReadTwiceAndGetSceneFindsTheFirst)
{
    std::ofstream("Data/Levels/Twice.xml") << "<Level><Main/><Main/></Level>\n";
    // Scene files are found by level name, underscore, scene name, so the copy is what makes
    // "Main" readable for the level "Twice".
    std::filesystem::copy_file("Data/Scenes/Farm_Main.xml", "Data/Scenes/Twice_Main.xml");
    Level* level = Load("Twice");
    ASSERT_EQ(level->scenes.size(), 2u);
    EXPECT_EQ(level->GetScene("Main"), &level->scenes.front());
    EXPECT_EQ(level->scenes.back().EntityCount(), 5u);
}

// Each component reads the first element of its type's name wherever the
// list has it: after the component it was made for, after a comment, twice.
TEST_F(LevelLoad, EachComponentReadsTheFirstElementOfItsName)
{
    std::ofstream("Data/Levels/Order.xml") << "<Level><Main/></Level>\n";
    std::ofstream("Data/Scenes/Order_Main.xml")
        << "<Scene Name=\"Main\"><Entity EntityID=\"4\" Name=\"Lamp\" ArchetypeID=\"\"><ComponentList>"
           "<!-- spark --><ParticleEmitter><radius radius=\"4.000000\" /></ParticleEmitter>"
           "<Transform><trans_ x=\"1.000000\" y=\"2.000000\" z=\"3.000000\" /></Transform>"
           "<ParticleEmitter><radius radius=\"9.000000\" /></ParticleEmitter>"
           "<Transform><trans_ x=\"7.000000\" y=\"7.000000\" z=\"7.000000\" /></Transform>"
           "</ComponentList><Tags><Tag Value=\"Sky\" /></Tags></Entity>"
           "<Entity EntityID=\"5\" Name=\"Bare\" ArchetypeID=\"\"><ComponentList><ParticleEmitter />"
           "</ComponentList></Entity></Scene>\n";
    Level* level = Load("Order");
    Entity* lamp = Find(level->GetScene("Main"), "Lamp");
    ASSERT_NE(lamp, nullptr);
    // The emitter comes after a comment and before the first Transform in the list. Reading by
    // position or taking the last match would give something other than 4.
    EXPECT_EQ(lamp->GetComponent<ParticleEmitter>()->radius, 4.0f);
    EXPECT_EQ(lamp->GetComponent<Transform>()->trans_, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Tagged("Sky", lamp));
    // A Transform made only for the emitter keeps its defaults.
    Entity* bare = Find(level->GetScene("Main"), "Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetComponent<Transform>()->trans_, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(bare->GetComponent<ParticleEmitter>()->radius, 0.0f);
}

// Removal has two stages: the name lists change at once, while the scene stays in the level,
// deactivated, until the lifecycle pass erases it.
TEST_F(LevelLoad, RemovedSceneStopsAndIsErasedAtEndOfFrame)
{
    Level* level = Load("Farm");
    level->Start();
    level->RemoveScene("UI");
    EXPECT_EQ(level->sceneNames, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(level->sceneCombo, std::string("Main\0", 5));
    // The scene can still be found here although its name has left sceneNames, so pointers to it
    // hold until the end of the frame.
    ASSERT_NE(level->GetScene("UI"), nullptr);
    EXPECT_EQ(level->GetScene("UI")->state, Scene::StateDeactivated);
    level->ProcessLifecycle();
    EXPECT_EQ(level->GetScene("UI"), nullptr);
    EXPECT_EQ(level->scenes.size(), 1u);
}

// Builds the level by hand instead of through Load, because the test destroys it itself and has to
// measure the pool around that.
TEST_F(LevelLoad, DestroyFreesNeverStartedEntities)
{
    // The pool is shared by everything in the process, so the checks are relative to this count
    // and do not assume an empty pool.
    const std::uint32_t before = EntityPool::Instance().Pool().Live();
    Level* level = Level::Create("Farm");
    {
        XMLHandle file;
        ASSERT_TRUE(file.Open("Data/Levels/Farm.xml", "Level", XMLFlags::Read));
        level->LoadScenes(file);
    }
    // Five entities in Main and one in UI. None was started, and Destroy must free them without a
    // lifecycle pass.
    EXPECT_EQ(EntityPool::Instance().Pool().Live(), before + 6);
    level->Destroy();
    EXPECT_EQ(EntityPool::Instance().Pool().Live(), before);
}

// Undo history is kept per level: a reload, which usually builds the new level
// where the old one lived, must still read as another level.
TEST_F(LevelLoad, ALevelBuiltWhereADestroyedOneLivedIsToldApart)
{
    Level* first = Level::Create("Farm");
    // Address and serial are copied out before Destroy, since the object cannot be read
    // afterwards. The address serves only for comparison.
    const void* memory = first;
    const std::uint64_t serial = first->serial;
    first->Destroy();
    Level* second = Level::Create("Farm");
    // Confirms that the memory really was reused; otherwise the different serials would say
    // nothing about two levels at one address.
    EXPECT_EQ(static_cast<void*>(second), memory);
    EXPECT_NE(second->serial, serial);
    second->Destroy();
}
