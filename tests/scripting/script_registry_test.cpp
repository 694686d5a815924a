/*
 * Pins down the script registry: the id of each game class, the answers for unknown names and ids,
 * and the type each wrapper creates. The expected classes come from HW_SCRIPT_CLASSES, expanded
 * here into name and type pairs whose index is the expected id. The registry is shared by the
 * whole process and also holds the probes, so loops over the game classes stop at GameClassCount,
 * not at ScriptRegistry::Count().
 */
#include <gtest/gtest.h>
#include <set>
#include <typeinfo>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/AllScripts.h"
#include "Game/GameController.h"
#include "tests/scripting/ScriptProbes.h"

namespace
{
// Adding a class to the list means raising this too, or the size check in the id order test fails.
constexpr int GameClassCount = 78;

struct ClassEntry
{
    // Only a reference, so TypeName must return a string that outlives the static list below.
    const std::string& name;
    const std::type_info& type;
};

// Ends in a comma so that the expansions form one initializer list, where a trailing comma is
// allowed.
#define HW_CLASS_ENTRY(T) ClassEntry{TypeName<T>(), typeid(T)},
const std::vector<ClassEntry>& GameClasses()
{
    static const std::vector<ClassEntry> classes = {HW_SCRIPT_CLASSES(HW_CLASS_ENTRY)};
    return classes;
}
#undef HW_CLASS_ENTRY

class ScriptRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterScriptsForTests(); }
};

TEST_F(ScriptRegistryTest, IdsFollowTheFixedRegistrationOrder)
{
    // Literal ids, because the loop below takes its expected order from the class list and would
    // still pass if list and registry were reordered together.
    const struct
    {
        int id;
        const char* name;
    } rows[] = {
        {0, "PlayerController"}, {1, "CameraController"},    {12, "HandBehaviourIT"},
        {26, "CustomerAI"},      {28, "CountDownBehaviour"}, {29, "PauseBehaviour"},
        {55, "ShopBehaviour2"},  {66, "VelmiraBehaviour"},   {77, "CloudBehaviour"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(ScriptRegistry::GetID(row.name), row.id) << row.name;
        EXPECT_EQ(ScriptRegistry::GetName(row.id), row.name);
    }
    ASSERT_EQ(GameClasses().size(), static_cast<size_t>(GameClassCount));
    std::set<std::string> distinct;
    for (int id = 0; id < GameClassCount; ++id)
    {
        EXPECT_EQ(ScriptRegistry::GetName(id), GameClasses()[id].name);
        distinct.insert(ScriptRegistry::GetName(id));
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(GameClassCount));
    EXPECT_EQ(TypeName<PauseBehaviour>(), "PauseBehaviour");

    // Every name is followed by a zero, the last one included: "A" and "B" give four characters.
    std::string zeroSeparated;
    for (const std::string& name : ScriptRegistry::Names())
        zeroSeparated.append(name).push_back('\0');
    EXPECT_EQ(ScriptRegistry::NamesZeroSeparated(), zeroSeparated);
}

TEST_F(ScriptRegistryTest, UnknownNamesGiveTheCountAndNoWrapper)
{
    // The count is one past the last id, so a failed GetID can go straight to GetWrapper and gives
    // null.
    const int count = ScriptRegistry::Count();
    for (const char* name : {"", "playercontroller", "CloudBehaviour ", "Cloud", "Transform"})
        EXPECT_EQ(ScriptRegistry::GetID(name), count) << '"' << name << '"';
    EXPECT_EQ(ScriptRegistry::GetWrapper(count), nullptr);
    EXPECT_EQ(ScriptRegistry::GetWrapper(-1), nullptr);
}

TEST_F(ScriptRegistryTest, RegisteringAgainChangesNothing)
{
    const int count = ScriptRegistry::Count();
    ScriptWrapper::Concept* wrapper = ScriptRegistry::GetWrapper(77);
    EXPECT_FALSE(ScriptRegistry::Register<CloudBehaviour>());
    ScriptRegistry::RegisterAll();
    EXPECT_EQ(ScriptRegistry::Count(), count);
    EXPECT_EQ(ScriptRegistry::GetID("CloudBehaviour"), 77);
    EXPECT_EQ(ScriptRegistry::GetWrapper(77), wrapper);
}

TEST_F(ScriptRegistryTest, EveryClassIsCreatedByNameAndById)
{
    for (int id = 0; id < GameClassCount; ++id)
    {
        const ClassEntry& entry = GameClasses()[id];
        // Two components, because one holds a single script per class: a second add would return
        // the first script and create nothing.
        ScriptComponent byName(nullptr), byId(nullptr);
        Script* a = byName.AddScript(entry.name);
        Script* b = byId.AddScriptByID(id);
        // Must come before typeid, which throws when given a dereferenced null pointer.
        ASSERT_NE(a, nullptr) << entry.name;
        ASSERT_NE(b, nullptr) << entry.name;
        EXPECT_TRUE(typeid(*a) == entry.type) << entry.name;
        EXPECT_TRUE(typeid(*b) == entry.type) << entry.name;
        EXPECT_EQ(a->owner, &byName);
        EXPECT_EQ(byName.GetScriptByID(id), a);
    }
}

TEST_F(ScriptRegistryTest, CreateGivesIndependentScriptsWithTheDefaults)
{
    ScriptComponent owner(nullptr);
    ScriptWrapper::Concept* wrapper = ScriptRegistry::GetWrapper(ScriptRegistry::GetID("CloudBehaviour"));
    ASSERT_NE(wrapper, nullptr);
    auto* first = static_cast<CloudBehaviour*>(wrapper->Create(&owner));
    auto* second = static_cast<CloudBehaviour*>(wrapper->Create(&owner));
    EXPECT_NE(first, second);
    first->Speed = 3.0f;
    EXPECT_EQ(second->Speed, 10.0f);
    EXPECT_EQ(second->owner, &owner);
    // Create was called directly on the wrapper, so the scripts are not in the owner's table and
    // the test deletes them.
    delete first;
    delete second;
}
} // namespace

namespace
{
// Creating these two classes hands their entity to the game controller.
TEST_F(ScriptRegistryTest, CreateTellsTheGameControllerAboutPlayerAndStoveFlame)
{
    const Handle h = EntityPool::Allocate(3);
    Entity* entity = h.Get<Entity>();
    ScriptComponent* c = entity->AddComponent<ScriptComponent>();
    c->AddScript("PlayerController");
    c->AddScript("StoveFlameBehaviour");
    // Neither script has been started: adding them is enough to set both pointers.
    EXPECT_EQ(GameController::Instance().player, entity);
    EXPECT_EQ(GameController::Instance().stoveFlame, entity);
    entity->RemoveComponent<ScriptComponent>();
    EntityPool::Free(h);
}
} // namespace
