// Scenes and archetypes whose parent and child links a hand-edited file can
// twist: loops, and chains far deeper than any call stack.
#include <fstream>
#include <sstream>

#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "tests/level/LevelFixture.h"

namespace
{
// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the caller loads it. An existing file is overwritten, which lets one test write the same
// path several times. Binary mode keeps the text byte for byte.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One scene entity with a hierarchy: parent id and child ids.
std::string HierarchyEntity(int id, int parent, const std::vector<int>& children, const std::string& name = "")
{
    // Parent id 0 stands for no parent. An empty name falls back to "E" plus the id, so entity 3
    // is found as "E3".
    std::ostringstream s;
    s << "<Entity EntityID=\"" << id << "\" Name=\"" << (name.empty() ? "E" + std::to_string(id) : name)
      << "\"><ComponentList><Transform><ltrans_ x=\"1\" y=\"0\" z=\"0\"/></Transform><HierarchyComponent>"
      << "<ParentID ParentID=\"" << parent << "\"/><ChildrenList Count=\"" << children.size() << "\">";
    // The child elements are numbered by position, C0, C1 and so on; the id that matters sits in
    // the ChildID attribute.
    for (std::size_t i = 0; i < children.size(); ++i)
        s << "<C" << i << " ChildID=\"" << children[i] << "\"/>";
    s << "</ChildrenList></HierarchyComponent></ComponentList></Entity>";
    return s.str();
}

// A chain 1 -> 2 -> ... -> depth, each one unit to the right of its parent.
std::string ChainScene(int depth)
{
    std::string scene = "<Scene>";
    // For depth 3 this gives parents 0, 1, 2 and child lists {2}, {3}, {}. Each link is stored on
    // both of its ends, as in a sound file.
    for (int id = 1; id <= depth; ++id)
        scene += HierarchyEntity(id, id - 1, id < depth ? std::vector<int>{id + 1} : std::vector<int>{});
    return scene + "</Scene>";
}

// Nested children elements, as the archetype editor saves them.
std::string ChainArchetype(const std::string& name, int depth)
{
    // The two halves grow separately: opening tags are appended and closing tags are put in front,
    // so the innermost element is closed first and no recursion is needed to build the nesting.
    std::string open, close;
    for (int i = 0; i < depth; ++i)
    {
        // Only the outermost element carries the archetype's name. A depth of 3 gives name, N1,
        // N2, so the deepest entity is "N" plus depth - 1.
        const std::string element = i == 0 ? name : "N" + std::to_string(i);
        // The stored position is the world one, x = i. The local offset of one unit is left out,
        // so the loader has to work it out.
        open += "<" + element + "><ComponentList><Transform><trans_ x=\"" + std::to_string(i) +
                "\" y=\"0\" z=\"0\"/></Transform><HierarchyComponent/></ComponentList><ChildrenEntities>";
        close = "</ChildrenEntities></" + element + ">" + close;
    }
    return "<Archetype>" + open + close + "</Archetype>";
}

// Counts the root and everything below it. The walk keeps its own stack in a vector, because
// recursion would need one call frame per level and these trees are tens of thousands deep. There
// is no record of visited entities, so it only ends on a tree without loops. The root must not be
// null.
int CountInTree(Entity* root)
{
    int n = 0;
    std::vector<Entity*> pending{root};
    while (!pending.empty())
    {
        Entity* e = pending.back();
        pending.pop_back();
        ++n;
        // An entity without a hierarchy counts as a leaf, and a child handle that no longer
        // resolves is skipped.
        if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
            for (const Handle& c : h->children)
                if (Entity* child = c.Get<Entity>())
                    pending.push_back(child);
    }
    return n;
}
} // namespace

