/*
 * Maps level names to the callbacks that start, update and stop each level, and holds the steps
 * those callbacks share. A start callback looks up entities by name or tag and stores them in the
 * GameController singleton, the update callbacks act on that state every frame, and the stop
 * callbacks silence audio and drop pointers. The opening slides run the same way: SetUpCutscene
 * arms them, ShowSlide and FadeSlide advance them, and EndCutscene gives the screen back to play.
 * Fields filled by a search must be cleared before it, since a search that finds nothing leaves
 * them unchanged.
 */
#include "Game/LevelFunctions.h"

#include <algorithm>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Game/GameController.h"
#include "Game/LevelSteps.h"
#include "Game/NPCManager.h"

namespace
{
// Fills the slots a level has no work for, so every slot of the table holds something callable.
void Nothing(Level&)
{}

std::map<std::string, LevelFunctions> BuildTable()
{
    std::map<std::string, LevelFunctions> table;
    table.emplace("Interior", LevelFunctions(Nothing, InteriorInit, Nothing, Nothing, InteriorFree, Nothing));
    table.emplace("ExteriorZone1",
                  LevelFunctions(Nothing, ExteriorZone1Init, ExteriorZone1Update, Nothing, ExteriorZone1Free, Nothing));
    table.emplace("ExteriorZone4",
                  LevelFunctions(Nothing, ExteriorZone4Init, ExteriorZone4Update, Nothing, ExteriorZone4Free, Nothing));
    table.emplace("MainMenu", LevelFunctions(Nothing, MainMenuInit, MainMenuUpdate, Nothing, MainMenuFree, Nothing));
    table.emplace("Exterior", LevelFunctions(Nothing, ExteriorInit, ExteriorUpdate, Nothing, ExteriorFree, Nothing));
    // Whatever level stops, the game controller lets go of its entities.
    for (auto& [name, functions] : table)
        functions.stop = [stop = std::move(functions.stop)](Level& level) {
            // The level's own stop was moved into the capture, so assigning over functions.stop
            // does not make this wrapper call itself. It runs before ForgetLevel, while the
            // controller's fields are still as the level left them.
            stop(level);
            GameController::Instance().ForgetLevel(level);
        };
    // Building the table only stores functions. The controller is not touched until a stop runs,
    // so the table can be built during static initialisation.
    return table;
}

// Built during static initialisation, before the entry point.
const std::map<std::string, LevelFunctions>& tableAtStartUp = LevelFunctionTable();

// Whether the main menu's music is playing rather than paused.
bool menuMusicPlaying = true;

// The guide of the farm and the market, found once per start: late on the
// first day it waits by the road facing yaw; on later days it is away.
void FindTownGuide(Scene& scene, float yaw)
{
    using namespace LevelSteps;
    GameController& game = GameController::Instance();
    // A handle that still resolves ends the search, so the guide is neither looked up nor moved
    // again for later scenes. ExteriorZone4Init empties the handle first to force a new search.
    if (game.guideEntity.Get<Entity>())
        return;
    Entity* guide = Find(scene, "Guide");
    if (!guide)
        return;
    game.guideEntity = guide->GetHandle();
    Transform* t = guide->GetComponent<Transform>();
    if (!t)
        return;
    // On the first day with Progression at 11 or below neither branch applies, and the guide stays
    // where the level placed it. The late position sets only x and z and so keeps the height.
    if (game.DaysPassed == 1 && game.Progression > 11)
    {
        t->trans_.x = -1190.0f;
        t->trans_.z = -1265.0f;
        t->rot_.y = yaw;
    }
    else if (game.DaysPassed > 1)
        t->trans_ = GuideAway;
}

// The tutorial step at which each marker of the town levels shows.
struct MarkerStep
{
    const char* name;
    // A pointer to member, so one loop can clear or fill the matching controller field for every
    // row.
    BillboardComponent* GameController::*field;
    unsigned step;
};
constexpr MarkerStep TownMarkers[] = {
    {"MeatShopMarker", &GameController::meatShopMarker, 3},
    {"FarmMarker", &GameController::farmMarker, 6},
    {"DoorMarker", &GameController::doorMarker, 7},
};
} // namespace

