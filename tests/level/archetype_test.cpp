/*
 * Checks how the factory stores an entity tree as an archetype, builds instances from it and keeps
 * them in step when it is applied, reverted to or deleted. Each test starts in the Farm level with
 * one archetype, Crate, at index 0; a Box saved by a test comes after it at index 1. Entities
 * carry that index, or -1 for none, so the tests compare it with the name list, the combo text and
 * the files. Factory and XMLCache are shared between tests, so whatever a test saves has to be
 * dropped again.
 */
#include <algorithm>
#include <fstream>

#include "Editor/ArchetypeEditor.h"
#include "Engine/Core/Application.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "tests/level/LevelFixture.h"

namespace
{
// Keeps the children's order, so comparing the result checks order as well as content. A handle
// that no longer resolves shows up as "<null>" in the failure text instead of crashing the test.
std::vector<std::string> Names(const std::list<Handle>& handles)
{
    std::vector<std::string> names;
    for (const Handle& h : handles)
        names.push_back(h.Get<Entity>() ? h.Get<Entity>()->name : "<null>");
    return names;
}
} // namespace

class ArchetypeTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        level = Load("Farm");
        main = level->GetScene("Main");
        Application::Instance().m_currentLevel = level;
        Application::Instance().m_levelNames = {"Farm"};
    }
    void TearDown() override
    {
        // Cleared before the base class destroys the level, so Application never holds a pointer
        // to a destroyed one.
        Application::Instance().m_currentLevel = nullptr;
        Application::Instance().m_levelNames.clear();
        // Handles go before the cached documents they point into.
        Factory::Instance().archetypeDocuments.clear();
        // These two names are used by several tests under the same relative path, so a cached tree
        // could otherwise turn up in the next test. Tests that save under other names discard
        // those themselves.
        for (const char* saved : {"Box", "Crate"})
            XMLCache::Instance().Discard(std::string("Data/Archetypes/") + saved + ".xml");
        LevelFixture::TearDown();
    }

    // Builds in the Main scene. An unknown name does not give null but an entity without
    // components, so a misspelt name shows only in later checks.
    Entity* Spawn(const std::string& name)
    {
        return Factory::Instance().CreateFromArchetype(name, *main).Get<Entity>();
    }

    Level* level = nullptr;
    Scene* main = nullptr;
};

TEST_F(ArchetypeTest, InstanceTakesTheArchetypeNameAndBuildsItsTree)
{
    Factory& factory = Factory::Instance();
    EXPECT_EQ(factory.archetypeNames, (std::vector<std::string>{"Crate"}));
    // Every name in the combo text ends in its own zero. The length is passed because std::string
    // would otherwise stop at the first zero: five letters and one zero make 6.
    EXPECT_EQ(factory.archetypeCombo, std::string("Crate\0", 6));

    Entity* crate = Spawn("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name, "Crate"); // not the stored "StoredCrate"
    EXPECT_EQ(crate->archetypeIndex, 0);
    HierarchyComponent* hierarchy = crate->GetComponent<HierarchyComponent>();
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_TRUE(hierarchy->parent.IsNull());
    ASSERT_EQ(Names(hierarchy->children), (std::vector<std::string>{"Lid"}));
    Entity* lid = hierarchy->children.front().Get<Entity>();
    // A child carries the index of the archetype it was built from, the same as the top's, not one
    // of its own.
    EXPECT_EQ(lid->archetypeIndex, 0);
    EXPECT_EQ(lid->GetComponent<HierarchyComponent>()->parent, crate->GetHandle());
    EXPECT_TRUE(lid->GetComponent<Transform>()->local_);
    EXPECT_EQ(lid->GetComponent<Transform>()->trans_, Vec3(3.0f, 1.0f, 0.0f)); // world from the top's place
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);

    Entity* unknown = Spawn("Nothing");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->ComponentCount(), 0u);
}