// Wraps a scene given as text in a level of its own and loads it through the normal level path, so
// the links pass through the same code as those of a real file.
class HostileTreeTest : public LevelFixture
{
protected:
    Scene* LoadScene(const std::string& sceneText)
    {
        // The level lists a scene "Main", whose contents are looked up as level name, underscore,
        // scene name. Both files are rewritten on each call.
        Write("Data/Levels/Twisted.xml", "<Level><Main/></Level>");
        Write("Data/Scenes/Twisted_Main.xml", sceneText);
        Level* level = Load("Twisted");
        return level->GetScene("Main");
    }

    // Runs what the first frames do with the tree: the hierarchy pass.
    static void RunHierarchyPass(Scene* scene)
    {
        // Each component is updated directly, in the order of the entity map and not from parent
        // to child.
        for (auto& [id, record] : scene->entities)
            if (Entity* e = record.handle.Get<Entity>())
                if (HierarchyComponent* h = e->GetComponent<HierarchyComponent>())
                    h->Update(0.016);
    }
};

// One row of the loop table: the entities that make up the scene, and how many of their links must
// be turned down.
struct LoopCase
{
    const char* name;
    std::vector<std::string> entities;
    int refused; // links refused, one record each
};

// Loads each twisted scene and checks two things: the log holds one loop record per refused link,
// and the links that were kept contain no loop.
TEST_F(HostileTreeTest, LinksThatCloseALoopAreRefusedOnLoadWithOneRecordEach)
{
    // Arguments are id, parent, children. In the fourth row entity 3 claims its own parent 2 as a
    // child. In the two rings one refused link is enough, as it opens the ring into a chain.
    const LoopCase cases[] = {
        {"own child and own parent", {HierarchyEntity(1, 1, {1})}, 1},
        {"own child, no parent", {HierarchyEntity(1, 0, {1})}, 1},
        {"own parent only", {HierarchyEntity(1, 1, {})}, 1},
        {"two-entity loop under a root",
         {HierarchyEntity(1, 0, {2}), HierarchyEntity(2, 1, {3}), HierarchyEntity(3, 2, {2})},
         1},
        {"parent chain loop without a root",
         {HierarchyEntity(1, 3, {2}), HierarchyEntity(2, 1, {3}), HierarchyEntity(3, 2, {1})},
         1},
        {"parent links only, in a ring",
         {HierarchyEntity(1, 2, {}), HierarchyEntity(2, 3, {}), HierarchyEntity(3, 1, {})},
         1},
        {"a sound tree", {HierarchyEntity(1, 0, {2, 3}), HierarchyEntity(2, 1, {}), HierarchyEntity(3, 1, {})}, 0},
    };
    for (const LoopCase& c : cases)
    {
        std::string text = "<Scene>";
        for (const std::string& e : c.entities)
            text += e;
        text += "</Scene>";
        // The log keeps growing over the cases, so each case counts only the records added after
        // this point.
        const std::size_t before = ErrorLog::Instance().m_records.size();
        Scene* scene = LoadScene(text);
        int records = 0;
        for (std::size_t i = before; i < ErrorLog::Instance().m_records.size(); ++i)
            records += ErrorLog::Instance().m_records[i].m_message.find("loop") != std::string::npos;
        EXPECT_EQ(records, c.refused) << c.name;

        // What is left is a forest: every parent chain ends and every child
        // list is walked to its end.
        for (auto& [id, record] : scene->entities)
        {
            Entity* e = record.handle.Get<Entity>();
            int steps = 0;
            // The cap of 10 keeps a leftover loop from hanging the test: it would leave steps at
            // 11 and fail the check below. The largest case has three entities, so a sound chain
            // takes at most 3 steps, the entity itself included.
            for (Entity* p = e; p && steps <= 10; ++steps)
            {
                HierarchyComponent* h = p->GetComponent<HierarchyComponent>();
                p = h ? h->GetParent() : nullptr;
            }
            EXPECT_LE(steps, 4) << c.name << ": parent chain of " << e->name;
        }
        RunHierarchyPass(scene);
        scene->DestroyAllEntities();
    }
}

