/*
 * Drives the inspector panel and the transform gizmo through headless ImGui frames and checks what
 * they show, what they change in the entities and what lands on the undo stack. A test builds
 * entities in a new level, selects one through the Editor singleton and steps frames; a frame runs
 * an optional hook, draws the inspector and keeps its logged text for the checks to search. Many
 * clicks are made by activating an item id rebuilt from the panel's own id path, so a change of
 * label, widget order or section number there breaks tests here. The editor, undo manager and
 * asset lists are process-wide, so the fixture resets some of them and Kept restores others.
 */
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Gizmo.h"
#include "Editor/Inspector.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Audio/AudioManager.h"
#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Factory.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/FontManager.h"
#include "Engine/Graphics/Assets/Model.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Graphics/Frame/Light.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "tests/editor_windows/ItemFinder.h"
#include "tests/support/EngineTables.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/support/TempFolder.h"

namespace
{
// Puts a program-wide value back as it was when the test ends.
template <class T>
class Kept
{
public:
    // Copies the value and holds a reference to the original, which must therefore outlive this
    // object. Declare it before the test changes the value; otherwise the changed value is what
    // comes back.
    explicit Kept(T& value) : value(value), saved(value) {}
    // Runs as well when a failed ASSERT returns from the test early, which a restore written at
    // the end of the test body would not.
    ~Kept() { value = saved; }
    // A copy would write the saved value back a second time, at whatever moment it died.
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    T& value;
    T saved;
};

// A window on the left third of the display, so that the gizmo in the middle
// of the screen is not under it.
constexpr float kWindowWidth = 400.0f;

// Wires one Inspector to the Editor singleton and gives the tests their helpers. The inspector
// holds a pointer to the editor's selection, so Select is enough to change what the next frame
// draws.
class InspectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level = Level::Create("InspectorLevel");
        scene = level->AddScene("Main");
        Editor& editor = Editor::Instance();
        editor.editedLevel = level;
        editor.selection = Handle{};
        // 0 translates, 1 rotates and 2 scales, as the gizmo tests below use it.
        editor.gizmoOperation = 0;
        editor.gizmoSnapping = false;
        editor.snapStep = 0.0f;
        inspector.owner = &editor;
        inspector.widgets = &EditorWidgets::Instance();
        inspector.selection = &editor.selection;
        // Shared and Drag are static to the inspector, so a typed archetype name, a chosen sound
        // or a half-finished drag would otherwise carry over into the next test.
        Inspector::Shared() = {};
        Inspector::Drag() = {};
        Gizmo::Reset();
        UMRManager::Instance().Clear();
        EditorWidgets::Instance().ResetIds(&editor);
        // Stepping the headless ui calls this, so Frame runs once for a frame and a test never
        // calls it itself.
        ui.draw = [this] { Frame(); };
    }

    void TearDown() override
    {
        Editor& editor = Editor::Instance();
        // The singleton outlives the level, so it lets go of the selection and the level, and the
        // undo steps are dropped, before Destroy runs.
        editor.selection = Handle{};
        editor.editedLevel = nullptr;
        UMRManager::Instance().Clear();
        // Key state is global; a Shift or Alt still held here would turn the next test's plain
        // drag into a snapping or copying one.
        Platform::ClearKeyStates();
        level->Destroy();
    }

    // One editor frame: the widget ids restart, the inspector draws into its
    // window, and what it wrote is kept as text.
    void Frame()
    {
        EditorWidgets::Instance().BeginFrame();
        Gizmo::BeginFrame();
        // Position and size are set again in every frame, so the pixel positions used for drags
        // stay the same from frame to frame.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kWindowWidth, ImGuiHeadless::kHeight));
        ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
        // The hook runs between Begin and the inspector's own drawing. Ids it computes are thus
        // hashed from the inspector window, and state it sets already counts in this frame.
        if (before)
            before();
        // ImGui appends the text of the widgets it draws to this log. Depth 0 keeps logging from
        // opening tree nodes by itself, so a closed node stays closed in the text too.
        ImGui::LogToBuffer(0);
        inspector.Draw();
        // Must directly follow Draw: it is the upper left corner of whichever item was submitted
        // last, which the rotation drag uses to find its field.
        lastItem = ImGui::GetItemRectMin();
        // Read before LogFinish, which empties the buffer.
        text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        if (after)
            after();
        ImGui::End();
    }

    Handle NewEntity(const std::string& name)
    {
        Handle h = scene->CreateEntity();
        h.Get<Entity>()->name = name;
        h.Get<Entity>()->scene = scene;
        return h;
    }

    void Select(Handle h) { Editor::Instance().selection = h; }

    // Opens the section headers of these types in the current frame.
    static void OpenSectionsNow(const std::vector<std::string>& names)
    {
        // A header's id is its type name hashed under the section's number, counted from 1 in
        // drawing order. The number is not known here, so each name is tried under 1 to 16; the
        // Everything entity below has 13 sections. An entity with more than 16 would keep its last
        // ones closed.
        for (int k = 1; k <= 16; ++k)
        {
            ImGui::PushID(k);
            // ImGui keeps a header's open flag in the window's storage under the header's id; 1
            // means open.
            for (const std::string& name : names)
                ImGui::GetStateStorage()->SetInt(ImGui::GetID(name.c_str()), 1);
            ImGui::PopID();
        }
    }
    // ... and in every frame from the next one on.
    void OpenSections(std::vector<std::string> names)
    {
        // Replaces whatever hook was set before. The names are captured by value because the hook
        // runs long after this call has returned.
        before = [names] { OpenSectionsNow(names); };
    }

    // Presses a button of the window (its id path given) in the next frame.
    void Press(const std::function<ImGuiID()>& id)
    {
        // The present hook is kept and still runs first, so sections opened through OpenSections
        // stay open while the button is pressed.
        auto previous = before;
        before = [this, previous, id] {
            if (previous)
                previous();
            // The id is worked out here, inside the window, because GetID hashes from the current
            // window's id stack. An id of 0 activates nothing.
            ImGui::ActivateItem(id());
            // Has to stay the last statement: the assignment replaces the function that is
            // running, and its captures go with it.
            before = previous;
        };
        // ActivateItem only files a request. The first frame makes it and the second one, in which
        // the item is drawn again, performs the press.
        ui.Step(2);
    }

    // Where text appears in the last frame's text; npos when it does not.
    std::size_t Where(const std::string& what) const { return text.find(what); }

    static std::size_t UndoCount() { return UMRManager::Instance().undoStack.size(); }
    template <class T, class V>
    static UMRDataAction<T, V>* TopData()
    {
        // Gives null when the top step is of another kind or holds another component or value
        // type. The tests' null checks therefore also check which type of variable was recorded.
        return dynamic_cast<UMRDataAction<T, V>*>(UMRManager::Instance().Top());
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ImGuiHeadless ui;
    Inspector inspector{"Inspector", true};
    Level* level = nullptr;
    Scene* scene = nullptr;
    // Runs in each frame until it is replaced or cleared; one-shot hooks clear or replace
    // themselves as their last act.
    std::function<void()> before;
    std::function<void()> after;
    std::string text;
    ImVec2 lastItem;
};

