/*
 * Checks how a hierarchy converts between world and local placement, and how parent and child
 * links survive saving and loading. Attaching derives the child's local values from both world
 * placements, and an update of the root then rebuilds world values from the local ones down the
 * tree. Loading queues ids in the shared HandleRemap, and Resolve later fills in the handles, so
 * components are deserialized and ids registered before it runs. Tests that look at pending
 * references clear the remap first.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "tests/support/TestEntity.h"

namespace
{
// The tolerance absorbs the rounding of trips through matrices and Euler angles. The label tells
// which stage failed, since several checks share this helper.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Writes world values. Call it before AddChild, which derives the local values from them. The
// AddComponent also takes a reference of its own, so the Transform stays when a hierarchy
// component goes.
Transform* Place(TestEntity& e, Vec3 t, Vec3 r = {}, Vec3 s = {1.0f, 1.0f, 1.0f})
{
    Transform* transform = e->AddComponent<Transform>();
    transform->trans_ = t;
    transform->rot_ = r;
    transform->sca_ = s;
    return transform;
}
} // namespace

TEST(Hierarchy, AttachedChildKeepsItsWorldPlacementAndFollowsItsParent)
{
    TestEntity parent, child;
    Transform* p = Place(parent, {2.0f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Transform* c = Place(child, {5.0f, 0.0f, 0.0f});
    HierarchyComponent* root = parent->AddComponent<HierarchyComponent>();
    root->AddChild(child.handle);

    EXPECT_TRUE(c->local_);
    ExpectNear(c->trans_, {5.0f, 0.0f, 0.0f}, "after attaching");
    // The child's world scale of 1 under a parent scale of 2 gives 1 / 2 = 0.5 on each axis.
    ExpectNear(c->lsca_, {0.5f, 0.5f, 0.5f}, "local scale");
    // Runs the conversion backwards, from local to world. Getting 5 and a scale of 2 * 0.5 = 1
    // back shows that the local values undo the parent's placement.
    root->Update(0.0);
    ExpectNear(c->trans_, {5.0f, 0.0f, 0.0f}, "after a pass");
    ExpectNear(c->sca_, {1.0f, 1.0f, 1.0f}, "world scale after a pass");

    // The parent shifts by (1, 1, 0) while its rotation and scale stay, so the child moves by the
    // same amount, from (5, 0, 0) to (6, 1, 0).
    p->trans_ = Vec3(3.0f, 1.0f, 0.0f);
    root->Update(0.0);
    ExpectNear(c->trans_, {6.0f, 1.0f, 0.0f}, "moved with the parent");

    // A child's own update does nothing: its root places it.
    c->trans_ = Vec3(100.0f, 0.0f, 0.0f);
    child->GetComponent<HierarchyComponent>()->Update(0.0);
    EXPECT_EQ(c->trans_.x, 100.0f);
}

TEST(Hierarchy, NonUniformParentScaleScalesAxisByAxisWithoutShear)
{
    TestEntity parent, child;
    Place(parent, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    Place(child, {0.0f, 0.0f, 0.0f});
    HierarchyComponent* root = parent->AddComponent<HierarchyComponent>();
    root->AddChild(child.handle);
    Transform* c = child->GetComponent<Transform>();
    // Local values are set after attaching, because AddChild computes them from the world
    // placement and would overwrite them.
    c->ltrans_ = Vec3(1.0f, 1.0f, 0.0f);
    c->lrot_ = Vec3(0.0f, 0.0f, 45.0f);
    c->lsca_ = Vec3(1.0f, 3.0f, 1.0f);
    root->UpdateWorldTransform(true);
    // Scales multiply per axis: 2 * 1, 1 * 3, 1 * 1. Taking the scale out of the full matrix
    // product instead would mix the axes of a child turned by 45 degrees.
    ExpectNear(c->sca_, {2.0f, 3.0f, 1.0f}, "scale");
    ExpectNear(c->rot_, {0.0f, 0.0f, 45.0f}, "rotation");
    // The local offset (1, 1, 0) is stretched by the parent's scale (2, 1, 1), which gives (2, 1,
    // 0).
    ExpectNear(c->trans_, {2.0f, 1.0f, 0.0f}, "position");
}

TEST(Hierarchy, DetachingKeepsTheWorldAndDropsEmptyHierarchyComponents)
{
    TestEntity parent, a, b;
    Place(parent, {1.0f, 2.0f, 3.0f}, {0.0f, 30.0f, 0.0f});
    Transform* ta = Place(a, {4.0f, 0.0f, 0.0f});
    Place(b, {0.0f, 4.0f, 0.0f});
    parent->AddComponent<HierarchyComponent>()->AddChild(a.handle);
    // Fetched with GetComponent, since another AddComponent would count a further use of the
    // component.
    parent->GetComponent<HierarchyComponent>()->AddChild(b.handle);

    // Detaching resets the local values to identity and clears local_, so the world values alone
    // place the entity again. With neither parent nor children left, a loses its hierarchy
    // component, while the parent keeps its own for b.
    parent->GetComponent<HierarchyComponent>()->RemoveChild(a.handle);
    ExpectNear(ta->trans_, {4.0f, 0.0f, 0.0f}, "world kept");
    EXPECT_EQ(ta->ltrans_, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ta->lsca_, Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(ta->local_);
    EXPECT_FALSE(a->HasComponent<HierarchyComponent>());
    ASSERT_TRUE(parent->HasComponent<HierarchyComponent>()) << "still has a child";
    EXPECT_EQ(parent->GetComponent<HierarchyComponent>()->children.size(), 1u);

    parent->GetComponent<HierarchyComponent>()->RemoveChild(a.handle); // not a child any more
    // Removing the last child destroys the component the call was made on, so the test looks it up
    // afresh each time and holds no pointer across the calls.
    parent->GetComponent<HierarchyComponent>()->RemoveChild(b.handle);
    EXPECT_FALSE(parent->HasComponent<HierarchyComponent>());
    EXPECT_FALSE(b->HasComponent<HierarchyComponent>());
    EXPECT_TRUE(parent->HasComponent<Transform>());
}

TEST(Hierarchy, SavedRelationsReloadThroughTheRemapWithinOneFile)
{
    HandleRemap& remap = HandleRemap::Instance();
    // The remap is shared, and a reference left over from elsewhere would upset the exact pending
    // count below.
    remap.Clear();
    TestEntity parent(10), child(11);
    Place(parent, {0.0f, 0.0f, 0.0f});
    Place(child, {1.0f, 0.0f, 0.0f});
    parent->AddComponent<HierarchyComponent>()->AddChild(child.handle);

    XMLHandle doc = MemoryRoot();
    XMLHandle parentElement = doc.GetOrAddChild("P", 1);
    XMLHandle childElement = doc.GetOrAddChild("C", 1);
    // The components are saved directly rather than through their entities, so these elements hold
    // no entity id and the ids are registered by hand further down.
    parent->GetComponent<HierarchyComponent>()->Serialize(parentElement);
    child->GetComponent<HierarchyComponent>()->Serialize(childElement);
    // An id of 0 stands for no parent.
    EXPECT_EQ(AttributeOf(parentElement, "ParentID", "ParentID"), "0");
    EXPECT_EQ(AttributeOf(parentElement, "ChildrenList", "Count"), "1");
    EXPECT_EQ(std::string(parentElement.node.child("ChildrenList").child("C0").attribute("ChildID").value()), "11");
    EXPECT_EQ(AttributeOf(childElement, "ParentID", "ParentID"), "10");

    // Reload: a parent without parent queues no parent reference.
    TestEntity newParent, newChild;
    HierarchyComponent* hp = newParent->AddComponent<HierarchyComponent>();
    HierarchyComponent* hc = newChild->AddComponent<HierarchyComponent>();
    hp->Deserialize(parentElement);
    // The single pending reference is the child id 11; the parent id of 0 queued nothing.
    EXPECT_EQ(remap.PendingCount(), 1u);
    hc->Deserialize(childElement);
    remap.AddEntity(10, newParent.handle);
    remap.AddEntity(11, newChild.handle);
    // Ids may be registered after the references to them were queued, as long as both precede this
    // call. The old entities with ids 10 and 11 still exist, yet the links must lead to the new
    // ones.
    remap.Resolve();
    EXPECT_EQ(hc->parent, newParent.handle);
    ASSERT_EQ(hp->children.size(), 1u);
    EXPECT_EQ(hp->children.front(), newChild.handle);
}

TEST(Hierarchy, ReferencesToOtherFilesBecomeNullAndAreSkipped)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    XMLHandle doc = MemoryRoot();
    XMLHandle element = doc.GetOrAddChild("H", 1);
    element.GetOrAddChild("ParentID", 1).SetAttribute("ParentID", "999");
    XMLHandle list = element.GetOrAddChild("ChildrenList", 1);
    list.SetAttribute("Count", "1000000000"); // damaged count, one entry present
    list.GetOrAddChild("C0", 1).SetAttribute("ChildID", "998");

    TestEntity e;
    Transform* t = Place(e, {7.0f, 0.0f, 0.0f});
    // Puts the entity in the state of an attached child, so that the check after Start can show
    // the flag being cleared.
    t->local_ = true;
    HierarchyComponent* h = e->AddComponent<HierarchyComponent>();
    h->Deserialize(element);
    // The one entry present gives one child, whatever Count claims.
    EXPECT_EQ(h->children.size(), 1u);
    remap.Resolve();
    EXPECT_EQ(h->parent, Handle{});
    // The unresolved child stays in the list as a null handle, so code that walks the children has
    // to step over it.
    EXPECT_EQ(h->children.front(), Handle{});

    // Both calls run with a null parent and a null child, and the world position must come through
    // unchanged.
    h->Update(0.0);
    h->UpdateLocalTransform(true);
    EXPECT_EQ(t->trans_, Vec3(7.0f, 0.0f, 0.0f));
    h->Start();
    EXPECT_FALSE(t->local_) << "a parent that did not load leaves the entity placed by its world values";
}

TEST(Hierarchy, PendingReferencesDieWithTheirComponent)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    XMLHandle doc = MemoryRoot();
    XMLHandle element = doc.GetOrAddChild("H", 1);
    element.GetOrAddChild("ParentID", 1).SetAttribute("ParentID", "5");
    XMLHandle list = element.GetOrAddChild("ChildrenList", 1);
    list.SetAttribute("Count", "2");
    list.GetOrAddChild("C0", 1).SetAttribute("ChildID", "6");
    list.GetOrAddChild("C1", 1).SetAttribute("ChildID", "7");
    // Lives outside the inner block so that id 5 can be given a valid entity, and Resolve would
    // have something to write if a reference had stayed queued.
    TestEntity keeper;
    {
        TestEntity e;
        e->AddComponent<HierarchyComponent>()->Deserialize(element);
        // One parent reference and two child references.
        EXPECT_EQ(remap.PendingCount(), 3u);
    }
    EXPECT_EQ(remap.PendingCount(), 0u);
    remap.AddEntity(5, keeper.handle);
    remap.Resolve(); // would write into the freed component otherwise
}

// Child i comes from the first element named "C" and i as written in
// decimal, wherever it stands in the list; other names are no entries.
TEST(Hierarchy, ChildEntriesAreFoundByTheirExactName)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    XMLHandle doc = MemoryRoot();
    XMLHandle element = doc.GetOrAddChild("H", 1);
    pugi::xml_node list = element.GetOrAddChild("ChildrenList", 1).node;
    list.append_attribute("Count") = "3";
    // append_child adds a new element on each call, which makes the repeated C0 and the shuffled
    // order possible.
    auto entry = [&](const char* name, const char* id) { list.append_child(name).append_attribute("ChildID") = id; };
    entry("C2", "32");
    entry("C01", "99"); // not how 1 is written
    entry("C0", "30");
    entry("C0", "98"); // a second C0 is not read
    entry("C1", "31");
    entry("Cx", "97");
    TestEntity a, b, c, e;
    // Ids 97, 98 and 99 stay unregistered, so an entry read by mistake would resolve to null and
    // break the comparison.
    remap.AddEntity(30, a.handle);
    remap.AddEntity(31, b.handle);
    remap.AddEntity(32, c.handle);
    HierarchyComponent* h = e->AddComponent<HierarchyComponent>();
    h->Deserialize(element);
    remap.Resolve();
    // Children follow their number, not their place in the file: C0, C1, C2 give 30, 31, 32
    // although C2 was written first.
    EXPECT_EQ(std::vector<Handle>(h->children.begin(), h->children.end()),
              (std::vector<Handle>{a.handle, b.handle, c.handle}));
}

TEST(Hierarchy, ZeroParentScaleLeavesLocalValuesFinite)
{
    TestEntity parent, child;
    Transform* p = Place(parent, {0.0f, 0.0f, 0.0f});
    Transform* c = Place(child, {1.0f, 0.0f, 0.0f});
    parent->AddComponent<HierarchyComponent>()->AddChild(child.handle);
    // The scale becomes zero after attaching, so the recomputation below meets a parent scale that
    // a plain 1 / 0 would turn into infinity.
    p->sca_ = Vec3(0.0f, 1.0f, 1.0f);
    child->GetComponent<HierarchyComponent>()->UpdateLocalTransform(false);
    EXPECT_TRUE(std::isfinite(c->ltrans_.x));
    EXPECT_TRUE(std::isfinite(c->lsca_.x));
}

namespace
{
// The world values of a child computed from scratch, as a placement has
// to come out whatever the component remembers.
void FreshPlacement(const Transform& p, const Transform& t, Vec3& trans, Vec3& rot, Vec3& sca)
{
    auto rotation = [](const Vec3& e) { return Quat::FromEuler(e).ToMatrix(); };
    auto placement = [&](const Vec3& a, const Vec3& e, const Vec3& s) {
        return Mat4::Translation(a) * rotation(e) * Mat4::Scale(s);
    };
    // The full matrices matter here, because the parent's scale and rotation both act on the
    // child's offset.
    trans = (placement(p.trans_, p.rot_, p.sca_) * placement(t.ltrans_, t.lrot_, t.lsca_)).GetTranslation();
    // Built from rotations alone, as scale left in the matrix would distort the quaternion taken
    // from it.
    rot = Quat::FromMatrix(rotation(p.rot_) * rotation(t.lrot_)).ToEuler();
    sca = p.sca_ * t.lsca_;
}

// Compares bytes because == treats 0.0 and -0.0 as equal, and a pass that reused an outdated
// result could differ in just that sign.
bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// Whatever input changes between passes (one at a time, several, none, a sign
// of zero, or the world values written over by someone else), a pass leaves
// exactly the values of a fresh computation.
TEST(Hierarchy, RepeatedPassesGiveTheValuesOfAFreshPlacement)
{
    TestEntity parent, child, grandchild;
    Transform* p = Place(parent, {2.0f, 1.0f, 0.0f}, {10.0f, 20.0f, 30.0f}, {2.0f, 1.0f, 3.0f});
    Transform* c = Place(child, {5.0f, 0.0f, 1.0f}, {0.0f, 45.0f, 0.0f});
    Transform* g = Place(grandchild, {6.0f, 2.0f, 1.0f});
    HierarchyComponent* root = parent->AddComponent<HierarchyComponent>();
    root->AddChild(child.handle);
    child->GetComponent<HierarchyComponent>()->AddChild(grandchild.handle);

    using Change = void (*)(Transform & p, Transform & c);
    // The changes pile up, each starting from the state the previous one left, so their order is
    // part of the test. The two zero cases differ in nothing but the sign of zero, and the
    // overwritten world values must be restored although no input changed.
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](Transform&, Transform&) {}},
        {"parent turns", [](Transform& p, Transform&) { p.rot_.y += 15.0f; }},
        {"parent moves", [](Transform& p, Transform&) { p.trans_.x += 1.0f; }},
        {"parent grows", [](Transform& p, Transform&) { p.sca_.z = 0.5f; }},
        {"child turns", [](Transform&, Transform& c) { c.lrot_.x = 30.0f; }},
        {"child moves", [](Transform&, Transform& c) { c.ltrans_.z -= 2.0f; }},
        {"child grows", [](Transform&, Transform& c) { c.lsca_ = Vec3(1.0f, 2.0f, 1.0f); }},
        {"world written over", [](Transform&, Transform& c) { c.rot_ = c.trans_ = c.sca_ = Vec3(9.0f, 9.0f, 9.0f); }},
        {"negative zero", [](Transform& p, Transform&) { p.rot_ = Vec3(-0.0f, 180.0f, -0.0f); }},
        {"back to zero", [](Transform& p, Transform&) { p.rot_ = Vec3(0.0f, 180.0f, 0.0f); }},
        {"all at once",
         [](Transform& p, Transform& c) { p.rot_.x += 5.0f, p.trans_.y += 1.0f, c.lrot_.z += 7.0f, c.lsca_.x = 3.0f; }},
        {"nothing again", [](Transform&, Transform&) {}},
    };
    for (const auto& [what, change] : changes)
    {
        change(*p, *c);
        root->Update(0.0);
        Vec3 trans, rot, sca;
        FreshPlacement(*p, *c, trans, rot, sca);
        EXPECT_TRUE(SameBits(c->trans_, trans) && SameBits(c->rot_, rot) && SameBits(c->sca_, sca)) << what;
        // The child's new world values now act as the parent's, so the single root update must
        // have placed the child before the grandchild.
        FreshPlacement(*c, *g, trans, rot, sca);
        EXPECT_TRUE(SameBits(g->trans_, trans) && SameBits(g->rot_, rot) && SameBits(g->sca_, sca))
            << what << " (grandchild)";
    }
}
