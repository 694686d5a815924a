#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>

#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "Engine/Scripts/World/LevelChangeNotifier.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Game/DialogueSystem/DialogueSystem.h"
#include "Game/ShopSystem/ShopSystem.h"
#include "tests/support/ImGuiHeadless.h"
#include "tests/undo_data/UndoDataFixture.h"

namespace
{
// Edits made through the inspector's widgets and the scripts' own editor
// code, over several headless frames, as the editor's driver runs them.
class EditingTest : public UndoDataFixture
{
protected:
    void SetUp() override
    {
        UndoDataFixture::SetUp();
        EditorWidgets::Instance().ResetIds(&Editor::Instance());
    }
    void TearDown() override
    {
        Editor::Instance().selection = Handle{};
        UndoDataFixture::TearDown();
    }

    // Each frame: the widget counter restarts, then `body` draws in a window;
    // `last` is where the item drawn last lies.
    void Show(const std::function<void()>& body)
    {
        ui.draw = [this, body] {
            EditorWidgets::Instance().BeginFrame();
            ImGuiHeadless::Window("Inspector", [&] {
                body();
                last = ImGuiHeadless::LastItemCentre();
            });
        };
        ui.Step(2);
    }

    // Opens the combo drawn last and picks its entry `index`.
    void Pick(int index)
    {
        ui.Click(last);
        ui.Step(2); // the popup sizes itself in its first frame
        ImGuiContext& g = *GImGui;
        ASSERT_FALSE(g.OpenPopupStack.empty());
        ImGuiWindow* popup = g.OpenPopupStack.back().Window;
        ASSERT_NE(popup, nullptr);
        const float row = g.FontSize + g.Style.ItemSpacing.y;
        ui.Click(ImVec2(popup->Pos.x + popup->Size.x * 0.5f,
                        popup->Pos.y + g.Style.WindowPadding.y + static_cast<float>(index) * row + g.FontSize * 0.5f));
        ui.Step();
    }

    ImGuiHeadless ui;
    ImVec2 last;
};

TEST_F(EditingTest, ADragIsOneUndoStep)
{
    Handle e = NewEntity();
    CloudBehaviour* cloud = AddScript<CloudBehaviour>(e);
    cloud->Speed = 10.0f;
    Editor::Instance().selection = e;
    Show([&] {
        // The inspector draws the entity's own widgets before any variable.
        EditorWidgets::Instance().TakeWidgetId();
        EditorWidgets::Instance().EditFloat<CloudBehaviour>("Speed", &cloud->Speed, 0x2);
    });

    ui.Drag(last, last + ImVec2(40, 0), 8);
    ASSERT_NE(cloud->Speed, 10.0f);
    const float dragged = cloud->Speed;
    EXPECT_EQ(Undo().undoStack.size(), 1u);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(cloud->Speed, 10.0f);
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(cloud->Speed, dragged);
}

TEST_F(EditingTest, EachShopPickIsAnUndoStepOfItsOwn)
{
    ShopSystem& shops = ShopSystem::Instance();
    const std::string savedChoices = shops.shopNameChoices;
    Handle e = NewEntity();
    ShopBehaviour2* shop = AddScript<ShopBehaviour2>(e);
    shop->Shop = 0;
    Editor::Instance().selection = e;

    // No shops: nothing to pick, nothing recorded.
    shops.shopNameChoices.clear();
    Show([&] { shop->DrawEditor(); });
    ui.Click(last);
    ui.Step(2);
    EXPECT_TRUE(Undo().undoStack.empty());
    ui.Click(ImVec2(1000, 600)); // closes the empty popup

    shops.shopNameChoices = std::string("Meat Shop") + '\0' + "Fish Shop" + '\0';
    Show([&] { shop->DrawEditor(); });
    Pick(1);
    EXPECT_EQ(shop->Shop, 1);
    Pick(0);
    EXPECT_EQ(shop->Shop, 0);
    ASSERT_EQ(Undo().undoStack.size(), 2u);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(shop->Shop, 1);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(shop->Shop, 0);
    shops.shopNameChoices = savedChoices;
}

TEST_F(EditingTest, UndoingADialogueCategoryPickBringsItsSequenceBack)
{
    DialogueSystem& dialogue = DialogueSystem::Instance();
    const auto savedCategories = dialogue.categories;
    const auto savedNames = dialogue.categoryNames;
    const std::string savedChoices = dialogue.categoryNameChoices;
    dialogue.categories.assign(2, DialogueCategory{});
    for (DialogueCategory& c : dialogue.categories)
    {
        c.sequences.resize(3);
        c.sequenceNames = {"One", "Two", "Three"};
        c.sequenceNameChoices = std::string("One") + '\0' + "Two" + '\0' + "Three" + '\0';
    }
    dialogue.categoryNames = {"Tutorial", "Town"};
    dialogue.categoryNameChoices = std::string("Tutorial") + '\0' + "Town" + '\0';

    Handle e = NewEntity();
    DialogueBehaviour* trigger = AddScript<DialogueBehaviour>(e);
    trigger->DialogueCat = 1;
    trigger->DialogueSeq = 2;
    Editor::Instance().selection = e;
    // The sequence combo is drawn after the category's only while the
    // category has sequence names: without them the category combo is last.
    dialogue.categories[1].sequenceNames.clear();
    Show([&] { trigger->DrawEditor(); });
    dialogue.categories[1].sequenceNames = {"One", "Two", "Three"};
    Pick(0);
    EXPECT_EQ(trigger->DialogueCat, 0);
    ASSERT_EQ(Undo().undoStack.size(), 1u);
    trigger->DialogueSeq = 1; // the sequence then chosen, unrecorded here
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(trigger->DialogueCat, 1);
    EXPECT_EQ(trigger->DialogueSeq, 2);
    ASSERT_TRUE(Undo().Redo());
    EXPECT_EQ(trigger->DialogueCat, 0);
    EXPECT_EQ(trigger->DialogueSeq, 1);

    dialogue.categories = savedCategories;
    dialogue.categoryNames = savedNames;
    dialogue.categoryNameChoices = savedChoices;
}
TEST_F(EditingTest, EachNotificationPickIsAnUndoStepOfItsOwn)
{
    // Two textures of a folder of the test's own, marked loaded so that no
    // file is read.
    TextureManager& textures = TextureManager::Instance();
    const std::string savedFolder = textures.folder;
    std::filesystem::create_directories("UndoTextures");
    for (const char* name : {"NoticeA.dds", "NoticeB.dds"})
    {
        std::ofstream(std::string("UndoTextures/") + name) << "x";
        textures.FolderTextures()[name].id = 1;
    }
    textures.folder = "UndoTextures";
    if (textures.Names().empty())
        textures.LoadFolder();
    textures.folder = savedFolder;
    const std::vector<std::string>& names = textures.Names();
    ASSERT_GE(names.size(), 2u);

    Handle e = NewEntity();
    LevelChangeNotifier* notifier = AddScript<LevelChangeNotifier>(e);
    notifier->NotificationImage = "";
    Editor::Instance().selection = e;
    Show([&] { notifier->DrawEditor(); });
    Pick(0);
    EXPECT_EQ(notifier->NotificationImage, names[0]);
    Pick(1);
    EXPECT_EQ(notifier->NotificationImage, names[1]);
    ASSERT_EQ(Undo().undoStack.size(), 2u);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(notifier->NotificationImage, names[0]);
    ASSERT_TRUE(Undo().Undo());
    EXPECT_EQ(notifier->NotificationImage, "");
}
} // namespace
