/*
 * Pins the text of shared path and button constants, and checks how file names switch between
 * their plain and _GREY variants.
 */
#include <gtest/gtest.h>

#include "Engine/Registration/AssetPaths.h"
#include "Engine/Registration/ButtonNames.h"
#include "Engine/Registration/GreySuffix.h"

TEST(SharedConstants, FoldersAndButtonNames)
{
    EXPECT_EQ(FileExtension, XmlExtension);
    EXPECT_EQ(ModelsFolder, "Assets/Models/");
    EXPECT_EQ(LoadingScreenFolder, "Assets/LoadingScreen/");
    EXPECT_EQ(ArchetypesFolder, "Data/Archetypes/");
    // Folder constants end in a slash, so paths are joined without a separator.
    EXPECT_EQ(LevelsFolder + "Farm" + FileExtension, "Data/Levels/Farm.xml");
    EXPECT_EQ(ScenesFolder, "Data/Scenes/");
    EXPECT_EQ(ConfigFolder + "Config.xml", "Config/Config.xml");
    // Asserted because index 13 below is the last valid one of 14.
    ASSERT_EQ(ButtonNames.size(), 14u);
    EXPECT_EQ(ButtonNames[2], "B_A");
    EXPECT_EQ(ButtonNames[13], "B_Start");
}

TEST(SharedConstants, GreyVariantNames)
{
    // Names without an extension come back unchanged both ways. In "a.b_GREY.dds" the suffix sits
    // before the last dot, so the earlier dot is no boundary.
    const struct
    {
        const char* name;
        const char* selected;
        const char* deselected;
    } cases[] = {
        {"Options_Tick_GREY.dds", "Options_Tick.dds", "Options_Tick_GREY.dds"},
        {"Options_Tick.dds", "Options_Tick.dds", "Options_Tick_GREY.dds"},
        {"Play_GREY", "Play_GREY", "Play_GREY"},
        {"Play", "Play", "Play"},
        {"a.b_GREY.dds", "a.b.dds", "a.b_GREY.dds"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SelectGreyName(c.name), c.selected) << c.name;
        EXPECT_EQ(DeselectGreyName(c.name), c.deselected) << c.name;
    }
    EXPECT_EQ(DeselectGreyName(SelectGreyName("Options_Tick_GREY.dds")), "Options_Tick_GREY.dds");
}