TEST_F(InspectorTest, WithoutASelectionOnlyThePromptShows)
{
    ui.Step();
    EXPECT_NE(Where("Select an entity to continue!"), std::string::npos);
    EXPECT_EQ(Where("Entity Name"), std::string::npos);

    // A selection whose entity is gone is no selection.
    Handle h = NewEntity("Gone");
    Select(h);
    // The editor still holds the handle after this, so the inspector has to notice that the entity
    // behind it is gone; comparing with an empty handle would not be enough.
    EntityPool::Free(h);
    ui.Step();
    EXPECT_NE(Where("Select an entity to continue!"), std::string::npos);
}

TEST_F(InspectorTest, SelectingAnEntityDrawsEverySectionInTheOrderItsComponentsWereAdded)
{
    Handle h = NewEntity("Everything");
    Entity& e = *h.Get<Entity>();
    // Every component built on the Transform brings it first.
    e.AddComponent<LightComponent>();
    e.AddComponent<ScriptComponent>();
    e.AddComponent<SoundComponent>();
    e.AddComponent<ModelRenderer>();
    e.AddComponent<RigidBodyComponent>();
    e.AddComponent<ColliderComponent>();
    e.AddComponent<Camera>();
    e.AddComponent<UIRenderer>();
    e.AddComponent<FontComponent>();
    e.AddComponent<ButtonComponent>();
    e.AddComponent<ParticleEmitter_2>();
    e.AddComponent<BillboardComponent>();
    e.AddComponent<HierarchyComponent>();
    Select(h);
    const std::vector<std::string> order = {"Transform",         "LightComponent",  "ScriptComponent",
                                            "SoundComponent",    "ModelRenderer",   "RigidBodyComponent",
                                            "ColliderComponent", "Camera",          "UIRenderer",
                                            "FontComponent",     "ButtonComponent", "ParticleEmitter_2",
                                            "BillboardComponent"};
    OpenSections(order);
    ui.Step(2);

    // The search starts at the name field and each following one at the previous hit. A section
    // drawn too early is therefore not found, and one pass checks both presence and order.
    std::size_t at = Where("Entity Name");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& name : order)
    {
        const std::size_t found = text.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << " is missing or out of order";
        at = found;
    }
    // The component is attached to the entity but gets no section of its own, so it is left out of
    // the expected order.
    EXPECT_EQ(Where("HierarchyComponent"), std::string::npos);
    // The open sections drew their bodies.
    for (const char* body : {"trans_", "Light Type", "Add Script", "Available Sounds", "Model", "Sprite", "Font Name",
                             "EmitterType", "Texture"})
        EXPECT_NE(Where(body), std::string::npos) << body;
}

TEST_F(InspectorTest, AVariableEditedThroughTheInspectorIsOneUndoStepAndIsSavedWithTheArchetype)
{
    // The relative Data paths below resolve inside this folder, so the archetype is not written
    // among real data.
    TempFolder folder("inspector", TempFolder::Enter);
    std::filesystem::create_directories("Data/Archetypes");
    // Both lists are saved before the archetype is made, so the Factory ends the test with what it
    // began with.
    const Kept keptNames(Factory::Instance().archetypeNames);
    const Kept keptDocuments(Factory::Instance().archetypeDocuments);
    Handle h = NewEntity("Crate");
    Transform* t = h.Get<Entity>()->AddComponent<Transform>();
    Select(h);
    OpenSections({"Transform"});
    ui.Step(2);

    // The rotation field is the section's last widget; drag its x.
    const ImVec2 field = lastItem + ImVec2(12.0f, 6.0f);
    ui.Drag(field, field + ImVec2(40.0f, 0.0f));
    const float turned = t->rot_.x;
    EXPECT_GT(turned, 10.0f);
    EXPECT_EQ(UndoCount(), 1u) << "one drag, one step";
    auto* step = TopData<Transform, Vec3>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->variableName, "rot_");
    // A step holds the value from before the edit, which is what Undo writes back; the dragged
    // value lives only in the component.
    EXPECT_EQ(step->storedValue, Vec3(0.0f, 0.0f, 0.0f));

    // The selection becomes an archetype: its file holds the edited value.
    Inspector::Shared().newArchetypeName = "Crate";
    Press([] { return ImGui::GetID("New Archetype"); });
    const std::string saved = ReadFile("Data/Archetypes/Crate.xml");
    ASSERT_FALSE(saved.empty());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(saved.c_str()));
    // The file nests the archetype, the entity, its component list, the component and then the
    // variable, whose parts are attributes.
    pugi::xml_node rot = doc.child("Archetype").child("Crate").child("ComponentList").child("Transform").child("rot_");
    ASSERT_TRUE(rot);
    // The value has been through text, so it is compared with a small tolerance.
    EXPECT_NEAR(rot.attribute("x").as_float(), turned, 1e-3f);
    EXPECT_GE(h.Get<Entity>()->archetypeIndex, 0);

    // Linked now: the rows show the archetype and its three operations.
    ui.Step();
    EXPECT_NE(Where("Revert"), std::string::npos);
    EXPECT_NE(Where("Unlink"), std::string::npos);
    EXPECT_EQ(Where("New Archetype"), std::string::npos);
}

TEST_F(InspectorTest, ArchetypeNamesThatCannotBeAFreshFileAreRefused)
{
    TempFolder folder("inspector", TempFolder::Enter);
    std::filesystem::create_directories("Data/Archetypes");
    Factory& factory = Factory::Instance();
    const Kept keptNames(factory.archetypeNames);
    // Only the name is listed, without a file, so the refusal of "Existing" has to come from the
    // list.
    factory.archetypeNames.push_back("Existing");
    struct Case
    {
        std::string name;
        bool taken;
    };
    // Names with dots or separators would point outside the archetype folder, "Existing" is
    // already listed, and "9lives" starts with a digit. Only "Fresh_one" passes.
    const Case cases[] = {{"", false},       {"..", false},      {"../Levels/Interior", false},
                          {"a/b", false},    {"a\\b", false},    {"Existing", false},
                          {"9lives", false}, {"Fresh_one", true}};
    Handle h = NewEntity("Source");
    h.Get<Entity>()->AddComponent<Transform>();
    Select(h);
    ui.Step();
    for (const Case& c : cases)
    {
        std::string reason;
        EXPECT_EQ(Inspector::CheckNewArchetypeName(c.name, &reason), c.taken) << c.name;
        // A reason is given exactly when the name is refused, so an accepted name must leave the
        // string empty.
        EXPECT_EQ(reason.empty(), c.taken) << c.name;
    }
    // Through the button: nothing is written and the reason shows.
    Inspector::Shared().newArchetypeName = "..";
    Press([] { return ImGui::GetID("New Archetype"); });
    EXPECT_TRUE(std::filesystem::is_empty("Data/Archetypes"));
    // An index of -1 means the entity is linked to no archetype.
    EXPECT_EQ(h.Get<Entity>()->archetypeIndex, -1);
    ui.Step();
    EXPECT_NE(Where("letters, digits"), std::string::npos);
}