// The local static is built by whichever call comes first, so a caller in another file's static
// initialisation still gets a complete table. The returned reference stays good until the program
// exits.
const std::map<std::string, LevelFunctions>& LevelFunctionTable()
{
    static const std::map<std::string, LevelFunctions> table = BuildTable();
    return table;
}

// ---------------------------------------------------------------------------
// Shared steps

namespace LevelSteps
{
Entity* Find(Scene& scene, const char* name)
{
    return scene.FindEntityByName(name).Get<Entity>();
}

Entity* FirstTagged(std::int32_t tag)
{
    return TagRegistry::Instance().FindFirst(tag).Get<Entity>();
}

Entity* FindInScene(Level& level, const std::string& scene, const std::string& name)
{
    Scene* s = level.GetScene(scene);
    return s ? s->FindEntityByName(name).Get<Entity>() : nullptr;
}

// Gives null when the entity, its script component or the fade script is absent, so callers can
// pass a lookup straight in and test only the result.
FadeInOutBehaviour* FadeScript(Entity* entity)
{
    ScriptComponent* scripts = entity ? entity->GetComponent<ScriptComponent>() : nullptr;
    return scripts ? scripts->GetScript<FadeInOutBehaviour>() : nullptr;
}

// True from the start of the first day until Progression leaves 0. It decides whether the slides
// play and where the market places the player.
bool Intro()
{
    const GameController& game = GameController::Instance();
    return game.DaysPassed == 1 && game.Progression == 0;
}

void ShowFadeOverlay(Level& level, const std::string& scene)
{
    if (Entity* overlay = FindInScene(level, scene, "FadeInOut"))
        if (UIRenderer* renderer = overlay->GetComponent<UIRenderer>())
            renderer->m_active = true;
}

// Sets every cutscene field in both branches, so nothing is left over from an earlier level. In
// the intro the display stays hidden until EndCutscene shows it.
void SetUpCutscene(Level& level, const std::string& scene)
{
    GameController& game = GameController::Instance();
    FadeInOutBehaviour* fade = FadeScript(FindInScene(level, scene, "FadeInOut"));
    Entity* cutscene = FindInScene(level, "DialogueUI", "Cutscene");
    UIRenderer* image = cutscene ? cutscene->GetComponent<UIRenderer>() : nullptr;
    const bool intro = Intro();
    if (intro)
    {
        // The overlay's speed stays at 0 while the slides run; EndCutscene then sets it to 1, the
        // value the other branch uses at once.
        if (fade)
            fade->fadeSpeed = 0.0f;
        if (image)
            image->m_active = true;
        game.cutsceneShowing = true;
        // FadeSlide multiplies this by the frame time to get its alpha step: 2.0 with a frame time
        // of 0.016 gives 0.032, so a full fade takes 32 frames.
        game.fadeSpeed = 2.0f;
    }
    else
    {
        if (fade)
            fade->fadeSpeed = 1.0f;
        if (image)
            image->m_active = false;
        game.cutsceneShowing = false;
    }
    game.playEnabled = true;
    game.ShowHUD(!intro);
}

// Returns -1 for every failure, so callers need only test for a negative value. Index 255 still
// passes; 256 would turn into 0 in the callers' byte cast and play a different sound.
int SoundIndex(const std::string& fileName)
{
    AudioManager& audio = AudioManager::Instance();
    const int index = audio.GetSoundIndex(fileName);
    // Sounds are addressed by a byte; a name beyond that cannot be played.
    if (index < 0 || index >= static_cast<int>(audio.soundNames.size()) || index > 255)
        return -1;
    return index;
}

// Hours 6 to 8 choose the day loop and 19 onwards the night loop; 0 to 5 and 9 to 18 start
// nothing. The hour is read once, when the level starts.
void PlayAmbience()
{
    const int hour = GameController::Instance().hour;
    const char* ambience = nullptr;
    if (hour >= 6 && hour <= 8)
        ambience = "Audio_DayAmbience.wav";
    else if (hour >= 19)
        ambience = "Audio_NightAmbience.wav";
    if (!ambience)
        return;
    const int sound = SoundIndex(ambience);
    if (sound < 0)
        return;
    // Released at once: the loop plays on until its group is stopped.
    SoundHandle handle =
        AudioManager::Instance().PlaySound(AudioGroup::Ambience, static_cast<std::uint8_t>(sound), 0.25f, -1);
    handle.Release();
}

// Several entities can share the tag, hence the walk over the whole range. The colliders are set
// both ways: on during the first day, off on later days.
void ApplyLevelBlocks()
{
    const GameController& game = GameController::Instance();
    const std::int32_t tag = TagRegistry::Instance().GetTagIndex("LevelBlock");
    const auto range = TagRegistry::Instance().tagMap.equal_range(tag);
    for (auto it = range.first; it != range.second; ++it)
        if (Entity* block = it->second.Get<Entity>())
            if (ColliderComponent* collider = block->GetComponent<ColliderComponent>())
                collider->active = game.DaysPassed == 1;
}

void StopLevelMusic()
{
    SoundHandle& music = GameController::Instance().levelMusic;
    // The check is needed because StartLevelMusic stores an empty handle when the sound is not
    // found.
    if (music.IsValid())
        music.Stop();
}

void StopChannelGroup(std::uint8_t group)
{
    AudioManager::Instance().StopGroup(group);
}

// Replaces the stored handle without an explicit stop, so music that may still be running is
// stopped first, as InteriorInit does.
void StartLevelMusic(const std::string& fileName, float volume)
{
    const int sound = SoundIndex(fileName);
    GameController::Instance().levelMusic =
        sound < 0 ? SoundHandle() : AudioManager::Instance().PlayMusic(static_cast<std::uint8_t>(sound), volume);
}

void PlayOnce(const std::string& fileName, std::uint8_t group, float volume)
{
    const int sound = SoundIndex(fileName);
    if (sound >= 0)
        AudioManager::Instance().PlaySound(group, static_cast<std::uint8_t>(sound), volume, 0);
}

// Called once per scene. A scene without the marker leaves the field alone, so a marker found in
// an earlier scene is kept; that is also why the start callbacks null the fields first. The step
// must match exactly: a marker for step 6 is off at 5 and at 7. This is judged only when the level
// starts.
void ApplyMarker(BillboardComponent*& field, Entity* marker, unsigned step)
{
    BillboardComponent* billboard = marker ? marker->GetComponent<BillboardComponent>() : nullptr;
    if (!billboard)
        return;
    const GameController& game = GameController::Instance();
    field = billboard;
    billboard->m_active = game.DaysPassed == 1 && game.Progression == step;
}

bool APressed()
{
    return InputManager::Instance().gamepad.buttons[PadButton::A] == ButtonState::Pressed;
}

// The tag index is kept between calls, but the entity is looked up each time because it belongs to
// the current level.
UIRenderer* CutsceneImage()
{
    static const std::int32_t tag = TagRegistry::Instance().GetTagIndex("Cutscene");
    Entity* entity = FirstTagged(tag);
    return entity ? entity->GetComponent<UIRenderer>() : nullptr;
}

// Decides when a slide may leave; FadeSlide, called right after it, does the fading. Play is
// switched off only for the three story slides, and EndCutscene switches it back on.
void ShowSlide(UIRenderer& image)
{
    GameController& game = GameController::Instance();
    image.m_active = true;
    const std::string& texture = image.m_textureName;
    if (texture == "Cutscenes_01.dds" || texture == "Cutscenes_02.dds" || texture == "Cutscenes_03.dds")
        game.playEnabled = false;
    // The exact comparison works because FadeSlide caps alpha at exactly 1.0f. A press while the
    // slide is still fading in is therefore ignored.
    if (image.m_alpha == 1.0f)
    {
        // The objective slide leaves by itself once fully shown; the others wait for the button.
        if (APressed())
            game.cutsceneAdvance = true;
        else if (texture == "Objective_Cook1OnionChicken.dds")
            game.cutsceneAdvance = true;
    }
}

// Lowers alpha while an advance is pending and raises it otherwise. Returns the texture name of a
// slide that has just faded out and has no successor here, and an empty string in all other cases,
// including the three story slides.
std::string FadeSlide(UIRenderer& image, float dt)
{
    GameController& game = GameController::Instance();
    const float step = game.fadeSpeed * dt;
    std::string fadedOut;
    if (game.cutsceneAdvance)
    {
        image.m_alpha -= step;
        // The test is strict, so an alpha of exactly 0 waits one more call. With a step of 0.032,
        // an alpha of 0.02 falls to -0.012 and the next slide is set.
        if (image.m_alpha < 0.0f)
        {
            game.cutsceneAdvance = false;
            const std::string texture = image.m_textureName;
            if (texture == "Cutscenes_01.dds")
                image.SetTexture("Cutscenes_02.dds");
            else if (texture == "Cutscenes_02.dds")
                image.SetTexture("Cutscenes_03.dds");
            else if (texture == "Cutscenes_03.dds")
                EndCutscene(image);
            else
                fadedOut = texture;
        }
    }
    // Tested again rather than with an else, because the block above may have cleared the flag.
    // The new slide then begins to fade in during the same call, from -0.012 to 0.02 in the
    // example above.
    if (!game.cutsceneAdvance)
        image.m_alpha = std::min(image.m_alpha + step, 1.0f);
    return fadedOut;
}

// Undoes what SetUpCutscene and ShowSlide set for the intro. Clearing cutsceneShowing matters
// most: while it is set, the market's update calls ShowSlide, which would make the image active
// again.
void EndCutscene(UIRenderer& image)
{
    static const std::int32_t fadeTag = TagRegistry::Instance().GetTagIndex("FadeInOut");
    GameController& game = GameController::Instance();
    game.fadeSpeed = 0.5f;
    game.playEnabled = true;
    image.m_active = false;
    game.cutsceneShowing = false;
    game.ShowHUD(true);
    if (FadeInOutBehaviour* fade = FadeScript(FirstTagged(fadeTag)))
        fade->fadeSpeed = 1.0f;
}
} // namespace LevelSteps