TEST_F(ArchetypeTest, SavedArchetypeInstantiatesAtItsWorldPlaceWithoutParent)
{
    Factory& factory = Factory::Instance();
    // Door is placed relative to Barn, but an instance of it starts without a parent. The
    // archetype therefore has to hold the world place, which the new box's trans_ is compared with
    // further down.
    Entity* door = Find(main, "Door"); // a child of Barn
    Transform* t = door->GetComponent<Transform>();
    const Vec3 localBefore = t->ltrans_;
    ASSERT_TRUE(factory.SaveArchetype("Box", door->GetHandle()));
    // The saved entity keeps its own parent-relative state.
    EXPECT_TRUE(t->local_);
    EXPECT_EQ(t->ltrans_, localBefore);
    EXPECT_EQ(door->archetypeIndex, 1);
    EXPECT_EQ(factory.archetypeNames, (std::vector<std::string>{"Crate", "Box"}));
    // Crate with its zero is 6 characters and Box with its zero is 4, together 10.
    EXPECT_EQ(factory.archetypeCombo, std::string("Crate\0Box\0", 10));
    // The archetype's name is written as an element name, so it has to be one that XML allows.
    EXPECT_NE(ReadFile("Data/Archetypes/Box.xml").find("<Box"), std::string::npos);

    Entity* box = Spawn("Box");
    Transform* bt = box->GetComponent<Transform>();
    EXPECT_FALSE(bt->local_);
    EXPECT_EQ(bt->trans_, t->trans_);
    EXPECT_TRUE(box->GetComponent<HierarchyComponent>()->parent.IsNull());

    // Saving under the same name replaces the stored entity and keeps the index.
    t->trans_ = Vec3(9.0f, 9.0f, 9.0f);
    ASSERT_TRUE(factory.SaveArchetype("Box", door->GetHandle()));
    EXPECT_EQ(factory.GetArchetypeIndex("Box"), 1);
    EXPECT_EQ(factory.archetypeNames.size(), 2u);
}

TEST_F(ArchetypeTest, ChildNamesThatAreNoElementNamesStillRoundTrip)
{
    Factory& factory = Factory::Instance();
    Entity* barn = Find(main, "Barn");
    // A space and angle brackets cannot stand in an element name, so the child's name has to reach
    // the file in another form.
    Find(main, "Door")->name = "Front Door <1>";
    ASSERT_TRUE(factory.SaveArchetype("Box", barn->GetHandle()));

    // The file parses again and the child keeps its name.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file("Data/Archetypes/Box.xml"));
    // Documents, names and cache all still know Box. Unless all three are emptied, LoadArchetypes
    // could work from memory and the file would not be tested.
    factory.archetypeDocuments.clear();
    factory.archetypeNames.clear();
    XMLCache::Instance().Discard("Data/Archetypes/Box.xml");
    factory.LoadArchetypes();
    Entity* copy = Spawn("Box");
    EXPECT_EQ(Names(copy->GetComponent<HierarchyComponent>()->children),
              (std::vector<std::string>{"Front Door <1>", "Cloud"}));
}

TEST_F(ArchetypeTest, NamesThatWouldLeaveTheFolderOrNotLoadAreRefused)
{
    Factory& factory = Factory::Instance();
    const Handle barn = main->FindEntityByName("Barn");
    // Covers an empty name, path parts, a leading digit, a space, a dot and markup. FoodNameList
    // is well formed and still refused, so the shape of a name alone does not decide.
    for (const char* bad : {"", "../Escape", "..", "a/b", "a\\b", "1st", "two words", "x.y", "FoodNameList", "<x>"})
    {
        EXPECT_FALSE(factory.SaveArchetype(bad, barn)) << bad;
        // A refused name must not be listed either, or later lookups would find an archetype that
        // was never stored.
        EXPECT_EQ(factory.GetArchetypeIndex(bad), -1) << bad;
    }
    // "../Escape" taken from Data/Archetypes would end up here, one folder higher.
    EXPECT_FALSE(std::filesystem::exists("Data/Escape.xml"));
    EXPECT_EQ(factory.archetypeNames.size(), 1u);
    // The counterpart to the list above: an underscore, a hyphen and a digit are fine after the
    // first letter.
    EXPECT_TRUE(factory.SaveArchetype("Good_Name-2", barn));
    // The factory's entry goes before the cached document it points into, the same order as in
    // TearDown.
    factory.archetypeDocuments.erase("Good_Name-2");
    XMLCache::Instance().Discard("Data/Archetypes/Good_Name-2.xml");
}

TEST_F(ArchetypeTest, SavingWhereNothingCanBeWrittenIsAFailure)
{
    Factory& factory = Factory::Instance();
    const Handle barn = main->FindEntityByName("Barn");
    // With the folder gone, the file cannot be created, which makes the save fail at the writing
    // step although the name and the entity are good.
    std::filesystem::remove_all("Data/Archetypes");
    EXPECT_FALSE(factory.SaveArchetype("Lost", barn));
    EXPECT_FALSE(std::filesystem::exists("Data/Archetypes/Lost.xml"));
    // The failure is logged once, with the archetype's name in the message.
    EXPECT_EQ(LogCount("Lost"), 1);
    // Erasing by key does nothing if the failed save left no entry, so this holds either way.
    factory.archetypeDocuments.erase("Lost");
    XMLCache::Instance().Discard("Data/Archetypes/Lost.xml");
}