TEST_F(InspectorTest, TypingANameIsOneStepPerActivationOfTheField)
{
    Handle h = NewEntity("Box");
    Select(h);
    ui.Step();
    auto focusName = [this] {
        before = [this] {
            // Focus goes to the next widget submitted. The hook runs right before the inspector
            // draws, so that is its first widget, the name field.
            ImGui::SetKeyboardFocusHere(0);
            before = nullptr;
        };
        ui.Step(2); // the field takes the focus in the frame after the request
    };
    focusName();
    ui.Type("a");
    ui.Type("b");
    ui.Type("c");
    // The text is read back and not assumed, because taking the focus may select the old name, and
    // typing would then replace it instead of adding to it.
    const std::string typed = h.Get<Entity>()->name;
    EXPECT_NE(typed, "Box");
    EXPECT_EQ(UndoCount(), 1u);
    // Enter ends the activation. Without it the "d" would belong to the same step as "abc".
    ui.PressKey(ImGuiKey_Enter);
    focusName();
    ui.Type("d");
    EXPECT_EQ(UndoCount(), 2u) << "a new activation is a new step";
    // The newest step goes first: one Undo takes back the "d", the next one the whole first
    // typing.
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(h.Get<Entity>()->name, typed);
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(h.Get<Entity>()->name, "Box");
}

TEST_F(InspectorTest, PressingATagsXRemovesItAndDrawsNoFurtherTagRowsThatFrame)
{
    TagRegistry& tags = TagRegistry::Instance();
    const Kept keptNames(tags.names);
    const Kept keptCombo(tags.combo);
    tags.names[3] = "Alpha";
    tags.names[5] = "Beta";
    tags.names[7] = "Gamma";
    // The combo text is built from the names, so it has to be rebuilt once they change.
    tags.RebuildCombo();
    Handle h = NewEntity("Tagged");
    // Added through the registry and not written into the entity's set, so that both sides know of
    // the tag.
    for (int tag : {3, 5, 7})
        ASSERT_TRUE(tags.AddTag(tag, h));
    Select(h);
    ui.Step();
    EXPECT_NE(Where("Gamma"), std::string::npos);

    // A tag row's id scope is the tag number, not its position: 3 is "Alpha".
    before = [] {
        ImGui::PushID(3);
        ImGui::ActivateItem(ImGui::GetID("X"));
        ImGui::PopID();
    };
    // This frame only requests the press; it happens in the next one, whose text the checks below
    // read.
    ui.Step();
    before = nullptr;
    ui.Step();
    // Tags sit in an ordered set, so the rows come as 3, 5, 7. Row 3 has already drawn its name
    // when its X is pressed, and the rows for 5 and 7 are skipped for that one frame.
    EXPECT_NE(Where("Alpha"), std::string::npos);
    EXPECT_EQ(Where("Beta"), std::string::npos);
    EXPECT_EQ(Where("Gamma"), std::string::npos);
    EXPECT_EQ(h.Get<Entity>()->tags, (std::set<std::int32_t>{5, 7}));
    ASSERT_NE(UMRManager::Instance().Top(), nullptr);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "TagAction");
    // With no press in it, this frame draws the remaining rows again.
    ui.Step();
    EXPECT_NE(Where("Beta"), std::string::npos);
    EXPECT_NE(Where("Gamma"), std::string::npos);
    // The registry outlives the level, so the entity is taken out of it before its names are
    // restored.
    tags.RemoveTag(5, h);
    tags.RemoveTag(7, h);
}
} // namespace

namespace
{
// The gizmo in the inspector: an "Editor" camera 10 units in front of the
// origin looking down -z, the game window the size of the display.
class InspectorGizmoTest : public InspectorTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it makes the scene that NewEntity needs below.
        InspectorTest::SetUp();
        GameWindow& window = GameWindow::Instance();
        // Held by pointer because a Kept needs its reference at construction. They are destroyed
        // with the fixture, after TearDown, and put the window size back then.
        keptWidth = std::make_unique<Kept<int>>(window.width);
        keptHeight = std::make_unique<Kept<int>>(window.height);
        window.width = int(ImGuiHeadless::kWidth);
        window.height = int(ImGuiHeadless::kHeight);
        camera = CameraManager::Instance().CreateCamera("Editor", 2);
        ASSERT_NE(camera, nullptr);
        camera->position = Vec3(0.0f, 0.0f, 10.0f);
        camera->yaw = camera->pitch = camera->roll = 0.0f;
        camera->fov = 60.0f;
        // The view matrix is the inverse of the camera's pose. Without rotation that is a shift by
        // the negated position, so it has to change together with position and the angles above.
        camera->view = Mat4::Translation(0.0f, 0.0f, -10.0f);
        entity = NewEntity("Moved");
        transform = entity.Get<Entity>()->AddComponent<Transform>();
        Select(entity);
    }

    // World units per pixel at the origin's depth.
    static float UnitsPerPixel()
    {
        // Half of the 60 degree field of view is 30, so f is about 1.732 and half the display's
        // height covers 10 / 1.732 = 5.77 units at the origin. On a display 720 pixels high that
        // would be 5.77 / 360, about 0.016 units per pixel. The 10 and the 30 repeat the camera
        // set up above.
        const float f = 1.0f / std::tan(30.0f * Math::DegToRad);
        return 10.0f / (f * 0.5f * ImGuiHeadless::kHeight);
    }
    // A drag of the X handle by this many world units.
    void DragX(float units)
    {
        // The origin projects to the centre of the display and the X handle runs to the right from
        // there. The point only fits an entity that is at the origin when the drag begins.
        const ImVec2 grab(kCentre.x + 60.0f, kCentre.y);
        ui.Drag(grab, grab + ImVec2(units / UnitsPerPixel(), 0.0f), 6);
    }

    const ImVec2 kCentre{ImGuiHeadless::kWidth / 2.0f, ImGuiHeadless::kHeight / 2.0f};
    CameraBase* camera = nullptr;
    Handle entity;
    Transform* transform = nullptr;
    std::unique_ptr<Kept<int>> keptWidth, keptHeight;
};