using namespace LevelSteps;

// ---------------------------------------------------------------------------
// "Interior"

void InteriorInit(Level& level)
{
    GameController& game = GameController::Instance();
    ShowFadeOverlay(level, "Scn2");
    game.uiState = "PlayerCamera";
    game.cookingActive = false;
    game.cookingTimerRunning = false;
    game.playEnabled = true;
    game.cookingTime = 0.0f;
    game.guideMarker = nullptr;
    // Markers of an earlier level would point into its freed components.
    game.interiorDoorMarker = nullptr;
    ApplyLevelBlocks();

    // The group and the stored handle are both stopped before the kitchen's music starts, so the
    // new handle does not replace one that is still playing.
    StopChannelGroup(AudioGroup::Music);
    StopLevelMusic();
    StartLevelMusic("Audio_BGM.wav", 0.3f);

    struct KitchenTag
    {
        const char* name;
        Entity* GameController::*field;
    };
    static const KitchenTag kitchen[] = {
        {"IngredientsTable", &GameController::ingredientsTable},
        {"Stove", &GameController::stove},
        {"BBQTable", &GameController::bbqTable},
        {"ChoppingTable", &GameController::choppingTable},
        {"RecipeInfo", &GameController::recipeInfo},
        {"CookingResult", &GameController::cookingResult},
        {"CountDownDisplay", &GameController::countDownDisplay},
    };
    // Resolved once, in the order of the kitchen array, so indices[i] belongs to kitchen[i]. Rows
    // can be added or moved without touching this.
    static const auto indices = [] {
        std::vector<std::int32_t> result;
        for (const KitchenTag& k : kitchen)
            result.push_back(TagRegistry::Instance().GetTagIndex(k.name));
        return result;
    }();
    // A tag without an entity leaves its field as it was, and InteriorFree nulls all seven.
    // ChangeLevel empties the tag registry before building, so the lookups do not return entities
    // of the level before.
    for (std::size_t i = 0; i < std::size(kitchen); ++i)
        if (Entity* entity = FirstTagged(indices[i]))
            game.*kitchen[i].field = entity;

    for (Scene& scene : level.scenes)
    {
        if (Entity* player = Find(scene, "Player"))
        {
            // Coming in from the town, the player stands inside the door and
            // faces into the kitchen, (sin yaw, cos yaw): facing the door, its
            // front would touch it while the fade still refuses the door, and
            // walking straight back out would open nothing.
            if ((game.previousLevelName == "ExteriorZone1" || game.previousLevelName == "Exterior") &&
                !game.keepPlayerPosition)
                if (Transform* t = player->GetComponent<Transform>())
                {
                    t->trans_ = Vec3(-361.0f, 101.5f, 398.0f);
                    // Yaw 155 gives a facing of about (0.42, -0.91), which is mostly towards
                    // negative z.
                    t->rot_.y = 155.0f;
                }
            // The request holds for one entry: it is cleared once the player is found, whether or
            // not it kept the player in place.
            game.keepPlayerPosition = false;
        }
        ApplyMarker(game.interiorDoorMarker, Find(scene, "InteriorDoorMarker"), 12);
        if (Entity* panel = Find(scene, "ConfirmFinishCookingPanel"))
            game.finishCookingPanel = panel->GetComponent<UIRenderer>();
        if (Entity* camera = Find(scene, "ChoppingTableCamera"))
            game.choppingTableCamera = camera;
    }
}