// The same rule applied at run time: AddChild must refuse a link that would make an entity its own
// descendant.
TEST_F(HostileTreeTest, AddChildRefusesItselfAndItsAncestorsWithOneRecord)
{
    Scene* scene = LoadScene(ChainScene(3));
    Entity* top = Find(scene, "E1");
    Entity* middle = Find(scene, "E2");
    Entity* bottom = Find(scene, "E3");
    ASSERT_TRUE(top && middle && bottom);

    const std::size_t before = ErrorLog::Instance().m_records.size();
    // The three refusals cover an ancestor two levels up, the entity itself and the direct parent.
    bottom->GetComponent<HierarchyComponent>()->AddChild(top->GetHandle());
    bottom->GetComponent<HierarchyComponent>()->AddChild(bottom->GetHandle());
    middle->GetComponent<HierarchyComponent>()->AddChild(top->GetHandle());
    // The total growth is checked beside the loop count, so a refusal that logged a second,
    // differently worded record would fail here.
    EXPECT_EQ(ErrorLog::Instance().m_records.size() - before, 3u);
    EXPECT_EQ(LogCount("loop"), 3);

    // A refused call must leave both ends as they were: E3 without children, E2 with E3 alone, and
    // E1 still a root.
    EXPECT_TRUE(bottom->GetComponent<HierarchyComponent>()->children.empty());
    EXPECT_EQ(middle->GetComponent<HierarchyComponent>()->children.size(), 1u);
    EXPECT_EQ(top->GetComponent<HierarchyComponent>()->GetParent(), nullptr);
    RunHierarchyPass(scene);
}

TEST_F(HostileTreeTest, ChainFarDeeperThanTheStackIsPlacedAndDestroyed)
{
    // Deep enough to overflow the main thread's stack with one frame per
    // level.
    const int depth = 40000;
    Scene* scene = LoadScene(ChainScene(depth));
    ASSERT_EQ(scene->EntityCount(), std::size_t(depth));
    EXPECT_EQ(LogCount("loop"), 0);
    RunHierarchyPass(scene);
    Entity* bottom = Find(scene, "E" + std::to_string(depth));
    ASSERT_TRUE(bottom);
    // Each link adds one unit and the root stays at 0, so entity 40000 ends at x = 39999.
    EXPECT_FLOAT_EQ(bottom->GetComponent<Transform>()->trans_.x, float(depth - 1));

    // The local values follow the world values the whole way down.
    Entity* top = Find(scene, "E1");
    // Called on the top but checked on the bottom, so the call has to reach every level: 39999 -
    // 39998 gives 1 again.
    top->GetComponent<HierarchyComponent>()->UpdateLocalTransform(true);
    EXPECT_FLOAT_EQ(bottom->GetComponent<Transform>()->ltrans_.x, 1.0f);

    // Destroying the top marks the whole chain; the lifecycle pass frees it.
    scene->DestroyEntity(top->GetHandle());
    scene->ProcessLifecycle();
    EXPECT_EQ(scene->EntityCount(), 0u);
}

