/*
 * Checks that the two volume bars pick their sprite frame from the volumes held by AudioManager,
 * and at which moments they do so. The test starts audio on the fixture's folder, builds a small
 * options screen, then changes volumes and compares frameIndex. With ten frames in the bar, the
 * expected index is volume * 10 - 1.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Scripts/Menus/OptionsScreenBehaviour.h"
#include "tests/scripts_menus/MenusFixture.h"

// The options screen's volume bars show the stored volumes: at the first
// frame, and again whenever the screen is shown (another screen may have
// changed a volume meanwhile).
class OptionsScreenBars : public MenusFixture
{};

TEST_F(OptionsScreenBars, ShowTheStoredVolumesAtTheFirstFrameAndWhenTheScreenIsShown)
{
    AudioManager& audio = AudioManager::Instance();
    audio.soundFolder = folder->Path().string() + "/";
    audio.Init();
    if (!AudioManager::IsReady())
        GTEST_SKIP() << "no audio device (run with SDL_AUDIODRIVER=dummy)";
    SpriteSheetLibrary& sheets = SpriteSheetLibrary::Instance();
    // The sheet library is a singleton that outlives the test body, so a repeated run in the same
    // process must not register the sheet twice.
    if (!sheets.Find("OptionsTestBar"))
    {
        SpriteSheetRecord* bar = sheets.RegisterAnimation(64.0f, 8.0f, "OptionsTestBar", 1);
        bar->frames.assign(10, Vec4(0.0f, 0.0f, 0.1f, 1.0f));
        bar->frameCount = 10;
    }
    UseLevel("MainMenu");
    Entity* options = Sprite("OptionsScreen", {"OptionsScreen"});
    for (const char* name : {"SFX", "BGM", "Fullscreen"})
        AddScript<OptionsScreenBehaviour>(Sprite(name, {"Button"}, options));
    UIRenderer* music = Sprite("MusicBar", {}, options)->GetComponent<UIRenderer>();
    UIRenderer* effects = Sprite("EffectsBar", {}, options)->GetComponent<UIRenderer>();
    Sprite("Tick", {}, options);
    for (UIRenderer* bar : {music, effects})
        bar->animation.SetAnimation("OptionsTestBar");

    // Set before StartLevel so the first frame can draw them: 0.5 gives 5 - 1 = 4 and 0.3 gives 3
    // - 1 = 2.
    audio.SetGroupVolume(AudioGroup::Music, 0.5f);
    audio.SetGroupVolume(AudioGroup::Effects, 0.3f);
    StartLevel();
    Frame(0.016);
    EXPECT_EQ(music->animation.frameIndex, 4);
    EXPECT_EQ(effects->animation.frameIndex, 2);

    audio.SetGroupVolume(AudioGroup::Music, 0.8f);
    Frame(0.016);
    EXPECT_EQ(music->animation.frameIndex, 4) << "drawn at the first frame and when shown, not every frame";
    // No Frame runs between this call and the checks, so the call itself has to redraw: 0.8 gives
    // 7, and the unchanged 0.3 stays at 2.
    OptionsScreenBehaviour::SetTextsShown(true);
    EXPECT_EQ(music->animation.frameIndex, 7);
    EXPECT_EQ(effects->animation.frameIndex, 2);
    audio.Shutdown();
}