// These are raw pointers, which cannot tell that their entity is gone as a handle can, so they are
// nulled when the kitchen stops.
void InteriorFree(Level&)
{
    GameController& game = GameController::Instance();
    StopLevelMusic();
    game.choppingTable = nullptr;
    game.stove = nullptr;
    game.bbqTable = nullptr;
    game.ingredientsTable = nullptr;
    game.recipeInfo = nullptr;
    game.cookingResult = nullptr;
    game.countDownDisplay = nullptr;
}

// ---------------------------------------------------------------------------
// The town's shared stop

void ExteriorFree(Level&)
{
    // PlayAmbience gives up its handle at once, so the loop can only be ended through its group;
    // the music still has a handle and is stopped by that.
    StopLevelMusic();
    StopChannelGroup(AudioGroup::Ambience);
}

void ExteriorZone1Free(Level& level)
{
    ExteriorFree(level);
}

void ExteriorZone4Free(Level& level)
{
    ExteriorFree(level);
}

// ---------------------------------------------------------------------------
// "MainMenu"

void MainMenuInit(Level&)
{
    StartLevelMusic("Audio_BGM.wav", 0.3f);
    menuMusicPlaying = true;
}

// The flag remembers the last state, so SetPaused is called only when the focus changes and not on
// every frame. Losing focus pauses the music, and getting it back resumes the same handle.
void MainMenuUpdate(Level&)
{
    SoundHandle& music = GameController::Instance().levelMusic;
    const bool focus = GameWindow::Instance().hasFocus;
    if (!menuMusicPlaying)
    {
        if (!focus)
            return;
        music.SetPaused(false);
        menuMusicPlaying = true;
    }
    if (focus)
        return;
    music.SetPaused(true);
    menuMusicPlaying = false;
}

