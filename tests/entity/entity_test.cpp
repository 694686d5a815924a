/*
 * Exercises entity components and their XML form against the engine's own pools and registries.
 * Entities hold counted references in two views: an array indexed by type id and a linked list
 * starting at firstRef. Adding a component can bring in a Transform, and the tests follow the
 * counts until removal, destruction or freeing of the entity releases the pooled objects. Pools
 * and registries are shared by all tests in the process, so live counts are compared with a count
 * taken earlier, and the XML tests reset the tag table and the id remap around each run.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/ComponentType.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "tests/support/TestEntity.h"

namespace
{
// Follows the next links instead of the components array, so the result shows the order of
// linking: a ModelRenderer that brought in its Transform gives {0, 3}. An entity without
// components gives an empty vector.
std::vector<int> RefOrder(const Entity& e)
{
    std::vector<int> ids;
    for (BaseComponentRef* r = e.firstRef; r; r = r->next)
        ids.push_back(r->typeId);
    return ids;
}

// A missing child is a null pugi node with no children, so it gives the same empty vector as an
// element that exists but holds nothing.
std::vector<std::string> ChildNames(const XMLHandle& e, const char* child)
{
    std::vector<std::string> names;
    for (pugi::xml_node n : e.node.child(child).children())
        names.push_back(n.name());
    return names;
}
} // namespace

TEST(ComponentTypes, FifteenFixedIdsAndNames)
{
    // The position in this table is the expected type id, and other tests index the components
    // array with the same numbers, such as 3 for ModelRenderer and 11 for FontComponent.
    const char* const names[] = {
        "Transform",         "ScriptComponent", "RigidBodyComponent", "ModelRenderer",   "HierarchyComponent",
        "ParticleEmitter_2", "SoundComponent",  "BillboardComponent", "UIRenderer",      "LightComponent",
        "ColliderComponent", "FontComponent",   "ButtonComponent",    "ParticleEmitter", "Camera",
    };
    // Asserted rather than expected, because the loop below asks for the name of each id up to 14.
    ASSERT_EQ(ComponentTypeRegistry::Instance().Count(), 15);
    for (int id = 0; id < 15; ++id)
        EXPECT_EQ(GetComponentTypeName(id), names[id]);
    EXPECT_EQ(ComponentTypeId<Transform>, 0);
    EXPECT_EQ(ComponentTypeId<ParticleEmitter_2>, 5);
    EXPECT_EQ(ComponentTypeId<ParticleEmitter>, 13);
    // Addresses are compared, not text, so two equal copies of the string would fail here.
    EXPECT_EQ(&TypeName<Transform>(), &TypeName<Transform>()) << "one string per class";
}

TEST(ComponentTypes, ClassesWithTablesHaveTheirVariablesRegistered)
{
    // Fails when a registration object is dropped from the link.
    EXPECT_FALSE(Transform::Variables().empty());
    EXPECT_FALSE(ModelRenderer::Variables().empty());
    EXPECT_FALSE(FontComponent::Variables().empty());
    EXPECT_FALSE(ParticleEmitter::Variables().empty());
}

TEST(EntityComponents, DependentComponentPullsInItsTransformFirst)
{
    TestEntity e;
    ModelRenderer* model = e->AddComponent<ModelRenderer>();
    ASSERT_NE(model, nullptr);
    // One call linked two components, and the Transform stands ahead of the renderer that needs
    // it.
    EXPECT_EQ(RefOrder(*e), (std::vector<int>{0, 3}));
    // The renderer's dependency is the Transform's single reference at this point; nobody has
    // asked for the Transform directly yet.
    EXPECT_EQ(e->components[0]->refCount, 1);
    EXPECT_EQ(e->components[3]->refCount, 1);
    EXPECT_EQ(model->Get<Transform>(), e->GetComponent<Transform>());

    // Adding a type that is already present hands back the existing object and raises its count
    // from 1 to 2, so the entity still has two components.
    EXPECT_EQ(e->AddComponent<Transform>(), e->GetComponent<Transform>());
    EXPECT_EQ(e->components[0]->refCount, 2);
    EXPECT_EQ(e->ComponentCount(), 2u);

    // This also gives back the reference the renderer held on the Transform. The count drops from
    // 2 to 1, and the explicit AddComponent above keeps the Transform alive.
    e->RemoveComponent<ModelRenderer>();
    EXPECT_FALSE(e->HasComponent<ModelRenderer>());
    EXPECT_TRUE(e->HasComponent<Transform>());
    EXPECT_EQ(e->components[0]->refCount, 1);
    EXPECT_EQ(e->GetComponent<ParticleEmitter>(), nullptr);
    e->RemoveComponent<ParticleEmitter>(); // nothing to remove
}

TEST(EntityComponents, SharedTransformLivesUntilItsLastUserGoes)
{
    // Every removal order of three dependents: the Transform goes with the last.
    std::vector<int> order = {0, 1, 2};
    // The vector starts sorted, which next_permutation needs in order to visit all six orders
    // before it returns false.
    do
    {
        TestEntity e;
        e->AddComponent<ModelRenderer>();
        e->AddComponent<FontComponent>();
        e->AddComponent<ParticleEmitter>();
        // The handle is copied while the reference still exists, since the array entry becomes
        // null with the last release. The handle can still be asked afterwards whether its object
        // lives.
        const Handle transform = static_cast<ComponentRef<Transform>*>(e->components[0])->handle;
        // Each of the three dependents holds one reference and there is no explicit one, so the
        // count runs 3, 2, 1 and the third removal releases the Transform.
        EXPECT_EQ(e->components[0]->refCount, 3);
        for (std::size_t step = 0; step < order.size(); ++step)
        {
            switch (order[step])
            {
            case 0:
                e->RemoveComponent<ModelRenderer>();
                break;
            case 1:
                e->RemoveComponent<FontComponent>();
                break;
            case 2:
                e->RemoveComponent<ParticleEmitter>();
                break;
            }
            const bool last = step + 1 == order.size();
            EXPECT_EQ(e->HasComponent<Transform>(), !last);
            EXPECT_EQ(transform.Get() == nullptr, last) << "stale exactly when the last user is gone";
        }
        // Both ends of the list have to be cleared; a tail left behind would point at a released
        // reference.
        EXPECT_EQ(e->firstRef, nullptr);
        EXPECT_EQ(e->lastRef, nullptr);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(EntityComponents, DestroyComponentsReleasesEverythingWhateverTheCounts)
{
    // The pool is shared by the whole process, so the test measures against this number instead of
    // assuming zero.
    const std::size_t transformsBefore = ComponentPool<Transform>::Instance().LiveCount();
    TestEntity e;
    // Two explicit adds plus the FontComponent's dependency put the Transform's count above one,
    // so a release that merely lowered it by one would leave the Transform alive.
    e->AddComponent<Transform>();
    e->AddComponent<Transform>();
    e->AddComponent<HierarchyComponent>();
    e->AddComponent<FontComponent>();
    const Handle font = static_cast<ComponentRef<FontComponent>*>(e->components[11])->handle;
    e->DestroyComponents();
    // The array keeps one entry per type id and just nulls them, so indexing by type id stays
    // valid after destruction.
    EXPECT_EQ(e->components.size(), 15u);
    for (BaseComponentRef* r : e->components)
        EXPECT_EQ(r, nullptr);
    EXPECT_EQ(e->firstRef, nullptr);
    EXPECT_EQ(font.Get(), nullptr);
    EXPECT_EQ(ComponentPool<Transform>::Instance().LiveCount(), transformsBefore);
}

TEST(EntityComponents, FreeingTheEntityReleasesItsComponents)
{
    const std::size_t modelsBefore = ComponentPool<ModelRenderer>::Instance().LiveCount();
    Handle entity = EntityPool::Allocate(5);
    entity.Get<Entity>()->AddComponent<ModelRenderer>();
    EXPECT_EQ(ComponentPool<ModelRenderer>::Instance().LiveCount(), modelsBefore + 1);
    // No component is removed beforehand: freeing the entity has to release the renderer itself,
    // which the live count then confirms.
    EntityPool::Free(entity);
    EXPECT_EQ(entity.Get(), nullptr);
    EXPECT_EQ(ComponentPool<ModelRenderer>::Instance().LiveCount(), modelsBefore);
}

// The tag table and the remap outlive a single test, so both are reset before and after. Clearing
// afterwards also drops handles to entities that ended with the test body.
class EntityXml : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TagRegistry& tags = TagRegistry::Instance();
        // The whole table is reset first and indices 2 and 7 are named afterwards; the other way
        // round the loop would wipe those two names.
        for (int i = 0; i < TagRegistry::TagCount; ++i)
            tags.names[static_cast<std::size_t>(i)] = TagRegistry::UnusedName(i);
        tags.names[2] = "Two";
        tags.names[7] = "Seven";
        tags.ClearEntities();
        HandleRemap::Instance().Clear();
    }
    void TearDown() override
    {
        TagRegistry::Instance().ClearEntities();
        HandleRemap::Instance().Clear();
    }
};

TEST_F(EntityXml, FreshElementHoldsIdNameArchetypeTagsAndComponentsNewestFirst)
{
    TestEntity e(77);
    e->name = "Crate";
    e->AddComponent<ModelRenderer>()->m_modelName = "crate.lmf";
    e->AddComponent<ParticleEmitter>();
    XMLHandle root = MemoryRoot();
    XMLHandle element = root.GetOrAddChild("Crate", 1);
    e->Serialize(element);

    std::string attributes;
    // Joining the attributes in document order lets one comparison check names, values and order
    // together, including the ArchetypeID that is written with an empty value.
    for (pugi::xml_attribute a : element.node.attributes())
        attributes += std::string(a.name()) + "=" + a.value() + ";";
    EXPECT_EQ(attributes, "EntityID=77;Name=Crate;ArchetypeID=;");
    EXPECT_EQ(std::string(element.node.first_child().name()), "Tags");
    EXPECT_FALSE(element.node.child("Tags").first_child()) << "no tags, empty element";
    // The Transform was linked first, as the renderer's dependency, so newest first puts it at the
    // end.
    EXPECT_EQ(ChildNames(element, "ComponentList"),
              (std::vector<std::string>{"ParticleEmitter", "ModelRenderer", "Transform"}));

    // Tags in ascending index, by name; an index past the table is never read.
    ASSERT_TRUE(TagRegistry::Instance().AddTag(7, e.handle));
    // Index 2 is added after 7, so the expected order can't come from the order of adding.
    ASSERT_TRUE(TagRegistry::Instance().AddTag(2, e.handle));
    // TagCount is one past the last valid index. It goes straight into the entity's set, and the
    // output must then hold just the names for 2 and 7.
    e->tags.insert(TagRegistry::TagCount);
    e->Serialize(element);
    std::vector<std::string> tagValues;
    for (pugi::xml_node t : element.node.child("Tags").children())
        tagValues.push_back(t.attribute("Value").value());
    EXPECT_EQ(tagValues, (std::vector<std::string>{"Two", "Seven"}));
}

TEST_F(EntityXml, LoadReadsIntoExistingComponentsAndRemapsTheStoredId)
{
    TestEntity source(501);
    source->name = "Lamp";
    source->AddComponent<Transform>()->trans_ = Vec3(1.0f, 2.0f, 3.0f);
    source->AddComponent<FontComponent>()->m_text = "hello";
    TagRegistry::Instance().AddTag(7, source.handle);
    XMLHandle root = MemoryRoot();
    XMLHandle element = root.GetOrAddChild("Lamp", 1);
    source->Serialize(element);
    // No index carries this name, so loading has to pass over it and end with tag 7 alone.
    element.GetOrAddChild("Tags", 1).GetOrAddChild("Tag", 2).SetAttribute("Value", "NotATag");

    TestEntity loaded(9001);
    // The font and the Transform it brings in exist before loading, so the data must land in them;
    // the order {0, 11} checked below shows that no further component was linked.
    loaded->AddComponent<FontComponent>();
    loaded->Deserialize(element);
    EXPECT_EQ(loaded->entityID, 9001) << "the entity keeps its own id";
    EXPECT_EQ(loaded->name, "Lamp");
    EXPECT_EQ(loaded->archetypeIndex, -1);
    EXPECT_EQ(loaded->tags, (std::set<std::int32_t>{7}));
    EXPECT_EQ(loaded->GetComponent<FontComponent>()->m_text, "hello");
    EXPECT_EQ(loaded->GetComponent<Transform>()->trans_, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(RefOrder(*loaded), (std::vector<int>{0, 11}));

    // The stored id 501 now names the loaded entity; a second entity with
    // the same stored id does not take it over.
    TestEntity duplicate;
    duplicate->Deserialize(element);
    Handle reference;
    // The remap keeps the address of the handle and writes to it in Resolve, so the variable has
    // to stay alive until then.
    HandleRemap::Instance().AddReference(501, &reference);
    HandleRemap::Instance().Resolve();
    EXPECT_EQ(reference, loaded.handle);

    // The source entity carries tag 7 as well, so entries are counted by handle. Exactly one shows
    // that loading registered the entity without a repeat.
    auto [first, last] = TagRegistry::Instance().tagMap.equal_range(7);
    EXPECT_EQ(std::count_if(first, last, [&](const auto& entry) { return entry.second == loaded.handle; }), 1);
}

TEST_F(EntityXml, ComponentNamedTwiceIsOneComponentReadFromTheFirstElement)
{
    XMLHandle root = MemoryRoot();
    XMLHandle element = root.GetOrAddChild("E", 1);
    XMLHandle list = element.GetOrAddChild("ComponentList", 1);
    // The two elements carry different radii, 4 and then 9, so the value read back tells which of
    // them was used.
    list.GetOrAddChild("ParticleEmitter", 2).GetOrAddChild("radius", 1).SetAttribute("radius", "4");
    list.GetOrAddChild("ParticleEmitter", 2).GetOrAddChild("radius", 1).SetAttribute("radius", "9");

    TestEntity e;
    e->AddComponent<ParticleEmitter>();
    e->AddComponent<ParticleEmitter>();
    e->Deserialize(element);
    // The count still equals the two AddComponent calls; reading the elements adds no reference of
    // its own.
    EXPECT_EQ(e->components[13]->refCount, 2);
    EXPECT_EQ(e->GetComponent<ParticleEmitter>()->radius, 4.0f);
    EXPECT_EQ(e->name, "") << "no Name attribute keeps the name";
}

namespace
{
// Whether any service still points at a component of this entity.
struct Registrations
{
    // These pointers are kept after their components are released. From then on they serve as
    // addresses to look for and are not dereferenced here.
    RigidBodyComponent* body;
    ColliderComponent* collider;
    SoundComponent* sound;

    explicit Registrations(Entity& e)
        : body(e.AddComponent<RigidBodyComponent>()), collider(e.AddComponent<ColliderComponent>()),
          sound(e.AddComponent<SoundComponent>())
    {
        // Set before StartComponents, so the sound is already marked as a listener when the
        // components start.
        sound->listener = true;
        e.StartComponents();
    }

    // Ors together the services that were asked for. False for all three flags therefore proves
    // that none points here any more, while true just says that at least one does.
    bool Registered(bool bodyToo, bool colliderToo, bool soundToo) const
    {
        bool any = false;
        if (bodyToo)
            any |= RigidBodyRegistry::Instance().Contains(body);
        if (colliderToo)
            for (const auto& [scene, c] : PhysicsWorld::Instance().Colliders())
                any |= c == collider;
        if (soundToo)
            for (const auto& [scene, s] : SoundComponent::Listeners())
                any |= s == sound;
        return any;
    }
};
} // namespace

TEST(EntityComponents, RegistrationsNeverOutliveTheirComponent)
{
    // Removal without a stop hook.
    {
        TestEntity e;
        Registrations r(*e);
        ASSERT_TRUE(r.Registered(true, true, true));
        e->RemoveComponent<RigidBodyComponent>();
        // Only the removed component's service is asked, because the other two are still
        // registered and would make the result true.
        EXPECT_FALSE(r.Registered(true, false, false));
        e->RemoveComponent<ColliderComponent>();
        EXPECT_FALSE(r.Registered(false, true, false));
        e->RemoveComponent<SoundComponent>();
        EXPECT_FALSE(r.Registered(false, false, true));
    }
    // Destroying the components of a started entity without stopping it.
    {
        TestEntity e;
        Registrations r(*e);
        e->DestroyComponents();
        EXPECT_FALSE(r.Registered(true, true, true));
    }
    // Freeing the entity itself.
    {
        Handle h = EntityPool::Allocate(3);
        // The helper is declared inside the block but outlives the entity, so its saved addresses
        // can still be searched for after the Free.
        Registrations r(*h.Get<Entity>());
        EntityPool::Free(h);
        EXPECT_FALSE(r.Registered(true, true, true));
    }
}