TEST_F(ArchetypeTest, RevertRebuildsTheWholeInstanceAndKeepsAddedChildren)
{
    Factory& factory = Factory::Instance();
    Entity* crate = Spawn("Crate");
    HierarchyComponent* hierarchy = crate->GetComponent<HierarchyComponent>();
    Entity* lid = hierarchy->children.front().Get<Entity>();
    // The crate and its lid are both moved, but the revert treats them differently: the top's
    // place belongs to the instance and stays, while the lid's comes back from the archetype.
    crate->GetComponent<Transform>()->trans_ = Vec3(7.0f, 0.0f, 0.0f);
    lid->GetComponent<Transform>()->ltrans_ = Vec3(0.0f, 5.0f, 0.0f);
    lid->name = "Renamed";
    Entity* extra = main->FindEntityByName("Sun").Get<Entity>(); // added by hand, no archetype
    hierarchy->AddChild(extra->GetHandle());

    factory.RevertToArchetype("Crate", lid->GetHandle()); // a child reverts its whole instance
    // Fetched again because the revert may replace components. The lid pointer stays in use, since
    // the revert is expected to refill the same entity.
    hierarchy = crate->GetComponent<HierarchyComponent>();
    EXPECT_EQ(crate->GetComponent<Transform>()->trans_, Vec3(7.0f, 0.0f, 0.0f)); // placement kept
    EXPECT_EQ(lid->name, "Lid");
    EXPECT_EQ(lid->GetComponent<Transform>()->ltrans_, Vec3(0.0f, 1.0f, 0.0f));
    // Sun survives because it did not come from the archetype, and it still stands after the
    // rebuilt Lid.
    EXPECT_EQ(Names(hierarchy->children), (std::vector<std::string>{"Lid", "Sun"}));
    EXPECT_EQ(extra->archetypeIndex, -1);
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
}

TEST_F(ArchetypeTest, ApplyRevertsOtherInstancesAndNeverListsAChildTwice)
{
    Factory& factory = Factory::Instance();
    Entity* a = Spawn("Crate");
    Entity* b = Spawn("Crate");
    Entity* barn = Find(main, "Barn");
    // b hangs below an entity outside the archetype.
    barn->GetComponent<HierarchyComponent>()->AddChild(b->GetHandle());
    const int sky = TagRegistry::Instance().GetTagIndex("Sky");
    // Only a gets the tag and the new name, so finding them on b later proves that they came
    // through the archetype.
    TagRegistry::Instance().AddTag(sky, a->GetHandle());
    a->name = "Changed";

    factory.ApplyArchetype("Crate", a->GetHandle());
    const auto kids = Names(barn->GetComponent<HierarchyComponent>()->children);
    // Rebuilding b could attach it to Barn a second time; searching for the name alone would not
    // notice, so the entries are counted.
    EXPECT_EQ(std::count(kids.begin(), kids.end(), "Changed"), 1) << "b is listed once below Barn";
    // b takes over a's name and tag but not its lack of a parent: it stays below Barn, with a
    // parent-relative place.
    EXPECT_EQ(b->GetComponent<HierarchyComponent>()->parent, barn->GetHandle());
    EXPECT_TRUE(b->GetComponent<Transform>()->local_);
    EXPECT_EQ(b->name, "Changed");
    EXPECT_EQ(b->tags.count(sky), 1u);
}

TEST_F(ArchetypeTest, DeleteClearsInstancesShiftsLaterIndicesAndCleansSceneFiles)
{
    Factory& factory = Factory::Instance();
    Entity* barn = Find(main, "Barn");
    Entity* sun = Find(main, "Sun");
    // Box gets index 1 behind Crate, so deleting index 0 leaves a later one to shift: Sun's index
    // goes from 1 to 0.
    ASSERT_TRUE(factory.SaveArchetype("Box", sun->GetHandle()));
    Entity* crate = Spawn("Crate");
    EXPECT_EQ(sun->archetypeIndex, 1);
    (void)barn;

    // Without an argument, DeleteArchetype takes the name from the editor's current choice.
    ArchetypeEditor::choice.name = "Crate";
    factory.DeleteArchetype();
    EXPECT_EQ(factory.archetypeNames, (std::vector<std::string>{"Box"}));
    EXPECT_EQ(factory.archetypeCombo, std::string("Box\0", 4));
    EXPECT_EQ(crate->archetypeIndex, -1);
    EXPECT_EQ(sun->archetypeIndex, 0);
    EXPECT_FALSE(std::filesystem::exists("Data/Archetypes/Crate.xml"));
    // The scene file on disk is changed too, not just the loaded entities. The reference to Crate
    // is emptied while the attribute itself stays.
    const std::string ui = ReadFile("Data/Scenes/Farm_UI.xml");
    EXPECT_EQ(ui.find("ArchetypeID=\"Crate\""), std::string::npos);
    EXPECT_NE(ui.find("ArchetypeID=\"\""), std::string::npos);

    factory.DeleteArchetype("Nothing"); // unknown: nothing happens
    EXPECT_EQ(factory.archetypeNames.size(), 1u);
}