TEST_F(InspectorGizmoTest, ADragMovesWhileHeldAndRecordsOneStepForThePositionWhenReleased)
{
    ui.Step();
    const ImVec2 grab(kCentre.x + 60.0f, kCentre.y);
    // The mouse rests on the handle for a frame before the button goes down, so the gizmo sees it
    // hovering first.
    ui.MoveMouse(grab);
    ui.Step();
    ui.MouseButton(0, true);
    ui.Step();
    EXPECT_TRUE(Gizmo::IsUsing());
    EXPECT_EQ(transform->trans_.x, 0.0f) << "the grabbing frame moves nothing";
    ui.MoveMouse(grab + ImVec2(100.0f, 0.0f));
    ui.Step();
    // The distance is taken from the point of the grab, so the 60 pixels between the entity's
    // centre and that point must not show up in the position.
    EXPECT_NEAR(transform->trans_.x, 100.0f * UnitsPerPixel(), 0.05f);
    EXPECT_EQ(UndoCount(), 0u) << "nothing is recorded while the drag goes on";
    ui.MouseButton(0, false);
    ui.Step();
    EXPECT_FALSE(Gizmo::IsUsing());
    ASSERT_EQ(UndoCount(), 1u);
    auto* step = TopData<Transform, Vec3>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->variableName, "trans_");
    EXPECT_EQ(step->storedValue, Vec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(transform->trans_, Vec3(0.0f, 0.0f, 0.0f));
}

struct DragCase
{
    const char* what;
    int operation;
    bool snapping;
    float snapStep;
    bool shift;
    Vec3 scale;
    float units;          // along X (translate, scale)
    float expectedX;      // trans_.x after the drag (translate)
    const char* recorded; // the one variable recorded, or "" for none
};

TEST_F(InspectorGizmoTest, DragsTable)
{
    // Snapping cuts off and does not round to the nearest: with a step of 1, 2.75 becomes 2 and
    // -2.75 becomes -2, not -3. With Shift the step is the entity's scale, so at scale 2 a drag of
    // 4.6 gives 2 whole steps, which is 4.
    const DragCase cases[] = {
        {"snapping rounds toward zero", 0, true, 1.0f, false, {1, 1, 1}, 2.75f, 2.0f, "trans_"},
        {"and so it does backwards", 0, true, 1.0f, false, {1, 1, 1}, -2.75f, -2.0f, "trans_"},
        {"a step of 0 stays put", 0, true, 0.0f, false, {1, 1, 1}, 2.75f, 0.0f, ""},
        {"shift snaps to the scale", 0, false, 0.0f, true, {2, 2, 2}, 4.6f, 4.0f, "trans_"},
        {"shift in scale mode does nothing", 2, false, 0.0f, true, {1, 1, 1}, 1.0f, 0.0f, ""},
        {"a scale drag records only the scale", 2, false, 0.0f, false, {1, 1, 1}, 1.0f, 0.0f, "sca_"},
    };
    for (const DragCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one entity. The undo stack, transform and editor settings are therefore
        // set anew each time, and the entity is back at the origin, where DragX grabs.
        UMRManager::Instance().Clear();
        transform->trans_ = Vec3();
        transform->rot_ = Vec3();
        transform->sca_ = c.scale;
        Editor& editor = Editor::Instance();
        editor.gizmoOperation = c.operation;
        editor.gizmoSnapping = c.snapping;
        editor.snapStep = c.snapStep;
        Platform::SetKeyHeld(Platform::VK_LSHIFT, c.shift);
        // Draws the gizmo once with the reset transform before the mouse goes for its handle.
        ui.Step();
        DragX(c.units);
        // Released before the checks, since a failed ASSERT would leave the function with the key
        // still held.
        Platform::SetKeyHeld(Platform::VK_LSHIFT, false);
        // In the scale cases this checks that the position did not move.
        EXPECT_NEAR(transform->trans_.x, c.expectedX, 1e-5f);
        if (*c.recorded)
        {
            ASSERT_EQ(UndoCount(), 1u);
            auto* step = TopData<Transform, Vec3>();
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->variableName, c.recorded);
        }
        else
        {
            EXPECT_EQ(UndoCount(), 0u);
        }
    }
}