void MainMenuFree(Level&)
{
    StopLevelMusic();
    // The next MainMenuInit sets this to true again along with its new music.
    menuMusicPlaying = false;
}

// ---------------------------------------------------------------------------
// "ExteriorZone1": the farm

void ExteriorZone1Init(Level& level)
{
    GameController& game = GameController::Instance();
    game.dialogueEnded = false;
    game.playEnabled = true;
    game.guideMarker = nullptr;

    StartLevelMusic("Audio_ExteriorBGM.wav", 0.4f);
    PlayAmbience();
    ShowFadeOverlay(level, "Scn2");
    SetUpCutscene(level, "Scn2");

    // She waits by the patches for the first onion, until the tutorial
    // takes the player into the kitchen.
    game.guideRequested = game.DaysPassed == 1 && game.Progression <= 6;
    for (Scene& scene : level.scenes)
    {
        // The guide, the marker and the player may sit in different scenes, so the search goes on
        // until all three are known. guideMarker was nulled above, so the loop cannot stop before
        // it has searched a scene.
        if (game.guideMarker && game.guideEntity.Get<Entity>() && game.playerRef.Get<Entity>())
            break;
        FindTownGuide(scene, 40.0f);
        if (Entity* player = Find(scene, "Player"))
        {
            game.playerRef = player->GetHandle();
            // Only a player coming out of the kitchen is moved. From elsewhere the position built
            // into the level stands, and the height is kept in both cases.
            if (game.previousLevelName == "Interior")
                if (Transform* t = player->GetComponent<Transform>())
                {
                    t->trans_.x = 1470.0f;
                    t->trans_.z = 320.0f;
                    t->rot_.y = -90.0f;
                }
        }
        if (Entity* marker = Find(scene, "GuideBillboard"))
            game.guideMarker = marker->GetComponent<BillboardComponent>();
    }
}

