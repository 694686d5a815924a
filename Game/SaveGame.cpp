// New game, save and load.
//
// [SECTION] File helpers: rename, keep aside, atomic write
// [SECTION] Writing
// [SECTION] Reading (every value checked; each bad one dropped or clamped with one record)
// [SECTION] New game and load handlers
#include "Game/SaveGame.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/Events.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Registration/AssetPaths.h"
#include "Game/AIPreferences.h"
#include "Game/GameController.h"
#include "Game/NPCManager.h"

namespace
{
bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Writes the document to path as a new file, flushed to the disc; false
// (and no file left behind) when any step fails. Whatever had the name is
// removed first and the file is created exclusively, so a FIFO or a link
// left under the name is never opened.
bool WriteDocument(const pugi::xml_document& document, const std::string& path)
{
    ::unlink(path.c_str()); // a file, link or FIFO; never a folder
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file)
    {
        ::close(fd);
        std::remove(path.c_str());
        return false;
    }
    pugi::xml_writer_file writer(file);
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

// Stage 1..5 to heart capacity; other values leave it.
void HeartsForStage(int stage, float& maxHearts)
{
    if (stage == 1)
        maxHearts = 3.0f;
    else if (stage == 2 || stage == 3)
        maxHearts = 4.0f;
    else if (stage == 4 || stage == 5)
        maxHearts = 5.0f;
}

// Flushes the folder's entries, so that a rename into it survives a power
// cut; false when the folder cannot be opened or synced.
bool SyncFolderEntries(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The longest a dish can have taken that the game works with: an hour of
// play, far past any cooking (a customer waits a third of it at most).
constexpr float MaxDishSeconds = 3600.0f;

// The float the file gives, as the save writes it back ("%f", six decimals):
// what is read is what a save and a load give again.
float AsSaved(const char* text)
{
    const float value = static_cast<float>(std::strtod(text, nullptr));
    if (!std::isfinite(value))
        return value;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return static_cast<float>(std::strtod(buffer, nullptr));
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// Positions of the food database, for checking what a file names.
bool ValidRecipe(long long position)
{
    return position >= 0 && position < static_cast<long long>(FoodSystemDatabase::Recipes().size());
}

// The "Value" attribute of the first child named name; null when either is missing.
pugi::xml_attribute ValueOf(const XMLHandle& parent, const char* name)
{
    return parent.node.child(name).attribute("Value");
}

// The element children of parent, in document order.
std::vector<XMLHandle> Elements(const XMLHandle& parent)
{
    std::vector<XMLHandle> elements;
    for (XMLHandle child : parent.Children())
        if (child.node.type() == pugi::node_element)
            elements.push_back(child);
    return elements;
}

using SaveState = GameController::SaveStatus;

SaveState Examine(XMLHandle& handle)
{
    if (!handle.Open(SaveFile::Path, SaveFile::Root, XMLFlags::Read))
        return SaveState::Missing;
    return handle.file->parseFailed ? SaveState::Unreadable : SaveState::Good;
}

// Opens the save read-only into handle. A file that cannot be read or does
// not parse is moved aside (never written over) and counts as no save.
SaveState OpenSave(XMLHandle& handle)
{
    const SaveState state = Examine(handle);
    if (state != SaveState::Unreadable)
        return state;
    handle = XMLHandle();
    const std::string kept = SaveFile::KeepAside(SaveFile::Path);
    HW_LOG("Save game: " + std::string(kept.empty() ? "the save file cannot be read and could not be moved aside; "
                                                      "starting a new game"
                                                    : "the save file cannot be read; kept as " + kept +
                                                          ", starting a new game"));
    return SaveState::Unreadable;
}
} // namespace

// ---------------------------------------------------------------------------
// [SECTION] File helpers
// ---------------------------------------------------------------------------

namespace SaveFile
{
const std::string Folder = DataFolder + "GameData/";
const std::string Path = Folder + "GameLocalData.xml";
const char* const Root = "GameLocalData";

RenameFunction& Rename()
{
    static RenameFunction function = &RenameFile;
    return function;
}

SyncFunction& SyncFolder()
{
    static SyncFunction function = &SyncFolderEntries;
    return function;
}

std::string KeepAside(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path original(path);
    const std::string stem = (original.parent_path() / original.stem()).string();
    for (int n = 1; n < 10000; ++n)
    {
        const std::string candidate = stem + ".unreadable-" + std::to_string(n) + ".xml";
        std::error_code ec;
        if (fs::exists(candidate, ec) || ec)
            continue;
        // link() never replaces an existing name; the original goes only
        // once the copy under the new name exists.
        if (::link(path.c_str(), candidate.c_str()) == 0)
        {
            std::remove(path.c_str());
            return candidate;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: the name was free a moment ago.
        return std::rename(path.c_str(), candidate.c_str()) == 0 ? candidate : std::string();
    }
    return std::string();
}
} // namespace SaveFile

// ---------------------------------------------------------------------------
// [SECTION] Writing
// ---------------------------------------------------------------------------

void GameController::SaveGame()
{
    // Without the food database nothing the save names can be checked or
    // written back: saving now would drop the inventory and the recipes.
    if (FoodSystemDatabase::LoadFailed())
    {
        HW_LOG("Save game: " + std::string("the food database did not load; the game was not saved, so the saved "
                                           "game keeps what it held"));
        return;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(SaveFile::Folder, ec);
    if (ec)
    {
        HW_LOG("Save game: " +
               std::string("could not create " + SaveFile::Folder + " (" + ec.message() + "); the game was not saved"));
        return;
    }

    // The existing file is the starting point, so elements this version does
    // not know stay where they are. Nothing is written through the cache.
    XMLHandle root;
    root.Open(SaveFile::Path, SaveFile::Root, XMLFlags::Read | XMLFlags::Create);
    if (root.file->parseFailed)
    {
        const std::string kept = SaveFile::KeepAside(SaveFile::Path);
        if (kept.empty())
        {
            HW_LOG("Save game: " + std::string("the old save file cannot be read and could not be moved aside; the "
                                               "game was not saved"));
            return;
        }
        HW_LOG("Save game: " + std::string("the old save file cannot be read; kept as " + kept));
        XMLFile* file = root.file;
        file->document.reset();
        file->parseFailed = false;
        root = XMLHandle(file->document.append_child(SaveFile::Root), file);
    }

    root.GetOrAddChild("DaysPassed", 1).SetAttribute("Value", DaysPassed);
    root.GetOrAddChild("dayText", 1).SetAttribute("Value", dayText);
    root.GetOrAddChild("Money", 1).SetAttribute("Value", Money);
    root.GetOrAddChild("Progression", 1).SetAttribute("Value", Progression);
    root.GetOrAddChild("townLevel", 1).SetAttribute("Value", townLevel);
    // Kept so that a stage reached but not yet built is neither lost nor
    // awarded a second time; files without it load with the built stage.
    root.GetOrAddChild("pendingTownLevel", 1).SetAttribute("Value", pendingTownLevel);

    const std::vector<std::string>& foodNames = FoodSystemDatabase::FoodIDNames();
    XMLHandle inventory = root.GetOrAddChild("Inventory", 1);
    inventory.RemoveChildren();
    for (const auto& [key, count] : Inventory)
    {
        const int index = FoodID::GetIndex(key.FID);
        if (index < 0 || index >= static_cast<int>(foodNames.size()))
        {
            HW_LOG("Save game: " + std::string("a food the database does not list was left out of the save"));
            continue;
        }
        XMLHandle item = inventory.GetOrAddChild("Item", 2);
        XMLHandle fid = item.GetOrAddChild("FIDWithRating", 2);
        fid.GetOrAddChild("FID", 2).SetAttribute("Value", foodNames[static_cast<std::size_t>(index)]);
        fid.GetOrAddChild("Rating", 2).SetAttribute("Value", key.Rating);
        item.GetOrAddChild("Count", 2).SetAttribute("Value", static_cast<unsigned>(count < 0 ? 0 : count));
    }

    const std::vector<std::string>& dimensions = FoodSystemDatabase::Dimensions();
    XMLHandle recipes = root.GetOrAddChild("UserRecipes", 1);
    recipes.RemoveChildren();
    for (const auto& [position, recipe] : UserRecipes)
    {
        XMLHandle item = recipes.GetOrAddChild("Item", 2);
        item.GetOrAddChild("RecipeID", 2).SetAttribute("Value", static_cast<unsigned>(position));
        item.GetOrAddChild("Time", 2).SetFloatAttribute("Value", recipe.Time);
        item.GetOrAddChild("Rating", 2).SetFloatAttribute("Value", recipe.Rating);
        item.GetOrAddChild("Price", 2).SetAttribute("Value", recipe.Price);
        XMLHandle stats = item.GetOrAddChild("FinalStats", 2);
        for (std::size_t d = 0; d < dimensions.size(); ++d)
        {
            XMLHandle dimension = stats.GetOrAddChild("Dimension", 2);
            dimension.SetAttribute("Name", dimensions[d]);
            const float value = d < recipe.FinalStats.size() ? recipe.FinalStats[d] : 0.0f;
            dimension.GetOrAddChild("DimensionValue", 2).SetFloatAttribute("Value", value);
        }
    }

    XMLHandle menu = root.GetOrAddChild("ShopRecipeList", 1);
    menu.RemoveChildren();
    for (int position : ShopRecipeList)
        menu.GetOrAddChild("RecipeID", 2).SetAttribute("Value", static_cast<unsigned>(position));

    XMLHandle levels = root.GetOrAddChild("ShopLevels", 1);
    levels.RemoveChildren();
    for (const LevelTracker& tracker : ShopLevels)
    {
        XMLHandle shop = levels.GetOrAddChild("Shop", 2);
        shop.SetAttribute("Level", tracker.Level);
        shop.SetAttribute("Exp", tracker.Exp);
    }

    XMLHandle unlocked = root.GetOrAddChild("UnlockedRecipeList", 1);
    unlocked.RemoveChildren();
    for (int position : UnlockedRecipeList)
        unlocked.GetOrAddChild("UnlockedRecipeID", 2).SetAttribute("Value", static_cast<unsigned>(position));

    XMLHandle objects = root.GetOrAddChild("UnlockedObjectList", 1);
    objects.RemoveChildren();
    for (bool flag : UnlockedObjectList)
        objects.GetOrAddChild("UnlockedObject", 2).SetByteAttribute("Value", flag ? 1 : 0);

    // Whole new file beside the old one, then one rename over it.
    const std::string temporary = SaveFile::Path + ".tmp";
    if (!WriteDocument(root.file->document, temporary))
    {
        HW_LOG("Save game: " + std::string("could not write " + temporary + " (" + std::strerror(errno) +
                                           "); the previous save is kept"));
        return;
    }
    if (!SaveFile::Rename()(temporary, SaveFile::Path))
    {
        HW_LOG("Save game: " + std::string("could not replace " + SaveFile::Path + " (" + std::strerror(errno) +
                                           "); the previous save is kept"));
        std::remove(temporary.c_str());
        return;
    }
    // The rename is an entry of the folder: until the folder reaches the
    // disc, a power cut can bring back the old file.
    if (!SaveFile::SyncFolder()(SaveFile::Folder))
        HW_LOG("Save game: " + std::string("the new save is in place, but " + SaveFile::Folder +
                                           " could not be synced (" + std::strerror(errno) + ")"));
}

// ---------------------------------------------------------------------------
// [SECTION] Reading
// ---------------------------------------------------------------------------

void GameController::LoadGame()
{
    XMLHandle root;
    if (OpenSave(root) != SaveState::Good)
        return;

    // Scalars: a missing element or attribute leaves the field.
    if (pugi::xml_attribute a = ValueOf(root, "DaysPassed"))
    {
        DaysPassed = a.as_int();
        if (DaysPassed < 1)
        {
            HW_LOG("Save game: " + std::string("DaysPassed " + std::to_string(DaysPassed) + " raised to 1"));
            DaysPassed = 1;
        }
    }
    if (pugi::xml_attribute a = ValueOf(root, "dayText"))
        dayText = a.as_string();
    if (pugi::xml_attribute a = ValueOf(root, "Money"))
        Money = a.as_int();
    if (pugi::xml_attribute a = ValueOf(root, "Progression"))
    {
        Progression = a.as_uint();
        if (Progression > 19)
        {
            HW_LOG("Save game: " + std::string("Progression " + std::to_string(Progression) + " lowered to 19"));
            Progression = 19;
        }
    }
    if (pugi::xml_attribute a = ValueOf(root, "townLevel"))
    {
        const int level = a.as_int();
        townLevel = Clamp(level, 1, 5);
        if (townLevel != level)
            HW_LOG("Save game: " + std::string("townLevel " + std::to_string(level) + " outside 1 to 5, set to " +
                                               std::to_string(townLevel)));
    }
    pendingTownLevel = townLevel;
    if (pugi::xml_attribute a = ValueOf(root, "pendingTownLevel"))
    {
        const int level = a.as_int();
        pendingTownLevel = Clamp(level, townLevel, 5);
        if (pendingTownLevel != level)
            HW_LOG("Save game: " +
                   std::string("pendingTownLevel " + std::to_string(level) + " outside " + std::to_string(townLevel) +
                               " to 5, set to " + std::to_string(pendingTownLevel)));
    }

    // Inventory: the first of two items with one key keeps its count.
    const std::vector<std::string>& foodNames = FoodSystemDatabase::FoodIDNames();
    const std::vector<FoodID>& foods = FoodSystemDatabase::FoodIDs();
    Inventory.clear();
    for (const XMLHandle& item : Elements(root.Child("Inventory")))
    {
        pugi::xml_node fid = item.node.child("FIDWithRating");
        const std::string name = fid.child("FID").attribute("Value").as_string();
        const int index = NameList::IndexOf(foodNames, name);
        if (index >= static_cast<int>(foods.size()))
        {
            HW_LOG("Save game: " + std::string("inventory item \"" + name + "\" is not a known food; dropped"));
            continue;
        }
        FIDWithRating key;
        key.Rating = 1;
        key.FID = foods[static_cast<std::size_t>(index)];
        if (pugi::xml_attribute rating = fid.child("Rating").attribute("Value"))
            key.Rating = rating.as_int();
        if (key.Rating < 1 || key.Rating > 5)
        {
            HW_LOG("Save game: " + std::string("inventory item \"" + name + "\" rating " + std::to_string(key.Rating) +
                                               " outside 1 to 5, clamped"));
            key.Rating = Clamp(key.Rating, 1, 5);
        }
        long long count = 0;
        if (pugi::xml_attribute c = item.node.child("Count").attribute("Value"))
            count = c.as_llong();
        if (count < 0)
        {
            HW_LOG("Save game: " + std::string("inventory item \"" + name + "\" count " + std::to_string(count) +
                                               " is negative; dropped"));
            continue;
        }
        if (count > INT_MAX)
        {
            HW_LOG("Save game: " + std::string("inventory item \"" + name + "\" count " + std::to_string(count) +
                                               " lowered to " + std::to_string(INT_MAX)));
            count = INT_MAX;
        }
        if (!Inventory.emplace(key, static_cast<int>(count)).second)
            HW_LOG("Save game: " +
                   std::string("inventory item \"" + name + "\" listed twice; the first count is kept"));
    }

    // User recipes: a second item for one recipe overwrites the first.
    const std::vector<std::string>& dimensions = FoodSystemDatabase::Dimensions();
    UserRecipes.clear();
    for (const XMLHandle& item : Elements(root.Child("UserRecipes")))
    {
        pugi::xml_attribute id = item.node.child("RecipeID").attribute("Value");
        const long long position = id ? id.as_llong() : -1;
        if (!ValidRecipe(position))
        {
            HW_LOG("Save game: " +
                   std::string(id ? "user recipe " + std::to_string(position) + " is not a known recipe; dropped"
                                  : "user recipe without RecipeID; dropped"));
            continue;
        }
        UserRecipe& recipe = UserRecipes[static_cast<int>(position)];
        // A value outside (low, high] (or [low, high] when low is allowed)
        // takes the nearest end; one that is no finite number, or not above
        // an excluded low end, takes the new game's 0.
        const auto readFloat = [&](const char* name, float& out, float low, bool lowAllowed, float high) {
            pugi::xml_node element = item.node.child(name);
            if (!element)
                return;
            const std::string text = element.attribute("Value").as_string();
            const float value = AsSaved(text.c_str());
            const std::string what = "user recipe " + std::to_string(position) + " " + name + " " + text;
            if (!std::isfinite(value) || value < low || (value == low && !lowAllowed))
            {
                HW_LOG("Save game: " + what + " is not a number above " + FormatFloat3(low) +
                       (lowAllowed ? " or equal to it" : "") + "; set to 0");
                out = 0.0f;
            }
            else if (value > high)
            {
                HW_LOG("Save game: " + what + " lowered to " + FormatFloat3(high));
                out = high;
            }
            else
                out = value;
        };
        // A dish takes time: a time of 0 or less would bring the next
        // simulated customer forward without end.
        readFloat("Time", recipe.Time, 0.0f, false, MaxDishSeconds);
        readFloat("Rating", recipe.Rating, 0.0f, true, 1.0f);
        if (pugi::xml_attribute price = item.node.child("Price").attribute("Value"))
            recipe.Price = price.as_int();
        const float r = recipe.Rating;
        recipe.Stars = r < 0.1f ? 1 : r < 0.2f ? 2 : r < 0.4f ? 3 : r < 0.55f ? 4 : 5;
        recipe.FinalStats.values.resize(dimensions.size(), 0.0f);
        for (pugi::xml_node dimension : item.node.child("FinalStats").children())
        {
            if (dimension.type() != pugi::node_element)
                continue;
            const std::string name = dimension.attribute("Name").as_string();
            const int d = NameList::IndexOf(dimensions, name);
            if (d >= static_cast<int>(dimensions.size()))
            {
                HW_LOG("Save game: " +
                       std::string("taste dimension \"" + name + "\" is not known; its value is dropped"));
                continue;
            }
            const float value = AsSaved(dimension.child("DimensionValue").attribute("Value").as_string());
            recipe.FinalStats[static_cast<std::size_t>(d)] = std::isfinite(value) ? value : 0.0f;
        }
    }

    // The player's menu: an unknown recipe becomes a free slot when the
    // database has one, so the menu keeps its length.
    const int freeSlot = NameList::IndexOf(FoodSystemDatabase::RecipeNames(), "Empty");
    ShopRecipeList.clear();
    for (const XMLHandle& entry : Elements(root.Child("ShopRecipeList")))
    {
        const long long position = entry.Attribute("Value").as_llong();
        if (ValidRecipe(position))
        {
            ShopRecipeList.push_back(static_cast<int>(position));
            continue;
        }
        if (ValidRecipe(freeSlot))
        {
            HW_LOG("Save game: " + std::string("menu recipe " + std::to_string(position) +
                                               " is not a known recipe; the slot is freed"));
            ShopRecipeList.push_back(freeSlot);
        }
        else
            HW_LOG("Save game: " +
                   std::string("menu recipe " + std::to_string(position) + " is not a known recipe; dropped"));
    }

    std::size_t k = 0;
    for (const XMLHandle& shop : Elements(root.Child("ShopLevels")))
    {
        if (k == std::size(ShopLevels))
        {
            HW_LOG("Save game: " + std::string("more than three shop levels; the rest are ignored"));
            break;
        }
        LevelTracker& tracker = ShopLevels[k++];
        if (pugi::xml_attribute level = shop.Attribute("Level"))
            tracker.Level = level.as_uint();
        if (pugi::xml_attribute exp = shop.Attribute("Exp"))
            tracker.Exp = exp.as_uint();
        if (tracker.Level < 1)
        {
            HW_LOG("Save game: " + std::string("shop level " + std::to_string(k - 1) + " below 1, raised to 1"));
            tracker.Level = 1;
        }
        // A tracker with thresholds levels up to one per threshold list entry.
        const unsigned top = tracker.thresholds && !tracker.thresholds->empty()
                                 ? static_cast<unsigned>(tracker.thresholds->size())
                                 : static_cast<unsigned>(INT_MAX);
        if (tracker.Level > top)
        {
            HW_LOG("Save game: " + std::string("shop level " + std::to_string(k - 1) + " " +
                                               std::to_string(tracker.Level) + " lowered to " + std::to_string(top)));
            tracker.Level = top;
        }
    }

    // Not emptied here (the load handler does that); a position is kept once.
    for (const XMLHandle& entry : Elements(root.Child("UnlockedRecipeList")))
    {
        const long long position = entry.Attribute("Value").as_llong();
        if (!ValidRecipe(position))
        {
            HW_LOG("Save game: " +
                   std::string("unlocked recipe " + std::to_string(position) + " is not a known recipe; dropped"));
            continue;
        }
        if (std::find(UnlockedRecipeList.begin(), UnlockedRecipeList.end(), position) != UnlockedRecipeList.end())
        {
            HW_LOG("Save game: " + std::string("unlocked recipe " + std::to_string(position) + " listed twice"));
            continue;
        }
        UnlockedRecipeList.push_back(static_cast<int>(position));
    }

    k = 0;
    for (const XMLHandle& entry : Elements(root.Child("UnlockedObjectList")))
    {
        if (k == std::size(UnlockedObjectList))
        {
            HW_LOG("Save game: " + std::string("more than three unlocked objects; the rest are ignored"));
            break;
        }
        if (pugi::xml_attribute value = entry.Attribute("Value"))
            UnlockedObjectList[k] = value.as_bool();
        ++k;
    }
}

bool GameController::HasSaveGame()
{
    return SaveGameStatus() == SaveStatus::Good;
}

GameController::SaveStatus GameController::SaveGameStatus()
{
    // Only a file that parses is a save; an unreadable one is left where it
    // is here and set aside by the next load or save.
    XMLHandle root;
    return Examine(root);
}

// ---------------------------------------------------------------------------
// [SECTION] New game and load handlers
// ---------------------------------------------------------------------------

void GameController::ResetProgress()
{
    DaysPassed = 1;
    Money = 15;
    Progression = 0;
    townLevel = 1;
    pendingTownLevel = 1;
    maxHearts = 3.0f;
    hearts = 3.0f;
    dayText.clear();

    Inventory.clear();
    UserRecipes.clear();
    ShopRecipeList.clear();
    UnlockedRecipeList.clear();
    popupQueue.clear();
    const std::vector<Recipe>& recipes = FoodSystemDatabase::Recipes();
    for (const Recipe& recipe : recipes)
    {
        const auto first = FindRecipe(recipes.begin(), recipes.end(), recipe);
        const int position = static_cast<int>(first - recipes.begin());
        if ((first->Name == "SFryOnionChicken" || first->Name == "MincedChickenWithOnions") &&
            std::find(UnlockedRecipeList.begin(), UnlockedRecipeList.end(), position) == UnlockedRecipeList.end())
            UnlockedRecipeList.push_back(position);
    }
    for (bool& flag : UnlockedObjectList)
        flag = false;
    for (LevelTracker& tracker : ShopLevels)
    {
        tracker.Level = 1;
        tracker.Exp = 0;
    }

    // The day and the news of a game played before in this run.
    hour = 6;
    minute = 0;
    clockTimer = 0.0f;
    clockRunning = true;
    endDayWarningGiven = false;
    weekday = "Sunday";
    todayEarnings = 0;
    keepPlayerPosition = false;
    stageNewsPending = false;
    phoneNotification = false;
    phoneNotificationDeferred = false;
    objectiveSeen = true;
    cutsceneShowing = true;
    finalCutscenePending = false;
    victoryPhase = 0;
    victoryScreen = 0;
}

namespace
{
void StartNewGame(GameController& game)
{
    game.ResetProgress();
    NPCManager::Instance().dailyQuota = 0;
    game.ChangeLevel("Exterior");
}
} // namespace

void GameController::OnNewGame(const TransitionEvent&)
{
    StartNewGame(*this);
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnNewGame, this);
}

void GameController::OnLoadGame(const TransitionEvent&)
{
    XMLHandle root;
    if (OpenSave(root) != SaveState::Good)
        StartNewGame(*this);
    else
    {
        Inventory.clear();
        UserRecipes.clear();
        ShopRecipeList.clear();
        UnlockedRecipeList.clear();
        LoadGame();
        // The clock and the day's news are not saved: a loaded game wakes
        // at 06:00 (both saves of a night are followed by a morning).
        hour = 6;
        minute = 0;
        clockTimer = 0.0f;
        clockRunning = true;
        endDayWarningGiven = false;
        todayEarnings = 0;
        keepPlayerPosition = false;
        HeartsForStage(pendingTownLevel, maxHearts);
        hearts = maxHearts;
        ChangeLevel("Interior");
        AIPreferences::Instance().RankRecipes();
        NPCManager::Instance().ResetDay();
    }
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&GameController::OnLoadGame, this);
}