TEST_F(InspectorGizmoTest, ARotationDragRecordsOnlyTheRotationAndADragBackToTheStartNothing)
{
    Editor::Instance().gizmoOperation = 1;
    // The rotation ring's radius in pixels, which has to agree with what the gizmo draws, or the
    // press misses the ring.
    const float radius = 0.12f * ImGuiHeadless::kHeight;
    ui.Step();
    // From the right of the ring to its top. Screen y grows downwards, so this is a
    // counter-clockwise quarter turn about the axis pointing at the camera, hence +90 on z.
    ui.Drag(ImVec2(kCentre.x + radius, kCentre.y), ImVec2(kCentre.x, kCentre.y - radius), 6);
    EXPECT_NEAR(transform->rot_.z, 90.0f, 1.0f);
    ASSERT_EQ(UndoCount(), 1u);
    auto* rotated = TopData<Transform, Vec3>();
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->variableName, "rot_");

    UMRManager::Instance().Clear();
    Editor::Instance().gizmoOperation = 0;
    transform->rot_ = Vec3();
    ui.Step();
    const ImVec2 grab(kCentre.x + 60.0f, kCentre.y);
    ui.MoveMouse(grab);
    ui.Step();
    ui.MouseButton(0, true);
    ui.Step();
    ui.MoveMouse(grab + ImVec2(80.0f, 0.0f));
    ui.Step();
    // Makes sure that the handle was really grabbed; otherwise the return to 0 below would prove
    // nothing.
    EXPECT_GT(transform->trans_.x, 0.5f);
    ui.MoveMouse(grab);
    ui.Step();
    ui.MouseButton(0, false);
    ui.Step();
    EXPECT_NEAR(transform->trans_.x, 0.0f, 1e-6f);
    // The entity did move in between, but the position at release equals the one at the grab, so
    // there is nothing to undo.
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(InspectorGizmoTest, DrawingAUIEntityLeavesItsScaleAlone)
{
    entity.Get<Entity>()->AddComponent<UIRenderer>();
    // A scale of zero or below cannot be read back from a matrix: the length of an axis is never
    // negative, so -3 would return as 3. Writing a decomposed matrix back into the transform would
    // show up here.
    transform->sca_ = Vec3(0.0f, -3.0f, 5.0f);
    transform->trans_ = Vec3(20.0f, -10.0f, 0.0f);
    // No mouse input is given, so drawing alone is tested in all three modes.
    for (int operation : {0, 1, 2})
    {
        Editor::Instance().gizmoOperation = operation;
        ui.Step(3);
    }
    EXPECT_EQ(transform->sca_, Vec3(0.0f, -3.0f, 5.0f));
    EXPECT_EQ(transform->trans_, Vec3(20.0f, -10.0f, 0.0f));
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(InspectorGizmoTest, WithoutAnEditorCameraTheGizmoChangesNothing)
{
    // Removes the camera that SetUp made, so the member pointing to it is not used after this.
    CameraManager::Instance().Clear();
    ui.Step();
    DragX(2.0f);
    EXPECT_EQ(transform->trans_, Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(UndoCount(), 0u);
}
} // namespace

namespace
{
TEST_F(InspectorTest, DrawingNeverChangesData)
{
    // A model that did not load keeps its name; a font combo shows the
    // drawn component's own font.
    FontManager& fonts = FontManager::Instance();
    const Kept keptNames(fonts.names);
    const Kept keptJoined(fonts.joinedNames);
    fonts.names = {"First.otf", "Second.otf"};
    // The combo takes its items as one string in which each ends with a zero byte. The length is
    // passed because the constructor would otherwise stop at the first zero: 10 bytes for
    // "First.otf" and 11 for "Second.otf" make 21.
    fonts.joinedNames = std::string("First.otf\0Second.otf\0", 21);

    Handle model = NewEntity("Model");
    ModelRenderer* renderer = model.Get<Entity>()->AddComponent<ModelRenderer>();
    // Written straight into the member, so no model is looked up and the pointer stays null.
    renderer->m_modelName = "NoSuchModel";
    Handle first = NewEntity("First");
    first.Get<Entity>()->AddComponent<FontComponent>()->m_fontName = "First.otf";
    Handle second = NewEntity("Second");
    second.Get<Entity>()->AddComponent<FontComponent>()->m_fontName = "Second.otf";
    OpenSections({"Transform", "ModelRenderer", "FontComponent"});

    Select(model);
    ui.Step(3);
    EXPECT_EQ(renderer->m_modelName, "NoSuchModel");
    EXPECT_EQ(renderer->model, nullptr);

    Select(first);
    ui.Step(2);
    EXPECT_NE(Where("First.otf"), std::string::npos);
    Select(second);
    ui.Step(2);
    EXPECT_NE(Where("Second.otf"), std::string::npos);
    // Both fonts are in the list, but the closed combo shows only its current item, which has to
    // come from the component being drawn and not from the one selected earlier.
    EXPECT_EQ(Where("First.otf"), std::string::npos) << "the other component's font is not shown";
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(InspectorTest, SoundsAreAddedOnceAndRemovedWithEveryEqualEntry)
{
    AudioManager& audio = AudioManager::Instance();
    const Kept keptNames(audio.soundNames);
    const Kept keptList(audio.soundNameList);
    audio.soundNames = {"Bell.wav", "Door.wav"};
    // Two names of 8 characters, each with its zero byte, make 18.
    audio.soundNameList = std::string("Bell.wav\0Door.wav\0", 18);

    Handle h = NewEntity("Speaker");
    SoundComponent* sounds = h.Get<Entity>()->AddComponent<SoundComponent>();
    Select(h);
    OpenSections({"Transform", "SoundComponent"});
    ui.Step(2);
    // Sections: Transform 1, SoundComponent 2.
    auto addSound = [] {
        ImGui::PushID(2);
        const ImGuiID id = ImGui::GetID("Add sound");
        ImGui::PopID();
        return id;
    };
    // SetUp has reset the shared state, so no sound is chosen yet and the button has nothing to
    // add.
    Press(addSound);
    EXPECT_TRUE(sounds->sounds.empty()) << "no sound chosen";

    // Index and name are set together, as they describe the same choice: entry 1 of the list is
    // "Door.wav".
    Inspector::Shared().chosenSound = 1;
    Inspector::Shared().chosenSoundName = "Door.wav";
    Press(addSound);
    ASSERT_EQ(sounds->sounds.size(), 1u);
    // A reference into the vector, read only before AddSound below, which may move the entries.
    const SoundEntry& added = sounds->sounds[0];
    EXPECT_EQ(added.soundIndex, 1);
    EXPECT_EQ(added.minvolume, 0.0f);
    EXPECT_EQ(added.maxvolume, 0.0f);
    EXPECT_EQ(added.innerdist, 0.0f);
    EXPECT_EQ(added.outerdist, 0.0f);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "SoundAction");

    Press(addSound);
    EXPECT_EQ(sounds->sounds.size(), 1u) << "a sound the component holds is not added again";
    EXPECT_EQ(UndoCount(), 1u);

    // A second entry of the same sound (as a file may hold), then the close
    // button of the first: both go.
    sounds->AddSound("Door.wav");
    ui.Step();
    EXPECT_NE(Where("Door.wav"), std::string::npos);
    Press([] {
        ImGui::PushID(2);
        // ImGui names a child window after its parent, its label and its id in hexadecimal, so the
        // id is computed first and the window is then found by that name.
        const ImGuiID child = ImGui::GetID("SoundList");
        ImGui::PopID();
        char name[128];
        std::snprintf(name, sizeof name, "Inspector/SoundList_%08X", child);
        ImGuiWindow* list = ImGui::FindWindowByName(name);
        // With 0 nothing is pressed, and the checks after this call fail instead of a null window
        // being used.
        if (!list)
            return ImGuiID(0);
        // Rebuilds the ids by hand, because the list is not the current window here: the entry's
        // index hashed from the list's id, then the header's label from that. ImGui derives a
        // header's close button from "#CLOSE" and the header's id.
        const int first = 0;
        const ImGuiID entry = ImHashData(&first, sizeof first, list->ID);
        const ImGuiID header = ImHashStr("Door.wav", 0, entry);
        return ImGui::GetIDWithSeed("#CLOSE", nullptr, header);
    });
    EXPECT_TRUE(sounds->sounds.empty());
    // The two equal entries go in one step, so the count rises from 1 to 2.
    EXPECT_EQ(UndoCount(), 2u);
}
} // namespace

namespace
{
// The header id of section k and its close button.
ImGuiID CloseButtonOf(int section, const char* typeName)
{
    // Only gives the right id when called inside the inspector window, as from the before hook,
    // because GetID hashes from the current window's id stack.
    ImGui::PushID(section);
    const ImGuiID header = ImGui::GetID(typeName);
    ImGui::PopID();
    return ImGui::GetIDWithSeed("#CLOSE", nullptr, header);
}

TEST_F(InspectorTest, ALightShowsTheVariablesOfItsType)
{
    struct Case
    {
        int type;
        std::vector<std::string> shown;
    };
    // The full list is searched for in every case, so a variable shown for the wrong type fails as
    // well as a missing one. Type 1, for example, must not show direction or either cone.
    const std::vector<std::string> all = {"isActive",  "intensity", "color",  "direction",
                                          "innerCone", "outerCone", "linear", "quadratic"};
    const Case cases[] = {
        {0, {"isActive", "intensity", "color", "direction"}},
        {1, {"isActive", "intensity", "color", "linear", "quadratic"}},
        {2, all},
        {3, all},
    };
    Handle h = NewEntity("Lamp");
    LightComponent* light = h.Get<Entity>()->AddComponent<LightComponent>();
    Select(h);
    OpenSections({"Transform", "LightComponent"});
    for (const Case& c : cases)
    {
        // Set directly, without the registry's check of light types, so each type stays as given
        // while it is drawn.
        light->light.type = c.type;
        ui.Step(2);
        for (const std::string& name : all)
        {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), name) != c.shown.end();
            // The search minds upper and lower case, so the type name "Directional" does not count
            // as the variable "direction".
            EXPECT_EQ(Where(name) != std::string::npos, expected) << "type " << c.type << ", " << name;
        }
    }
}

