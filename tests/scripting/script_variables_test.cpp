/*
 * Checks the scripts' variable tables without naming each class by hand. Classes() holds one
 * ClassOps row per entry of HW_SCRIPT_CLASSES, so a single loop can fill, save, reload and compare
 * scripts it only sees as Script pointers. The other tests pin chosen defaults, the matching of
 * names, the patrol path and the entity references that wait in HandleRemap until a load resolves.
 * Scripts come from Create through the registry, which the fixture's SetUp fills first.
 * PatrolPaths, HandleRemap and EntityPool are shared by the whole process, so the tests that use
 * them clear them at the end.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/AllScripts.h"
#include "Game/PatrolPaths.h"
#include "tests/scripting/ScriptProbes.h"
#include "tests/support/ReflectedValues.h"
#include "tests/support/TempFolder.h"

namespace
{
// What the tests need of a class without knowing it.
struct ClassOps
{
    std::string name;
    // Plain function pointers are enough here, because the lambdas in OpsOf capture nothing and
    // the class is fixed by the template argument.
    const VariableMap& (*variables)();
    // Gives the address of the variable inside the script passed in, or null for an unknown name.
    // What the address points at is known only from the typeCode in the class's table.
    void* (*variable)(Script*, const std::string&);
};

template <class T>
ClassOps OpsOf()
{
    // The static_cast checks nothing, so a row's variable function may only get a script created
    // under that same row's name.
    return {TypeName<T>(), []() -> const VariableMap& { return T::Variables(); },
            [](Script* s, const std::string& n) { return static_cast<T*>(s)->GetVariable(n); }};
}

// The trailing comma turns each class of the list into one element of the initializer below; the
// comma left after the last one is legal in braces.
#define HW_CLASS_OPS(T) OpsOf<T>(),
const std::vector<ClassOps>& Classes()
{
    // Built on the first call, in the order of HW_SCRIPT_CLASSES. CreateGivesTheClassDefaults
    // indexes this vector with ScriptRegistry ids, so the list and the registry must keep the same
    // order.
    static const std::vector<ClassOps> classes = {HW_SCRIPT_CLASSES(HW_CLASS_OPS)};
    return classes;
}
#undef HW_CLASS_OPS

// Goes from name to id to wrapper, and the caller owns the new script. A missing wrapper gives
// null instead of a crash. With the default owner the script belongs to no component, so only code
// that needs no entity can be run on it.
std::unique_ptr<Script> Create(const std::string& name, ScriptComponent* owner = nullptr)
{
    ScriptWrapper::Concept* wrapper = ScriptRegistry::GetWrapper(ScriptRegistry::GetID(name));
    return std::unique_ptr<Script>(wrapper ? wrapper->Create(owner) : nullptr);
}

// A fresh in-memory element, unique per call.
XMLHandle FreshElement(const std::string& name)
{
    // Static, so it keeps counting across tests: the first call opens ScriptVariablesTest1, the
    // next ScriptVariablesTest2, even for the same class name.
    static int counter = 0;
    XMLHandle root;
    root.Open("ScriptVariablesTest" + std::to_string(++counter), "Root", XMLFlags::InMemory);
    return root.GetOrAddChild(name, 1);
}

int ChildElementCount(const XMLHandle& element)
{
    int count = 0;
    // Text and comment nodes are siblings of the elements in pugixml, so the type test adds 1 for
    // an element and 0 for the rest.
    for (pugi::xml_node n = element.node.first_child(); n; n = n.next_sibling())
        count += n.type() == pugi::node_element;
    return count;
}

using ReflectedValues::Same;
using ReflectedValues::SetDistinct;

class ScriptVariablesTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterScriptsForTests(); }
};

TEST_F(ScriptVariablesTest, EveryClassRoundTripsEveryVariable)
{
    // Never reset between classes, so every variable in the whole run is filled from a different
    // number, and two entries mixed up on loading do not match by chance.
    int n = 0;
    size_t entries = 0, classesWithEntries = 0;
    for (const ClassOps& ops : Classes())
    {
        SCOPED_TRACE(ops.name);
        const VariableMap& map = ops.variables();
        entries += map.size();
        classesWithEntries += !map.empty();

        // Three instances with separate roles: one stays untouched as the baseline, one is filled
        // and saved, and one receives values only through the XML element.
        auto defaults = Create(ops.name);
        auto written = Create(ops.name);
        auto read = Create(ops.name);
        ASSERT_TRUE(defaults && written && read);
        for (const auto& [name, info] : map)
        {
            void* p = ops.variable(written.get(), name);
            ASSERT_NE(p, nullptr) << name;
            SetDistinct(info.typeCode, p, ++n);
            // The written value has to differ from the default. Otherwise the comparison after
            // loading would pass even if Deserialize did nothing.
            EXPECT_FALSE(Same(info.typeCode, p, ops.variable(defaults.get(), name))) << name;
        }
        EXPECT_EQ(ops.variable(written.get(), "noSuchVariable"), nullptr);

        XMLHandle element = FreshElement(ops.name);
        written->Serialize(element);
        int tableChildren = 0;
        for (pugi::xml_node c = element.node.first_child(); c; c = c.next_sibling())
            tableChildren += map.count(c.name()) == 1;
        // Only children named in the table are counted, since some classes also save an entity
        // reference beside it. A missing entry lowers the count and a doubled one raises it.
        EXPECT_EQ(tableChildren, static_cast<int>(map.size()));
        read->Deserialize(element);
        for (const auto& [name, info] : map)
            EXPECT_TRUE(Same(info.typeCode, ops.variable(read.get(), name), ops.variable(written.get(), name))) << name;
    }
    // The full tables: 92 entries in 42 classes, the other 36 empty.
    EXPECT_EQ(entries, 92u);
    // Together with the 36 empty tables this makes 78 classes. Adding a variable or a class with
    // variables means updating these totals.
    EXPECT_EQ(classesWithEntries, 42u);
}

// One expected default. The type code decides which of number, vector and text is compared; the
// fields it does not use are just filled in.
struct DefaultRow
{
    const char* cls;
    const char* var;
    std::uint8_t code;
    std::uint32_t flags;
    float number; // ints, floats and bools
    Vec3 vector;
    // Must not be null in a row whose code reaches the default branch of the switch, because a
    // std::string cannot be compared with a null pointer.
    const char* text;
};

TEST_F(ScriptVariablesTest, CreateGivesTheClassDefaults)
{
    // Some names occur in more than one class with different values or types: handSpeed is 400 in
    // one and 100 in another, and Delay is a Bool in one and a Float in another. Each row is
    // therefore looked up by class and variable together.
    const DefaultRow rows[] = {
        {"PlayerController", "playerSpeed", TypeCode::Float, 0x2, 500.0f, {}, nullptr},
        {"CameraController", "offsetFromPlayer", TypeCode::Vector3, 0x3, 0, Vec3(-0.188385f, -35.0f, -548.894f),
         nullptr},
        {"CameraController", "xSensitivity", TypeCode::Float, 0x3, 2.0f, {}, nullptr}, // data sets it; usable without
        {"FoodBehaviour", "chopCount", TypeCode::Int, 0x2, 10, {}, nullptr},
        {"ParticleBehaviour", "fadeOverTime", TypeCode::Bool, 0x3, 1, {}, nullptr},
        {"MenuCanvasBehaviour", "menuDir", TypeCode::IntEditor, 0x2, 0, {}, nullptr},
        {"MenuCanvasBehaviour", "speed", TypeCode::Float, 0x2, 1000.0f, {}, nullptr},
        {"MenuCanvasBehaviour", "buttonLimit", TypeCode::Int, 0x2, 5, {}, nullptr},
        {"MenuCanvasBehaviour", "localScrollDistance", TypeCode::Float, 0x2, 0.1f, {}, nullptr},
        {"MenuCanvasBehaviour", "scrollBarTag", TypeCode::String, 0x2, 0, {}, ""},
        {"HandBehaviourIT", "handSpeed", TypeCode::Float, 0x2, 400.0f, {}, nullptr},
        {"HandBehaviour", "handSpeed", TypeCode::Float, 0x2, 100.0f, {}, nullptr},
        {"ShopQueueBehaviour", "MaxCount", TypeCode::Float, 0x2, 0.0f, {}, nullptr},
        {"DialogueBehaviour", "Delay", TypeCode::Bool, 0x1, 0, {}, nullptr},
        {"DialogueBehaviour", "DialogueCat", TypeCode::Enum, 0x1, -1, {}, nullptr},
        {"DialogueBehaviour", "DialogueSeq", TypeCode::Enum, 0x1, -1, {}, nullptr},
        {"CookingRatingBehaviour", "Delay", TypeCode::Float, 0x2, 0.0f, {}, nullptr},
        {"ShopBehaviour2", "Shop", TypeCode::Enum, 0x1, -1, {}, nullptr},
        {"LevelChangeNotifier", "NotificationImage", TypeCode::AssetName, 0x3, 0, {}, ""},
        {"InteractBehaviour", "ShopType", TypeCode::Int, 0x3, 1, {}, nullptr},
        {"ClearSight", "targetTransparencyValue", TypeCode::Float, 0x3, 0.15f, {}, nullptr},
        {"DestroyByTime", "FloatUp", TypeCode::Bool, 0x2, 0, {}, nullptr},
        {"CompletedBillboardBehaviour", "floatUp", TypeCode::Bool, 0x2, 0, {}, nullptr},
        {"FarmPatchBehaviour", "unlockLevel", TypeCode::Int, 0x2, 1, {}, nullptr},
        {"BtnPulse", "ScaleModifier", TypeCode::Float, 0x3, 0.07f, {}, nullptr},
        {"SpawnPointBehaviour", "isEmpty", TypeCode::Bool, 0x2, 1, {}, nullptr},
        {"CloudBehaviour", "Speed", TypeCode::Float, 0x2, 10.0f, {}, nullptr},
    };
    for (const DefaultRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.cls) + "::" + row.var);
        // The registry id serves as the index into Classes(), and operator[] checks no bounds, so
        // each class named in the rows must be both registered and listed.
        const ClassOps& ops = Classes()[ScriptRegistry::GetID(row.cls)];
        auto it = ops.variables().find(row.var);
        // Fatal on purpose: the lines below dereference the iterator, which is not allowed for
        // end().
        ASSERT_NE(it, ops.variables().end());
        EXPECT_EQ(it->second.typeCode, row.code);
        EXPECT_EQ(it->second.flags, row.flags);
        auto script = Create(row.cls);
        const void* p = ops.variable(script.get(), row.var);
        // The address is untyped, so the code must select the C++ type that is really stored
        // there. Enum and IntEditor are both read as int.
        switch (row.code)
        {
        case TypeCode::Float:
            EXPECT_EQ(*static_cast<const float*>(p), row.number);
            break;
        case TypeCode::Int:
        case TypeCode::Enum:
        case TypeCode::IntEditor:
            // The expected value travels as a float; small whole numbers such as -1 and 10 survive
            // the conversion exactly.
            EXPECT_EQ(*static_cast<const int*>(p), static_cast<int>(row.number));
            break;
        case TypeCode::Bool:
            EXPECT_EQ(*static_cast<const bool*>(p), row.number != 0);
            break;
        case TypeCode::Vector3:
            // Compares bytes, so the three components must match exactly, without any tolerance.
            EXPECT_TRUE(std::memcmp(p, &row.vector, sizeof(Vec3)) == 0);
            break;
        default:
            // Reached by the String and AssetName rows, both stored as std::string.
            EXPECT_EQ(*static_cast<const std::string*>(p), row.text);
        }
    }
}

TEST_F(ScriptVariablesTest, NamesAreCaseSensitiveAndAnEmptyTableReadsNothing)
{
    // The element holds floatUp, while the class calls its variable FloatUp. The 1 must therefore
    // be ignored, while lifeTime matches exactly and is read as 2.5.
    XMLHandle element = FreshElement("DestroyByTime");
    element.GetOrAddChild("floatUp", 1).SetAttribute("floatUp", "1");
    element.GetOrAddChild("lifeTime", 1).SetAttribute("lifeTime", "2.5");
    auto destroy = Create("DestroyByTime");
    destroy->Deserialize(element);
    auto* typed = dynamic_cast<DestroyByTime*>(destroy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_FALSE(typed->FloatUp);
    EXPECT_EQ(typed->lifeTime, 2.5f);

    // A class without variables writes an empty element and ignores children.
    auto empty = Create("AutoTransparent");
    XMLHandle out = FreshElement("AutoTransparent");
    empty->Serialize(out);
    EXPECT_EQ(ChildElementCount(out), 0);
    empty->Deserialize(element);
    // Still the floatUp and lifeTime children from above: reading must not alter the element.
    EXPECT_EQ(ChildElementCount(element), 2);
}

TEST_F(ScriptVariablesTest, CustomerSavesItsPatrolPathByName)
{
    TempFolder folder("patrol");
    const std::string file = (folder / "PatrolPaths.xml").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before Load opens it.
    std::ofstream(file) << R"(<PatrolPaths><Dock Size="1"><Points><P0 x="1" y="0" z="0"/></Points></Dock>
            <Lane Size="1"><Points><P0 x="2" y="0" z="0"/></Points></Lane></PatrolPaths>)";
    PatrolPaths::Instance().Load(file);

    // Bound by name on loading, written back by name on saving.
    auto customer = Create("CustomerAI");
    auto* typed = static_cast<CustomerAI*>(customer.get());
    XMLHandle element = FreshElement("CustomerAI");
    element.GetOrAddChild("Patrol", 1).SetAttribute("Patrol", "Lane");
    customer->Deserialize(element);
    EXPECT_EQ(typed->patrolIndex, 1);
    ASSERT_NE(typed->patrolPath, nullptr);
    // Lane is the second path, hence index 1, and its point has x = 2 where Dock's has x = 1, so
    // binding the wrong path would show here.
    EXPECT_EQ(typed->patrolPath->front(), Vec3(2, 0, 0));

    XMLHandle saved = FreshElement("CustomerAI");
    customer->Serialize(saved);
    ASSERT_FALSE(saved.Child("Patrol").IsNull());
    EXPECT_STREQ(saved.Child("Patrol").Attribute("Patrol").as_string(), "Lane");
    auto reloaded = Create("CustomerAI");
    reloaded->Deserialize(saved);
    // Compares the pointers: both customers refer to the same path object and hold no copies of
    // their own.
    EXPECT_EQ(static_cast<CustomerAI*>(reloaded.get())->patrolPath, typed->patrolPath);

    // A name that no patrol path has binds nothing and saves empty.
    element.Child("Patrol").SetAttribute("Patrol", "NoSuchPath");
    customer->Deserialize(element);
    // The customer was bound to Lane before, so loading an unknown name must undo the old binding
    // and not merely skip it.
    EXPECT_EQ(typed->patrolIndex, -1);
    EXPECT_EQ(typed->patrolPath, nullptr);
    XMLHandle none = FreshElement("CustomerAI");
    customer->Serialize(none);
    // The attribute is still written, only empty. This differs from the entity references below,
    // which write no element at all when unset.
    ASSERT_TRUE(none.Child("Patrol").Attribute("Patrol"));
    EXPECT_STREQ(none.Child("Patrol").Attribute("Patrol").as_string(), "");
    PatrolPaths::Instance().paths.clear();
    PatrolPaths::Instance().names.clear();
}

// The four classes that save an entity reference beside their table.
TEST_F(ScriptVariablesTest, EntityReferencesRoundTripThroughTheRemap)
{
    const struct
    {
        const char* cls;
        const char* entry;
        // Returns a reference to the member, so the test can both set it and read it back later.
        Handle& (*ref)(Script*);
    } rows[] = {
        {"PlayerController", "playerCamera",
         [](Script* s) -> Handle& { return static_cast<PlayerController*>(s)->playerCamera; }},
        {"CameraController", "player", [](Script* s) -> Handle& { return static_cast<CameraController*>(s)->player; }},
        {"PlayerFrontBehaviour", "player",
         [](Script* s) -> Handle& { return static_cast<PlayerFrontBehaviour*>(s)->player; }},
        {"ClearSight", "player", [](Script* s) -> Handle& { return static_cast<ClearSight*>(s)->player; }},
    };
    // Two different ids, so a reader that took over the saved id 41 unchanged would not end up
    // with the handle of entity 97.
    const Handle saved = EntityPool::Allocate(41);
    const Handle loaded = EntityPool::Allocate(97);
    HandleRemap& remap = HandleRemap::Instance();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cls);
        // Starts each row without pending references or known ids, since the counts below are
        // exact.
        remap.Clear();
        auto writer = Create(row.cls);
        XMLHandle empty = FreshElement(row.cls);
        writer->Serialize(empty);
        EXPECT_TRUE(empty.Child(row.entry).IsNull()) << "an empty reference writes nothing";

        row.ref(writer.get()) = saved;
        XMLHandle element = FreshElement(row.cls);
        writer->Serialize(element);
        EXPECT_STREQ(element.Child(row.entry).Attribute(row.entry).as_string(), "41");

        auto reader = Create(row.cls);
        reader->Deserialize(element);
        EXPECT_TRUE(row.ref(reader.get()).IsNull()) << "set only when the load resolves";
        // Plays the part of a load in which the entity saved as 41 came back under a new id;
        // Resolve then fills in the waiting reference.
        remap.AddEntity(41, loaded);
        remap.Resolve();
        EXPECT_EQ(row.ref(reader.get()), loaded);

        // A script deleted before the load resolves withdraws its reference.
        auto doomed = Create(row.cls);
        doomed->Deserialize(element);
        // The reader's reference was settled by Resolve, so the one still pending belongs to this
        // script.
        EXPECT_EQ(remap.PendingCount(), 1u);
        doomed.reset();
        EXPECT_EQ(remap.PendingCount(), 0u);

        // Cleared and saved over the same element: the old id goes, so
        // the next load binds nothing.
        row.ref(writer.get()) = Handle();
        writer->Serialize(element);
        EXPECT_TRUE(element.Child(row.entry).IsNull());
        auto cleared = Create(row.cls);
        cleared->Deserialize(element);
        EXPECT_EQ(remap.PendingCount(), 0u);
    }
    // The remap still maps 41 to the loaded handle, so it is emptied before the pool takes that
    // handle back.
    remap.Clear();
    EntityPool::Free(saved);
    EntityPool::Free(loaded);
}
} // namespace
