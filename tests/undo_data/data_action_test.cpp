/*
 * Data actions hold the value a variable had before an edit and exchange it with the live value
 * each time they run, which serves both undo and redo. The tests set component members or script
 * variables directly, hand the earlier value to the manager, and then either use its commands or
 * run the action themselves. Around that exchange they check how the target is found through
 * level, scene, id and class, when records merge or are refused, and which derived state follows a
 * changed value. Editor, manager and asset tables are shared singletons, so a test that alters
 * them puts them back before it ends.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/Kitchen/CookingRatingBehaviour.h"
#include "tests/support/TestEntity.h"
#include "tests/undo_data/UndoDataFixture.h"

namespace
{
// Round trips compare the whole serialized entity and not just the edited variable, so an undo
// that disturbs another saved field fails as well.
class DataActionTest : public UndoDataFixture
{
protected:
    // The entity as its scene file would hold it.
    static std::string Saved(Handle entity)
    {
        XMLHandle root = MemoryRoot("Entity");
        entity.Get<Entity>()->Serialize(root);
        std::string text;
        struct Writer : pugi::xml_writer
        {
            std::string* out;
            // pugixml may deliver its output in several pieces, so each one is appended and none
            // replaces the text so far.
            void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
        } writer;
        // A local struct cannot reach the function's variables, so the target string has to be
        // handed over before printing starts.
        writer.out = &text;
        root.node.print(writer);
        return text;
    }

    // Sets the variable to `after`, records the edit and checks that undo
    // brings back the saved entity from before and redo the one from after.
    template <class T, class V>
    void RoundTrip(Handle entity, V& variable, const std::string& name, const V& after)
    {
        SCOPED_TRACE(name);
        const std::string savedBefore = Saved(entity);
        // The parameter is a reference to the live member, so the old value must be copied before
        // the next line overwrites it.
        const V before = variable;
        variable = after;
        Undo().RecordDataAction<T, V>(entity, name, before, false);
        const std::string savedAfter = Saved(entity);
        // A refused record, for instance one with a name or type that is not registered, leaves
        // the stack empty and stops the test here.
        ASSERT_EQ(Undo().undoStack.size(), 1u);
        ASSERT_TRUE(Undo().Undo());
        EXPECT_EQ(Saved(entity), savedBefore);
        ASSERT_TRUE(Undo().Redo());
        EXPECT_EQ(Saved(entity), savedAfter);
        // The one-entry check above relies on empty stacks, so each round trip clears up for the
        // next.
        Undo().Clear();
    }
};

TEST_F(DataActionTest, UndoAndRedoOfEachValueTypeLeaveTheSavedEntityAsItWas)
{
    Handle e = NewEntity();
    Entity* entity = e.Get<Entity>();
    auto* body = entity->AddComponent<RigidBodyComponent>();
    auto* collider = entity->AddComponent<ColliderComponent>();
    auto* button = entity->AddComponent<ButtonComponent>();
    auto* model = entity->AddComponent<ModelRenderer>();
    auto* sprite = entity->AddComponent<UIRenderer>();
    Transform* transform = entity->GetComponent<Transform>();

    RoundTrip<RigidBodyComponent, float>(e, body->mass, "mass", 42.5f);
    RoundTrip<ColliderComponent, bool>(e, collider->ghost, "ghost", !collider->ghost);
    RoundTrip<ButtonComponent, int>(e, button->ManualID, "ManualID", 77);
    RoundTrip<ModelRenderer, Vec2>(e, model->m_tileRepeat, "m_tileRepeat", Vec2(3, 4));
    RoundTrip<ModelRenderer, Vec4>(e, model->m_tintColor, "m_tintColor", Vec4(1, 2, 3, 4));
    RoundTrip<Transform, Vec3>(e, transform->trans_, "trans_", Vec3(5, 6, 7));
    RoundTrip<UIRenderer, std::string>(e, sprite->m_textureName, "m_textureName", "SomeTexture.dds");
    // The redo of the previous line left "SomeTexture.dds" in place, so going to the empty string
    // is a real change.
    RoundTrip<UIRenderer, std::string>(e, sprite->m_textureName, "m_textureName", "");

    CloudBehaviour* cloud = AddScript<CloudBehaviour>(e);
    ASSERT_NE(cloud, nullptr);
    // A script variable takes the same path as a component member; only the class argument tells
    // the action where to look.
    RoundTrip<CloudBehaviour, float>(e, cloud->Speed, "Speed", 2.0f);
}

TEST_F(DataActionTest, ExecuteSwapsTheStoredValueEachTimeAndKeepsTheStacks)
{
    Handle e = NewEntity();
    CloudBehaviour* cloud = AddScript<CloudBehaviour>(e);
    cloud->Speed = 2.0f;
    // The live speed is 2 and the stored one 1. The first run leaves live 1 and stored 2, the
    // second live 2 and stored 1, so one action serves both directions without a copy of each
    // value.
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 1.0f, false);
    auto* action = dynamic_cast<UMRDataAction<CloudBehaviour, float>*>(Undo().undoStack.back());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetType(), "DataAction");
    EXPECT_EQ(action->sceneName, "Scn");
    EXPECT_EQ(action->entityID, e.Get<Entity>()->entityID);

    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(cloud->Speed, 1.0f);
    EXPECT_EQ(action->storedValue, 2.0f);
    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(cloud->Speed, 2.0f);
    EXPECT_EQ(action->storedValue, 1.0f);
    // Moving an action between the stacks is the manager's work, so running it directly leaves
    // both as they were.
    EXPECT_EQ(Undo().undoStack.size(), 1u);
    EXPECT_TRUE(Undo().redoStack.empty());
}

TEST_F(DataActionTest, FloatsComeBackBitForBit)
{
    Handle e = NewEntity();
    auto* body = e.Get<Entity>()->AddComponent<RigidBodyComponent>();
    Transform* transform = e.Get<Entity>()->GetComponent<Transform>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->mass = 3.0f;
    Undo().RecordDataAction<RigidBodyComponent, float>(e, "mass", -0.0f, false);
    transform->sca_ = Vec3(1, 1, 1);
    // Recorded last, so the first of the two undo calls below restores the scale and the second
    // the mass.
    Undo().RecordDataAction<Transform, Vec3>(e, "sca_", Vec3(nan, -0.0f, 2.0f), false);
    ASSERT_TRUE(Undo().Undo());
    ASSERT_TRUE(Undo().Undo());
    // Negative zero compares equal to zero and NaN equals nothing, itself included. The sign and
    // the NaN therefore need tests of their own; equality alone would miss a lost sign.
    EXPECT_TRUE(std::signbit(body->mass));
    EXPECT_EQ(body->mass, 0.0f);
    EXPECT_TRUE(std::isnan(transform->sca_.x));
    EXPECT_TRUE(std::signbit(transform->sca_.y));
    EXPECT_EQ(transform->sca_.z, 2.0f);
}

TEST_F(DataActionTest, FailedExecuteChangesNothingButTheResolvedId)
{
    Handle e = NewEntity();
    Entity* entity = e.Get<Entity>();
    auto* body = entity->AddComponent<RigidBodyComponent>();
    body->mass = 2.0f;
    const std::int32_t id = entity->entityID;

    // No level in edit mode (the driver has not set one): fails, id untouched.
    Undo().RecordDataAction<RigidBodyComponent, float>(e, "mass", 1.0f, false);
    auto* action = dynamic_cast<UMRDataAction<RigidBodyComponent, float>*>(Undo().undoStack.back());
    Undo().remap[id] = id + 1000; // as if undo had re-created the entity under a new id
    Editor::Instance().editedLevel = nullptr;
    EXPECT_FALSE(action->Execute());
    // Level and scene are looked up before the id is resolved, so a failure at either step leaves
    // the stored id alone even though a mapping for it exists.
    EXPECT_EQ(action->entityID, id);

    // No scene of that name any more: fails, id untouched.
    Editor::Instance().editedLevel = level;
    scene->name = "Renamed";
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(action->entityID, id);
    // With the scene name back, the next attempt gets past the scene and fails only at the entity.
    scene->name = "Scn";

    // The remap leads nowhere in the scene: fails, id resolved.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(action->entityID, id + 1000);
    // The values are exchanged only once the target is found, so a failed run leaves the live 2
    // and the stored 1 in place.
    EXPECT_EQ(body->mass, 2.0f);
    EXPECT_EQ(action->storedValue, 1.0f);
}

TEST_F(DataActionTest, AnActionReachesTheEntityRecreatedUnderANewId)
{
    Handle old = NewEntity();
    old.Get<Entity>()->AddComponent<RigidBodyComponent>()->mass = 5.0f;
    const std::int32_t oldId = old.Get<Entity>()->entityID;
    Undo().RecordDataAction<RigidBodyComponent, float>(old, "mass", 1.0f, false);
    auto* action = dynamic_cast<UMRDataAction<RigidBodyComponent, float>*>(Undo().undoStack.back());

    Handle recreated = NewEntity();
    auto* body = recreated.Get<Entity>()->AddComponent<RigidBodyComponent>();
    // Both entities hold 5 and the old one still exists, so the change to 1 below can only come
    // from following the mapping to the new id.
    body->mass = 5.0f;
    const std::int32_t newId = recreated.Get<Entity>()->entityID;
    Undo().LinkEntityID(oldId, newId);

    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(body->mass, 1.0f);
    EXPECT_EQ(action->entityID, newId);
    // The action was the old id's first: its release drops the old id's entries.
    EXPECT_EQ(Undo().firstAction.count(oldId), 0u);
    EXPECT_EQ(Undo().remap.count(oldId), 0u);
}

TEST_F(DataActionTest, OutsideEditModeTheRunningLevelIsUsed)
{
    Level* running = Level::Create("UndoDataRunning");
    // The scene has the same name as the edited one, so the lookup gets as far as the entity and
    // fails there.
    Scene* runningScene = running->AddScene("Scn");
    Handle edited = NewEntity();
    edited.Get<Entity>()->AddComponent<RigidBodyComponent>()->mass = 2.0f;
    // Recorded while edit mode is still on, since the manager refuses records outside it.
    Undo().RecordDataAction<RigidBodyComponent, float>(edited, "mass", 1.0f, false);
    auto* action = dynamic_cast<UMRDataAction<RigidBodyComponent, float>*>(Undo().undoStack.back());

    Application& app = Application::Instance();
    Level* savedCurrent = app.m_currentLevel;
    app.m_currentLevel = running;
    // From here the action searches the application's current level and no longer the edited one.
    Editor::Instance().mode = 0;
    // The running level's scene of that name holds no such entity.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(edited.Get<Entity>()->GetComponent<RigidBodyComponent>()->mass, 2.0f);
    (void)runningScene;
    app.m_currentLevel = savedCurrent;
    Editor::Instance().mode = Editor::EditModeBit;
    // The failed run above did not use the action up: with edit mode back on, it finds the edited
    // level's entity again.
    EXPECT_TRUE(action->Execute());
    // The fixture destroys only its own level. This one goes last, after the application has
    // stopped pointing at it.
    running->Destroy();
}

TEST_F(DataActionTest, ALostComponentOrScriptFailsTheAction)
{
    Handle e = NewEntity();
    Entity* entity = e.Get<Entity>();
    entity->AddComponent<RigidBodyComponent>()->mass = 2.0f;
    Undo().RecordDataAction<RigidBodyComponent, float>(e, "mass", 1.0f, false);
    CookingRatingBehaviour* rating = AddScript<CookingRatingBehaviour>(e);
    rating->Speed = 4.0f;
    // Recorded second, so the script's action is at the back of the stack and the rigid body's at
    // the front.
    Undo().RecordDataAction<CookingRatingBehaviour, float>(e, "Speed", 3.0f, false);

    entity->RemoveComponent<RigidBodyComponent>();
    // Another class's script with a variable of the same name is no target.
    CloudBehaviour* cloud = AddScript<CloudBehaviour>(e);
    cloud->Speed = 9.0f;
    // The script component itself stays and now holds only the other class's script. The lookup
    // has to go by class, or that script's Speed would take the 3.
    entity->GetComponent<ScriptComponent>()->RemoveScript(ScriptRegistry::GetID("CookingRatingBehaviour"));
    // Both are run directly because the manager's undo command drops an action that fails.
    EXPECT_FALSE(Undo().undoStack.back()->Execute());
    EXPECT_FALSE(Undo().undoStack.front()->Execute());
    EXPECT_EQ(cloud->Speed, 9.0f);
}

TEST_F(DataActionTest, RecordingMergesOnlyTheSameClassVariableAndEntity)
{
    Handle a = NewEntity();
    Handle b = NewEntity();
    // Both entities get the same scripts and components, so the records below find their targets
    // and the entry counts depend on merging alone.
    for (Handle h : {a, b})
    {
        AddScript<CloudBehaviour>(h);
        AddScript<CookingRatingBehaviour>(h);
        h.Get<Entity>()->AddComponent<UIRenderer>();
        h.Get<Entity>()->AddComponent<BillboardComponent>();
    }
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so they reach the
        // manager through its instance and not through the fixture.
        void (*second)(Handle a, Handle b);
        std::size_t entries;
    };
    const Case cases[] = {
        {"same variable, class and entity",
         [](Handle a, Handle) {
             UMRManager::Instance().RecordDataAction<CloudBehaviour, float>(a, "Speed", 2.0f, true);
         },
         1},
        {"merge not asked",
         [](Handle a, Handle) {
             UMRManager::Instance().RecordDataAction<CloudBehaviour, float>(a, "Speed", 2.0f, false);
         },
         2},
        {"other entity",
         [](Handle, Handle b) {
             UMRManager::Instance().RecordDataAction<CloudBehaviour, float>(b, "Speed", 2.0f, true);
         },
         2},
        {"other class, same variable name",
         [](Handle a, Handle) {
             // Entity, variable name and value type all match here, so the class alone keeps the
             // two records apart.
             UMRManager::Instance().RecordDataAction<CookingRatingBehaviour, float>(a, "Speed", 2.0f, true);
         },
         2},
        {"other variable",
         [](Handle a, Handle) {
             UMRManager::Instance().RecordDataAction<CookingRatingBehaviour, float>(a, "Delay", 2.0f, true);
         },
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Undo().Clear();
        Undo().RecordDataAction<CloudBehaviour, float>(a, "Speed", 1.0f, true);
        c.second(a, b);
        EXPECT_EQ(Undo().undoStack.size(), c.entries);
        // A merged entry keeps the value from before the first change.
        auto* bottom = dynamic_cast<UMRDataAction<CloudBehaviour, float>*>(Undo().undoStack.front());
        ASSERT_NE(bottom, nullptr);
        // In the merging case the records carry 1 and then 2; the 2 is dropped, so one undo goes
        // back to the start of the series.
        EXPECT_EQ(bottom->storedValue, 1.0f);
    }

    // Texture names of two component classes never merge; bools never merge.
    Undo().Clear();
    Undo().RecordDataAction<BillboardComponent, std::string>(a, "m_textureName", "x", true);
    Undo().RecordDataAction<UIRenderer, std::string>(a, "m_textureName", "x", true);
    // Both records have the same entity, variable name, value type and text, and the merge flag is
    // set, yet the differing component class keeps them apart.
    EXPECT_EQ(Undo().undoStack.size(), 2u);
    Undo().Clear();
    for (int i = 0; i < 3; ++i)
        Undo().RecordDataAction<UIRenderer, bool>(a, "m_active", i % 2 == 0, true);
    // Three flagged records of one variable stay three entries, so each switch of a bool is undone
    // on its own.
    EXPECT_EQ(Undo().undoStack.size(), 3u);
}

TEST_F(DataActionTest, EveryRecordEmptiesTheRedoStackAndRefusalsTouchNothing)
{
    Handle e = NewEntity();
    AddScript<CloudBehaviour>(e);
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 1.0f, false);
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 2.0f, false);
    // Leaves one entry on each stack, so a refused record that touched either of them would show
    // in the counts.
    ASSERT_TRUE(Undo().Undo());
    ASSERT_EQ(Undo().redoStack.size(), 1u);

    // Refused: edit mode off, an entity of the editor's own scene, a stale
    // handle, and a type that is not the variable's registered type.
    Editor::Instance().mode = 0;
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 3.0f, true);
    Editor::Instance().mode = Editor::EditModeBit;
    Handle own = NewEntity();
    // This entity shares the scene with the recorded one, which is enough to refuse the record
    // while it is the editor's entity.
    Editor::Instance().editorEntity = own;
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 3.0f, true);
    Editor::Instance().editorEntity = Handle{};
    Undo().RecordDataAction<CloudBehaviour, float>(Handle{}, "Speed", 3.0f, true);
    Undo().RecordDataAction<CloudBehaviour, int>(e, "Speed", 3, true);
    // Variable names are matched with their case, so "speed" finds nothing and is refused like the
    // wrong type above it.
    Undo().RecordDataAction<CloudBehaviour, float>(e, "speed", 3.0f, true);
    EXPECT_EQ(Undo().undoStack.size(), 1u);
    EXPECT_EQ(Undo().redoStack.size(), 1u);

    // Accepted, merged into the top: the redo stack goes all the same.
    Undo().RecordDataAction<CloudBehaviour, float>(e, "Speed", 3.0f, true);
    // The count stays at one because the record joined the Speed entry that was left after the
    // undo.
    EXPECT_EQ(Undo().undoStack.size(), 1u);
    EXPECT_TRUE(Undo().redoStack.empty());
}

TEST_F(DataActionTest, AssetNamesBringTheirDerivedRenderStateBack)
{
    Handle e = NewEntity();
    Entity* entity = e.Get<Entity>();
    auto* sprite = entity->AddComponent<UIRenderer>();
    TextureCache& textures = TextureManager::Instance().FolderTextures();
    // Entries placed straight into the texture table give the names known ids without loading an
    // image.
    textures["UndoA.dds"].id = 901;
    textures["UndoB.dds"].id = 902;
    sprite->m_textureName = "UndoB.dds";
    // The id is set by hand to match the live name. Undo then has to look up 901 for "UndoA.dds",
    // and redo 902 for "UndoB.dds".
    sprite->texture = 902;
    Undo().RecordDataAction<UIRenderer, std::string>(e, "m_textureName", "UndoA.dds", false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(sprite->texture, 901u);
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(sprite->texture, 902u);
    // A name the manager does not hold keeps the id.
    sprite->m_textureName = "Missing.dds";
    Undo().RecordDataAction<UIRenderer, std::string>(e, "m_textureName", "AlsoMissing.dds", false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(sprite->texture, 902u);
    // Only the exact name is hooked.
    sprite->m_textureName = "UndoA.dds";
    // The live texture name now belongs to 901 while the id is still 902. If undoing an animation
    // name refreshed the texture too, the id would change to 901.
    Undo().RecordDataAction<UIRenderer, std::string>(e, "m_animationName", "", false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(sprite->texture, 902u);

    // An animation name arms the animation of that name again.
    SpriteSheetLibrary& sheets = SpriteSheetLibrary::Instance();
    // The library is a singleton, so the sheet may already be there when the test runs again in
    // the same process.
    if (!sheets.Find("UndoWave"))
        sheets.RegisterAnimation(64, 64, "UndoWave", 903);
    sprite->Animated = true;
    sprite->m_animationName = "Missing";
    sprite->animation.SetAnimation("Missing");
    Undo().RecordDataAction<UIRenderer, std::string>(e, "m_animationName", "UndoWave", false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(sprite->animation.animation, sheets.Find("UndoWave"));
    EXPECT_TRUE(sprite->animation.playing);
    ASSERT_TRUE(Undo().Redo());
    // Redo brings back "Missing", which no sheet has, so the animation pointer becomes null and
    // does not keep the earlier sheet.
    EXPECT_EQ(sprite->animation.animation, nullptr);

    auto* billboard = entity->AddComponent<BillboardComponent>();
    billboard->m_textureName = "UndoB.dds";
    billboard->texture = 902;
    Undo().RecordDataAction<BillboardComponent, std::string>(e, "m_textureName", "UndoA.dds", false);
    ASSERT_TRUE(Undo().Undo());
    // The billboard class follows the same rule as the UI renderer: the restored name decides the
    // id.
    EXPECT_EQ(billboard->texture, 901u);
    // The table outlives the test, so both planted names are taken out again.
    textures.erase("UndoA.dds");
    textures.erase("UndoB.dds");

    // A model name resolves the model and sizes the entity to it.
    auto* renderer = entity->AddComponent<ModelRenderer>();
    Transform* transform = entity->GetComponent<Transform>();
    auto model = std::make_unique<Model>();
    model->boundsMin = Vec3(-1, 0, -2);
    model->boundsMax = Vec3(1, 3, 2);
    // The plain pointer is taken before ownership moves into the model table, because the unique
    // pointer is empty afterwards.
    Model* box = model.get();
    GraphicsSystem::Instance().models["UndoBox"] = std::move(model);
    transform->sca_ = Vec3(9, 9, 9);
    Undo().RecordDataAction<ModelRenderer, std::string>(e, "m_modelName", "UndoBox", false);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(renderer->model, box);
    // The scale is the size of the bounds on each axis: 1 - (-1) = 2, 3 - 0 = 3 and 2 - (-2) = 4.
    EXPECT_EQ(transform->sca_, Vec3(2, 3, 4));
    // Set away from the model's size again, so that a redo which touched the scale would be
    // noticed.
    transform->sca_ = Vec3(9, 9, 9);
    ASSERT_TRUE(Undo().Redo()); // back to "", no model: the scale stays
    EXPECT_EQ(renderer->model, nullptr);
    EXPECT_EQ(transform->sca_, Vec3(9, 9, 9));
    // The table owns the model, so it is erased only after the redo has cleared the renderer's
    // pointer to it.
    GraphicsSystem::Instance().models.erase("UndoBox");
}

TEST_F(DataActionTest, ALightTypeGoesThroughTheOneDirectionalLightRule)
{
    Handle a = NewEntity();
    Handle b = NewEntity();
    auto* first = a.Get<Entity>()->AddComponent<LightComponent>();
    auto* second = b.Get<Entity>()->AddComponent<LightComponent>();
    first->light.type = 0;
    // Passes the first light through the rule while it is the only directional one, so it holds
    // that place before the second light asks for it.
    LightRegistry::Instance().ValidateLightType(first->light.id);
    second->light.type = 1;
    // The record claims that the type was 0 before the edit, so undo tries to write 0 over the
    // live 1.
    Undo().RecordDataAction<LightComponent, int>(b, "type", 0, false);
    // Undo makes the second light directional too: the rule turns it to none.
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(first->light.type, 0);
    // The rule runs after the stored value is written, so the live type can end up different from
    // the one recorded: 0 goes in and 3 comes out. The light that was directional first keeps its
    // type.
    EXPECT_EQ(second->light.type, 3);
}
} // namespace