TEST_F(InspectorTest, ClosingASectionDrawsItsBodyThatFrameThenRecordsAndRemovesTheComponent)
{
    Handle h = NewEntity("Shown");
    h.Get<Entity>()->AddComponent<Transform>();
    h.Get<Entity>()->AddComponent<ModelRenderer>();
    Select(h);
    OpenSections({"Transform", "ModelRenderer"});
    ui.Step(2);
    // Requests the press once and then swaps itself for a hook that only keeps the sections open.
    // The second of the two frames performs the close, and its text is what the checks read.
    before = [this] {
        OpenSectionsNow({"Transform", "ModelRenderer"});
        ImGui::ActivateItem(CloseButtonOf(2, "ModelRenderer"));
        before = [this] { OpenSectionsNow({"Transform", "ModelRenderer"}); };
    };
    ui.Step(2);
    EXPECT_NE(Where("Model"), std::string::npos) << "the body was drawn in the closing frame";
    EXPECT_FALSE(h.Get<Entity>()->HasComponent<ModelRenderer>());
    EXPECT_TRUE(h.Get<Entity>()->HasComponent<Transform>()) << "the Transform has no close button";
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "ComponentAction");
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_TRUE(h.Get<Entity>()->HasComponent<ModelRenderer>());
}

TEST_F(InspectorTest, TheAddComponentMenuOffersOnlyTypesTheEntityLacks)
{
    Handle h = NewEntity("Emitter");
    h.Get<Entity>()->AddComponent<ParticleEmitter_2>();
    Select(h);
    // Chooses a row of the open menu; a row the menu does not show cannot be chosen.
    auto choose = [this](const char* label) {
        before = [this, label] {
            ImGui::OpenPopup("Add Component");
            // ImGui names a first-level menu window this way and reuses it. A row's id is its
            // label hashed from the menu's id, so the id of a row that is not drawn matches
            // nothing and the press has no effect.
            if (ImGuiWindow* menu = ImGui::FindWindowByName("##Menu_00"))
                ImGui::ActivateItem(ImHashStr(label, 0, menu->ID));
            // Choosing a row closes the popup, so the menu is opened again in each frame for the
            // next choice.
            before = [] { ImGui::OpenPopup("Add Component"); };
        };
        ui.Step(3);
    };
    before = [] { ImGui::OpenPopup("Add Component"); };
    ui.Step(2);
    choose("ParticleEmitter_2");
    // Nothing added a Transform here by hand; it came with the emitter and has to be missing from
    // the menu all the same.
    choose("Transform");
    EXPECT_EQ(UndoCount(), 0u) << "types the entity has are not offered";
    choose("BillboardComponent");
    EXPECT_TRUE(h.Get<Entity>()->HasComponent<BillboardComponent>());
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "ComponentAction");
    choose("BillboardComponent");
    EXPECT_EQ(UndoCount(), 1u) << "and once added it is offered no more";
}

TEST_F(InspectorTest, AChildEditsItsLocalValuesAndUnlinkClearsTheWholeTree)
{
    Factory& factory = Factory::Instance();
    const Kept keptNames(factory.archetypeNames);
    // A listed name is all the link needs here: the entities carry its index, and no archetype
    // file is written or read.
    factory.archetypeNames.push_back("Tree");
    const int index = static_cast<int>(factory.archetypeNames.size()) - 1;
    Handle root = NewEntity("Root");
    Handle child = NewEntity("Child");
    Handle grandchild = NewEntity("Grandchild");
    for (Handle e : {root, child, grandchild})
    {
        e.Get<Entity>()->AddComponent<Transform>();
        e.Get<Entity>()->archetypeIndex = index;
    }
    root.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(child);
    child.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(grandchild);
    // Becoming a child switches the Transform to local values, which decides the variables shown
    // below.
    ASSERT_TRUE(child.Get<Entity>()->GetComponent<Transform>()->local_);
    Select(child);
    OpenSections({"Transform"});
    ui.Step(2);
    EXPECT_TRUE(std::regex_search(text, std::regex("ltrans_")));
    EXPECT_TRUE(std::regex_search(text, std::regex("lrot_")));
    // "ltrans_" contains "trans_", so a plain search would find the world variable even when only
    // the local one is shown. The pattern wants a match with no "l" in front of it.
    EXPECT_FALSE(std::regex_search(text, std::regex("(^|[^l])trans_")));
    EXPECT_NE(Where("Tree"), std::string::npos);

    // Pressed on the middle entity, yet the root above it and the grandchild below it must lose
    // their link too.
    Press([] { return ImGui::GetID("Unlink"); });
    for (Handle e : {root, child, grandchild})
        EXPECT_EQ(e.Get<Entity>()->archetypeIndex, -1) << e.Get<Entity>()->name;
    EXPECT_EQ(UndoCount(), 0u) << "archetype operations are not recorded";
}
} // namespace

namespace
{
TEST_F(InspectorGizmoTest, AltDragMakesOneCopyAndDragsTheCopy)
{
    Factory::Instance().RegisterComponents();
    // A child, so that the drag edits local values and the copy (made at the
    // top level) world ones.
    Handle parent = NewEntity("Shelf");
    // The parent sits off the origin so that the child's local and world positions can differ.
    parent.Get<Entity>()->AddComponent<Transform>()->trans_ = Vec3(0.0f, 0.5f, 0.0f);
    parent.Get<Entity>()->AddComponent<HierarchyComponent>()->AddChild(entity);
    ASSERT_TRUE(transform->local_);
    const Vec3 world = transform->trans_, local = transform->ltrans_;
    // Alt is held from before the press until after the release, so each frame of the drag sees
    // it.
    Platform::SetKeyHeld(Platform::VK_LMENU, true);
    ui.Step();
    DragX(1.0f);
    Platform::SetKeyHeld(Platform::VK_LMENU, false);

    // The editor's selection has moved from the original to the copy during the drag.
    const Handle copy = Editor::Instance().selection;
    ASSERT_NE(copy, entity) << "the copy is selected";
    ASSERT_NE(copy.Get<Entity>(), nullptr);
    Transform* copied = copy.Get<Entity>()->GetComponent<Transform>();
    ASSERT_NE(copied, nullptr);
    EXPECT_GT(copied->trans_.x, 0.5f) << "the drag went on with the copy";
    EXPECT_EQ(transform->trans_, world) << "the original stays where it was";
    EXPECT_EQ(transform->ltrans_, local);
    ASSERT_EQ(UndoCount(), 2u) << "the copy's creation, then its position";
    // Index 0 is the oldest step, so the creation is undone after the move.
    EXPECT_EQ(UMRManager::Instance().undoStack[0]->GetType(), "NewEntityAction");
    auto* moved = TopData<Transform, Vec3>();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->variableName, "trans_");
    EXPECT_EQ(moved->storedValue, world) << "the copy goes back to where the drag began, in its own space";
    // The shelf, the original and one copy. Alt stays down through all the drag's frames, so a
    // copy made per frame would give more.
    EXPECT_EQ(scene->EntityCount(), 3u) << "one copy for the whole press";