TEST_F(ArchetypeTest, DuplicateNumbersTheCopyAndCopiesTheTree)
{
    Factory& factory = Factory::Instance();
    const Handle barn = main->FindEntityByName("Barn");
    Entity* first = factory.DuplicateEntity(barn).Get<Entity>();
    Entity* second = factory.DuplicateEntity(barn).Get<Entity>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "Barn_1");
    EXPECT_EQ(second->name, "Barn_2");
    HierarchyComponent* h = first->GetComponent<HierarchyComponent>();
    EXPECT_TRUE(h->parent.IsNull());
    // Only the top of the copy is numbered; the children get "_copy" instead.
    EXPECT_EQ(Names(h->children), (std::vector<std::string>{"Door_copy", "Cloud_copy"}));
    EXPECT_EQ(h->children.front().Get<Entity>()->GetComponent<HierarchyComponent>()->parent, first->GetHandle());
    // Main starts with 5 entities. Each copy adds Barn, Door and Cloud, so two copies add 6.
    EXPECT_EQ(main->EntityCount(), 5u + 6u);
    EXPECT_EQ(first->tags, barn.Get<Entity>()->tags);
    // A null handle gives a null result and adds nothing to the scene.
    EXPECT_EQ(factory.DuplicateEntity(Handle{}).Get(), nullptr);
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
}

TEST_F(ArchetypeTest, CreateEntityBuildsInANamedSceneAndLeavesNoRemapEntries)
{
    Factory& factory = Factory::Instance();
    XMLHandle doc;
    doc.Open("Snapshot", "Snapshot", XMLFlags::InMemory);
    XMLHandle element = doc.GetOrAddChild("Entity", 2);
    Find(main, "Door")->Serialize(element);
    // Door was serialized from Main, yet the copy lands in UI: the scene named in the call
    // decides, not the one the data came from.
    const Handle made = factory.CreateEntity("UI", element);
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made.Get<Entity>()->scene, level->GetScene("UI"));
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);
    EXPECT_EQ(HandleRemap::Instance().EntityCount(), 0u);
    // An unknown scene gives a null handle, unlike an unknown archetype, which still gives an
    // empty entity.
    EXPECT_TRUE(factory.CreateEntity("NoScene", element).IsNull());
    doc.RemoveChildren();
}

TEST_F(ArchetypeTest, ComponentListNamingATypeTwiceAddsOneComponentTwice)
{
    Entity* e = main->CreateEntity().Get<Entity>();
    Factory::Instance().AddComponent(*e, "Transform");
    Factory::Instance().AddComponent(*e, "Transform");
    ASSERT_NE(e->components[0], nullptr);
    // The second add raises the count on the existing component instead of making another, so the
    // entity still has just one.
    EXPECT_EQ(e->components[0]->refCount, 2);
    EXPECT_EQ(e->ComponentCount(), 1u);
}

TEST_F(ArchetypeTest, FactoryCreatesEveryComponentTypeByName)
{
    Factory& factory = Factory::Instance();
    // Registering another component type changes this number, so it has to be updated along with
    // it.
    EXPECT_EQ(factory.wrappers.size(), 15u);
    Entity* e = main->CreateEntity().Get<Entity>();
    e->scene = main;
    for (int id = 0; id < ComponentTypeRegistry::Instance().Count(); ++id)
    {
        const std::string name = GetComponentTypeName(id);
        factory.AddComponent(*e, name);
        // The slot in components is the type's id, so this also shows that name and id belong
        // together.
        EXPECT_NE(e->components[static_cast<std::size_t>(id)], nullptr) << name;
    }
    factory.AddComponent(*e, "transform"); // names are case-sensitive
    // The quotes are part of the search text, so only a message that names exactly this spelling
    // counts.
    EXPECT_EQ(LogCount("\"transform\""), 1);
    // Runs from the highest id down, the reverse of the adding loop, so what was added last is
    // removed first.
    for (int id = ComponentTypeRegistry::Instance().Count() - 1; id >= 0; --id)
        factory.RemoveComponent(*e, GetComponentTypeName(id));
}