void ExteriorZone1Update(Level&)
{
    GameController& game = GameController::Instance();
    if (game.hour >= 12)
        StopChannelGroup(AudioGroup::Ambience);

    // The guide asks to be visited once an onion is in the inventory.
    if (game.DaysPassed == 1 && game.Progression == 5 && game.guideMarker)
    {
        // Only the food base is compared below, so an onion of any preparation, cooking method or
        // rating counts.
        static const int onion = NameList::IndexOf(FoodSystemDatabase::FoodBases(), "Onion");
        for (const auto& [key, count] : game.Inventory)
            if (key.FID.FoodBase == onion && count >= 1)
            {
                game.guideMarker->m_active = true;
                break;
            }
    }
    // The flag is dropped at the end of each update, so the end of one dialogue is not carried
    // into the next frame.
    if (game.dialogueEnded)
        game.dialogueEnded = false;
}

// ---------------------------------------------------------------------------
// "ExteriorZone4": the market

void ExteriorZone4Init(Level& level)
{
    GameController& game = GameController::Instance();
    game.dialogueEnded = false;
    game.guideMarker = nullptr;
    // ApplyMarker writes a field only when it finds the marker, so without this a missing one
    // would keep a pointer into an earlier level.
    for (const MarkerStep& marker : TownMarkers)
        game.*marker.field = nullptr;

    NPCManager::Instance().SpawnCustomers();
    StartLevelMusic("Audio_ExteriorBGM.wav", 0.4f);
    PlayAmbience();
    ShowFadeOverlay(level, "ShopUI");
    SetUpCutscene(level, "ShopUI");
    // Emptied so that FindTownGuide searches this level and places the guide afresh instead of
    // returning early.
    game.guideEntity = Handle{};
    // She has nothing to say in the river quarter.
    game.guideRequested = false;
    ApplyLevelBlocks();

    const bool intro = Intro();
    for (Scene& scene : level.scenes)
    {
        // All markers were nulled and the guide's handle emptied above, so this cannot end the
        // loop before a scene has been searched.
        if (game.guideMarker && game.doorMarker && game.meatShopMarker && game.farmMarker &&
            game.guideEntity.Get<Entity>() && game.playerRef.Get<Entity>())
            break;
        FindTownGuide(scene, 270.0f);
        if (Entity* player = Find(scene, "Player"))
        {
            if (Transform* t = player->GetComponent<Transform>())
            {
                // There are three starting points: the intro, the rest of the first day, and later
                // days. Each sets only x and z, so the height comes from the level.
                if (game.DaysPassed == 1 && intro)
                {
                    t->trans_.x = 1000.0f;
                    t->trans_.z = 4500.0f;
                }
                else if (game.DaysPassed == 1)
                {
                    t->trans_.x = -988.0f;
                    t->trans_.z = -1067.0f;
                }
                else
                {
                    t->trans_.x = -1554.0f;
                    t->trans_.z = 614.0f;
                    // The turn is added to the yaw the level was built with. ChangeLevel builds
                    // the level anew for each visit, so the turns do not add up.
                    t->rot_.y += 90.0f;
                }
            }
            game.playerRef = player->GetHandle();
        }
        if (Entity* marker = Find(scene, "GuideBillboard"))
            game.guideMarker = marker->GetComponent<BillboardComponent>();
        for (const MarkerStep& marker : TownMarkers)
            ApplyMarker(game.*marker.field, Find(scene, marker.name), marker.step);
    }
}

// Unlike the farm's update, this one also drives the opening slides, and it keeps the patrol
// spawns running while they show.
void ExteriorZone4Update(Level&)
{
    GameController& game = GameController::Instance();
    const float dt = static_cast<float>(FrameClock::Instance().m_scaledDt);
    if (game.hour >= 12)
        StopChannelGroup(AudioGroup::Ambience);
    if (game.cutsceneShowing)
        if (UIRenderer* image = CutsceneImage())
        {
            // ShowSlide comes first so that a press takes effect in the same frame: at alpha 1.0
            // it sets the advance flag and FadeSlide at once lowers alpha by one step. FadeSlide's
            // result is not needed here, since the last story slide ends the cutscene itself.
            ShowSlide(*image);
            FadeSlide(*image, dt);
        }
    if (game.dialogueEnded)
        game.dialogueEnded = false;
    NPCManager::Instance().UpdatePatrolSpawns();
}