    // Undoing the drag leaves both as they were before it: the copy's move,
    // then the copy, go; the original never moved.
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(copied->trans_, world);
    ASSERT_TRUE(UMRManager::Instance().Undo());
    // Undoing the creation only marks the record for removal. The record is therefore still in the
    // map here, and the copy's handle still resolves.
    EXPECT_EQ(scene->entities.at(copy.Get<Entity>()->entityID).state, EntityRecord::ToBeRemoved);
    EXPECT_EQ(transform->trans_, world);
    EXPECT_EQ(transform->ltrans_, local);
}
} // namespace

namespace
{
// Picks item `item` of the combo drawn by widget `widgetId` with this label
// in section `section`: opens it, then chooses the row.
void PickComboRow(InspectorTest& test, ImGuiHeadless& ui, std::function<void()>& before, int section, int widgetId,
                  const char* label, int item, const char* itemText)
{
    (void)test;
    // The id path is section number, widget number, then label; it must be evaluated inside the
    // inspector window, which is why it runs in the hook.
    auto comboId = [=] {
        ImGui::PushID(section);
        ImGui::PushID(widgetId);
        const ImGuiID id = ImGui::GetID(label);
        ImGui::PopID();
        ImGui::PopID();
        return id;
    };
    // Replaces any hook from OpenSections. The section stays open all the same, because ImGui
    // remembers the flag in the window's storage.
    before = [&before, comboId] {
        ImGui::ActivateItem(comboId());
        before = nullptr;
    };
    ui.Step(2);
    // ImGui names a combo's popup by its depth among open popups, not by its label, so this is the
    // name for any combo opened directly from the window.
    ImGuiWindow* popup = ImGui::FindWindowByName("##Combo_00");
    // A failure here returns from this helper only; the calling test goes on to its own checks.
    ASSERT_NE(popup, nullptr) << "the combo did not open";
    before = [&before, popup, item, itemText] {
        // A row's id is its index hashed from the popup's id and then its text, so item and
        // itemText must both fit the list or nothing is picked.
        ImGui::ActivateItem(ImHashStr(itemText, 0, ImHashData(&item, sizeof item, popup->ID)));
        before = nullptr;
    };
    ui.Step(2);
}

TEST_F(InspectorTest, PickingAnAnimationStartsItAndRecordsTheOldName)
{
    SpriteSheetLibrary& sheets = SpriteSheetLibrary::Instance();
    // The library is process-wide and the animation is never taken out again, so a repeated run
    // finds it already registered.
    if (sheets.Find("InspectorSpin") == nullptr)
    {
        ASSERT_NE(sheets.RegisterAnimation(64.0f, 64.0f, "InspectorSpin", 7), nullptr);
    }
    // Looked up and not assumed, because the library may hold other animations.
    const int row =
        static_cast<int>(std::find(sheets.names.begin(), sheets.names.end(), "InspectorSpin") - sheets.names.begin());
    Handle h = NewEntity("Sign");
    h.Get<Entity>()->AddComponent<Transform>();
    BillboardComponent* billboard = h.Get<Entity>()->AddComponent<BillboardComponent>();
    // Names no registered animation. It is there to show that the step records the old text as it
    // was.
    billboard->m_animationName = "Old";
    Select(h);
    OpenSections({"BillboardComponent"});
    ui.Step(2);
    // Widgets: the name field 0, the tag picker 1, the archetype name 2, then
    // the section's "Sprite" 3 and "Animation" 4.
    PickComboRow(*this, ui, before, 2, 4, "Animation", row, "InspectorSpin");
    EXPECT_EQ(billboard->m_animationName, "InspectorSpin");
    EXPECT_NE(billboard->animation.animation, nullptr) << "the player follows the new name at once";
    EXPECT_EQ(billboard->animation.texture, 7u);
    ASSERT_EQ(UndoCount(), 1u);
    auto* step = TopData<BillboardComponent, std::string>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->variableName, "m_animationName");
    EXPECT_EQ(step->storedValue, "Old");
}
} // namespace

namespace
{
// The sections' own widgets: what a pick changes besides the name, and what
// it records. Each entity has a Transform first (section 1, closed) and the
// section under test second, so its first widget is the fourth of the frame.
class SectionPicks : public InspectorTest
{
protected:
    // Builds the entity, opens the section and returns the component, which the entity still owns.
    // The Transform is added by hand first, so the section under test is number 2 even for a type
    // that does not bring one.
    template <class T>
    T* Shown(const char* name)
    {
        Handle h = NewEntity(name);
        h.Get<Entity>()->AddComponent<Transform>();
        T* component = h.Get<Entity>()->AddComponent<T>();
        Select(h);
        OpenSections({TypeName<T>()});
        ui.Step(2);
        return component;
    }
    void Pick(const char* label, int item, const char* itemText)
    {
        PickComboRow(*this, ui, before, 2, 3, label, item, itemText);
        // The pick cleared the hook. This one lists all the types that tests pass through Pick, so
        // whichever section is under test stays open.
        before = [] { OpenSectionsNow({"ModelRenderer", "FontComponent", "LightComponent", "ParticleEmitter_2"}); };
        ui.Step();
    }
    // Here before is the expected old value and hides the fixture's hook of the same name.
    template <class T, class V>
    void ExpectOneRecord(const char* variable, const V& before)
    {
        ASSERT_EQ(UndoCount(), 1u);
        auto* step = TopData<T, V>();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->variableName, variable);
        EXPECT_EQ(step->storedValue, before);
    }
};

TEST_F(SectionPicks, ChoosingAModelSizesTheEntityToItsBoundsAndRecordsTheName)
{
    GraphicsSystem& graphics = GraphicsSystem::Instance();
    const Kept keptNames(graphics.modelNames);
    const Kept keptJoined(graphics.joinedModelNames);
    auto tall = std::make_unique<Model>();
    tall->boundsMin = Vec3(-1, 0, -2);
    tall->boundsMax = Vec3(1, 5, 2);
    graphics.models["InspectorTall"] = std::move(tall);
    graphics.modelNames = {"InspectorFlat", "InspectorTall"};
    // Each name has 13 characters and a zero byte, which makes 28. The order must match
    // modelNames, since the pick is by index.
    graphics.joinedModelNames = std::string("InspectorFlat\0InspectorTall\0", 28);
    ModelRenderer* renderer = Shown<ModelRenderer>("Statue");
    renderer->m_modelName = "InspectorFlat";
    Pick("Model", 1, "InspectorTall");
    EXPECT_EQ(renderer->m_modelName, "InspectorTall");
    // The size is the upper bound minus the lower: 1 - -1 = 2, 5 - 0 = 5 and 2 - -2 = 4.
    EXPECT_EQ(renderer->owner->GetComponent<Transform>()->sca_, Vec3(2, 5, 4));
    ExpectOneRecord<ModelRenderer, std::string>("m_modelName", "InspectorFlat");
    renderer->SetModel(""); // the model goes before the level
    // No Kept covers the model map, so the entry is erased by hand.
    graphics.models.erase("InspectorTall");
}