TEST_F(HostileTreeTest, DeepArchetypeIsBuiltSavedAndDuplicated)
{
    const int depth = 20000;
    const int savedDepth = 500; // the saved file is indented: its size grows with the square of the depth
    Write("Data/Archetypes/Tower.xml", ChainArchetype("Tower", depth));
    Write("Data/Archetypes/Short.xml", ChainArchetype("Short", savedDepth));
    Factory& factory = Factory::Instance();
    // The factory is a singleton that outlives a test, so its names and documents are emptied
    // before the archetypes are read again.
    factory.archetypeNames.clear();
    factory.archetypeDocuments.clear();
    factory.LoadArchetypes();
    Level* level = Empty("Deep");
    Scene* scene = level->AddScene("Main");

    Entity* tower = factory.CreateFromArchetype("Tower", *scene).Get<Entity>();
    ASSERT_TRUE(tower);
    EXPECT_EQ(CountInTree(tower), depth);
    Entity* bottom = Find(scene, "N" + std::to_string(depth - 1));
    ASSERT_TRUE(bottom);
    // The file gave only the world position, 19999. The local one is derived from the parent:
    // 19999 - 19998 = 1.
    EXPECT_FLOAT_EQ(bottom->GetComponent<Transform>()->trans_.x, float(depth - 1));
    EXPECT_FLOAT_EQ(bottom->GetComponent<Transform>()->ltrans_.x, 1.0f);

    Entity* copy = factory.DuplicateEntity(tower->GetHandle()).Get<Entity>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(CountInTree(copy), depth);

    Entity* shortOne = factory.CreateFromArchetype("Short", *scene).Get<Entity>();
    ASSERT_TRUE(shortOne);
    ASSERT_TRUE(factory.SaveArchetype("TowerCopy", shortOne->GetHandle()));
    // The documents, the cached XML and the names must all go, or the next load could be served
    // from memory and prove nothing about the saved file.
    factory.archetypeDocuments.clear();
    XMLCache::Instance().Discard("Data/Archetypes/TowerCopy.xml");
    factory.archetypeNames.clear();
    factory.LoadArchetypes(); // from the file just written
    Entity* again = factory.CreateFromArchetype("TowerCopy", *scene).Get<Entity>();
    ASSERT_TRUE(again);
    EXPECT_EQ(CountInTree(again), savedDepth);

    scene->DestroyAllEntities();
    // Leaves nothing of these archetypes' documents in the shared factory for the tests that
    // follow.
    factory.archetypeDocuments.clear();
    XMLCache::Instance().Discard("Data/Archetypes/TowerCopy.xml");
}

TEST_F(HostileTreeTest, LinksStoredInAnArchetypeNeverFormALoop)
{
    // The nesting of the elements is what builds an archetype's tree; ids
    // stored in its hierarchy elements, even pointing at themselves, are not.
    Write("Data/Archetypes/Knot.xml",
          "<Archetype><Knot EntityID=\"7\"><ComponentList><Transform/><HierarchyComponent><ParentID ParentID=\"7\"/>"
          "<ChildrenList Count=\"1\"><C0 ChildID=\"7\"/></ChildrenList></HierarchyComponent></ComponentList>"
          "<ChildrenEntities><Loose EntityID=\"8\"><ComponentList><Transform/><HierarchyComponent>"
          "<ParentID ParentID=\"8\"/><ChildrenList Count=\"1\"><C0 ChildID=\"7\"/></ChildrenList>"
          "</HierarchyComponent></ComponentList></Loose></ChildrenEntities></Knot></Archetype>");
    Factory& factory = Factory::Instance();
    factory.archetypeNames.clear();
    factory.archetypeDocuments.clear();
    factory.LoadArchetypes();
    Level* level = Empty("Knotted");
    Scene* scene = level->AddScene("Main");
    Entity* knot = factory.CreateFromArchetype("Knot", *scene).Get<Entity>();
    ASSERT_TRUE(knot);
    // Knot and Loose, each once. Had the stored ids been linked as well, the tree would hold a
    // loop and this count would not end.
    EXPECT_EQ(CountInTree(knot), 2);
    Entity* loose = Find(scene, "Loose");
    ASSERT_TRUE(loose);
    // Loose stores itself as parent and Knot as child. Its real parent comes from the nesting, and
    // its stored child list is dropped.
    EXPECT_EQ(loose->GetComponent<HierarchyComponent>()->GetParent(), knot);
    EXPECT_TRUE(loose->GetComponent<HierarchyComponent>()->children.empty());
    RunHierarchyPass(scene);
    scene->DestroyAllEntities();
    factory.archetypeDocuments.clear();
}