TEST_F(SectionPicks, ChoosingAFontRecordsTheFontFromBefore)
{
    FontManager& fonts = FontManager::Instance();
    const Kept keptNames(fonts.names);
    const Kept keptJoined(fonts.joinedNames);
    fonts.names = {"First.otf", "Second.otf"};
    fonts.joinedNames = std::string("First.otf\0Second.otf\0", 21);
    FontComponent* font = Shown<FontComponent>("Label");
    font->m_fontName = "First.otf";
    Pick("Font Name", 1, "Second.otf");
    EXPECT_EQ(font->m_fontName, "Second.otf");
    ExpectOneRecord<FontComponent, std::string>("m_fontName", "First.otf");
}

TEST_F(SectionPicks, ChoosingDirectionalForASecondLightKeepsTheOneDirectionalLight)
{
    Handle sun = NewEntity("Sun");
    LightComponent* first = sun.Get<Entity>()->AddComponent<LightComponent>();
    first->light.type = 0;
    // Makes the sun the accepted directional light before the lamp asks for the same type.
    LightRegistry::Instance().ValidateLightType(first->light.id);
    ASSERT_EQ(first->light.type, 0);
    LightComponent* lamp = Shown<LightComponent>("Lamp");
    lamp->light.type = 1;
    Pick("Light Type", 0, "Directional");
    EXPECT_EQ(first->light.type, 0);
    // The pick writes 0, and the check against the existing sun then turns it into 3.
    EXPECT_EQ(lamp->light.type, 3) << "a second directional light becomes none";
    // The step holds 1, the type before the pick, and not the 0 that was there for a moment.
    ExpectOneRecord<LightComponent, std::int32_t>("type", 1);
}

TEST_F(SectionPicks, ChoosingAnEmitterTypeSetsItAndRecordsTheTypeFromBefore)
{
    ParticleEmitter_2* emitter = Shown<ParticleEmitter_2>("Sparks");
    emitter->settings.Emitter_Type = 1;
    Pick("EmitterType", 3, "Ring");
    EXPECT_EQ(emitter->settings.Emitter_Type, 3);
    ExpectOneRecord<ParticleEmitter_2, std::int32_t>("Emitter_Type", 1);
}

TEST_F(SectionPicks, AddingAScriptIsOneUndoStep)
{
    // Comes before GetID, which looks the script up by name.
    LoadEngineTables();
    ScriptComponent* scripts = Shown<ScriptComponent>("Sky");
    const int id = ScriptRegistry::GetID("CloudBehaviour");
    // The popup is opened inside the section's id scope, since popup ids depend on the id stack.
    // The first frame opens the menu, the second finds its window and requests the row, and the
    // third presses it.
    before = [this] {
        OpenSectionsNow({"ScriptComponent"});
        ImGui::PushID(2);
        ImGui::OpenPopup("Add Script");
        ImGui::PopID();
        if (ImGuiWindow* menu = ImGui::FindWindowByName("##Menu_00"))
            ImGui::ActivateItem(ImHashStr("CloudBehaviour", 0, menu->ID));
    };
    ui.Step(3);
    // The menu is no longer opened here, so a request left over from the last frame finds no row
    // and adds no second script.
    before = [] { OpenSectionsNow({"ScriptComponent"}); };
    ui.Step();
    ASSERT_NE(scripts->GetScriptByID(id), nullptr);
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "MainScriptAction");
    ASSERT_TRUE(UMRManager::Instance().Undo());
    EXPECT_EQ(scripts->GetScriptByID(id), nullptr);
}

TEST_F(SectionPicks, DraggingASoundsVolumeRecordsItAndNeverMakesItNegative)
{
    AudioManager& audio = AudioManager::Instance();
    const Kept keptNames(audio.soundNames);
    audio.soundNames = {"Bell.wav"};
    SoundComponent* sounds = Shown<SoundComponent>("Speaker");
    // A reference into the component's entries, used to the end of the test; adding another sound
    // meanwhile could move them.
    SoundEntry& bell = sounds->AddSound("Bell.wav");
    bell.minvolume = 0.25f;
    // The entry's header in the section's sound list, open; in it the
    // "Min/Max Volumne" pair takes widget 5 (the listener flag 3, the sound
    // picker 4), its first value the pair's item 0.
    ImGuiID child = 0;
    // Captures a local by reference, so the hook must not run after the test body. The child's id
    // can only be worked out while the inspector is the current window.
    before = [&child] {
        OpenSectionsNow({"SoundComponent"});
        ImGui::PushID(2);
        child = ImGui::GetID("SoundList");
        ImGui::PopID();
    };
    ui.Step();
    char name[128];
    std::snprintf(name, sizeof name, "Inspector/SoundList_%08X", child);
    ImGuiWindow* list = ImGui::FindWindowByName(name);
    ASSERT_NE(list, nullptr);
    // The header is hashed under the entry's index, 0, while the widgets in its body are hashed
    // under 1.
    const int entry = 0, drawn = 1, widget = 5, first = 0;
    // The header lives in the list's child window, so its open flag belongs in that window's
    // storage and not in the inspector's.
    list->StateStorage.SetInt(ImHashStr("Bell.wav", 0, ImHashData(&entry, sizeof entry, list->ID)), 1);
    const ImGuiID pair =
        ImHashStr("Min/Max Volumne", 0, ImHashData(&widget, sizeof widget, ImHashData(&drawn, sizeof drawn, list->ID)));
    ui.Step();
    ImVec2 at;
    ASSERT_TRUE(FindItem(ui, list, ImHashData(&first, sizeof first, pair), at));

    ui.Drag(at, at + ImVec2(-60.0f, 0.0f), 3);
    // The value must stay at 0.25 and not be clamped to 0.
    EXPECT_EQ(bell.minvolume, 0.25f) << "a drag below zero is refused";
    ui.Drag(at, at + ImVec2(20.0f, 0.0f), 2);
    EXPECT_GT(bell.minvolume, 0.25f);
    ASSERT_GE(UndoCount(), 1u);
    EXPECT_EQ(UMRManager::Instance().Top()->GetType(), "SoundAction");
    // Undo returns false once nothing is left, which ends the loop. However many steps the drags
    // made, undoing them all has to lead back to the starting volume.
    while (UMRManager::Instance().Undo())
    {}
    EXPECT_EQ(bell.minvolume, 0.25f);
}
} // namespace
