// Reads what the data (Data/) and the generated assets (Assets/) hold, as
// the engine's loaders find it: levels and their scene files, the entities
// of scenes and archetypes with their tags, components, scripts and children,
// the tag table, asset file names, model and sprite-sheet animation names,
// and the names of the food database.
#include <algorithm>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "ContentCheck.h"

namespace fs = std::filesystem;

namespace contentcheck
{
namespace
{
// Lists the regular files of a folder whose extension equals the given one, dot included and
// case-sensitive; an empty extension takes every regular file. A folder that does not exist gives
// an empty list and no fault, so a caller that needs the folder has to notice that itself.
std::vector<fs::path> Files(const fs::path& folder, const std::string& extension, bool recursive)
{
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return out;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && (extension.empty() || e.path().extension() == extension))
            out.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            take(e);
    else
        for (const auto& e : fs::directory_iterator(folder, ec))
            take(e);
    // Directory iteration has no defined order. Sorting keeps the order of entities, lookups and
    // faults the same from run to run and between machines.
    std::sort(out.begin(), out.end());
    return out;
}

// Works on the path text alone, without touching the disk, and writes forward slashes on every
// platform. With root "game", "game/Data/Levels/A.xml" becomes "Data/Levels/A.xml", the form in
// which files appear in sites and faults.
std::string Relative(const fs::path& path, const fs::path& root)
{
    return path.lexically_relative(root).generic_string();
}

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size test must come first: the sizes are unsigned, so for a string shorter than the
    // ending the subtraction would wrap and compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The asset kind a data value names, from its ending; empty for none.
std::string AssetKind(const std::string& value)
{
    // The match is case-sensitive and looks at the ending alone, so a value with a folder in front
    // still counts and is kept whole by the caller.
    if (EndsWith(value, ".dds") || EndsWith(value, ".png"))
        return "texture";
    if (EndsWith(value, ".lmf"))
        return "model";
    if (EndsWith(value, ".wav") || EndsWith(value, ".ogg"))
        return "sound";
    return "";
}

// Every attribute of the subtree that names an asset file.
void CollectAssetNames(const pugi::xml_node& node, const std::string& file, Content& content)
{
    // The loop covers the node and the siblings after it, and the recursion goes through their
    // children. Callers therefore pass a document's first child to cover the whole file; a null
    // node ends the walk at once.
    for (pugi::xml_node n = node; n; n = n.next_sibling())
    {
        if (n.type() != pugi::node_element)
            continue;
        for (pugi::xml_attribute a : n.attributes())
        {
            const std::string kind = AssetKind(a.as_string());
            if (!kind.empty())
                content.dataLookups.push_back({kind, a.as_string(), {file, 0}});
        }
        CollectAssetNames(n.first_child(), file, content);
    }
}

// Turns a file that cannot be opened or parsed into a fault and returns false, so that a caller
// can skip this file and the rest of the content is still read.
bool Load(pugi::xml_document& doc, const fs::path& path, const fs::path& root, Content& content)
{
    const pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r)
    {
        content.faults.push_back(Relative(path, root) + " does not parse: " + r.description());
        return false;
    }
    return true;
}

// Reads one entity element (a scene's <Entity> or an archetype element) into
// the content; children stay to be linked by the caller. Returns its index.
int ReadEntity(const pugi::xml_node& e, const std::string& file, Content& content)
{
    // pugixml answers a missing child or attribute with a null handle that reads as empty text. An
    // entity without Tags or ComponentList thus just ends up with empty lists, and no check is
    // needed here.
    EntityData d;
    d.name = e.attribute("Name").as_string();
    d.file = file;
    for (pugi::xml_node tag : e.child("Tags").children())
        if (tag.type() == pugi::node_element)
            d.tags.push_back(tag.attribute("Value").as_string());
    for (pugi::xml_node c : e.child("ComponentList").children())
    {
        if (c.type() != pugi::node_element)
            continue;
        d.components.insert(c.name());
        // Scripts are known by the names of the elements inside ScriptComponent, just as
        // components are by the names of the elements inside ComponentList.
        if (std::string(c.name()) == "ScriptComponent")
            for (pugi::xml_node s : c.children())
                if (s.type() == pugi::node_element)
                    d.scripts.insert(s.name());
        // Element and attribute share one name: <Camera><cam_name cam_name="Main"/></Camera> gives
        // the camera "Main". An empty name is not recorded. Cameras of all scenes and archetypes
        // share one set.
        if (std::string(c.name()) == "Camera")
            if (const char* cam = c.child("cam_name").attribute("cam_name").as_string(); *cam)
                content.cameras.insert(cam);
    }
    content.entities.push_back(std::move(d));
    // An index is handed out, not a pointer or reference, because later push_backs may move the
    // whole vector.
    return static_cast<int>(content.entities.size() - 1);
}

// Works in two passes: the first reads each entity and notes its id, the second links children. A
// parent may stand before its children in the file, so linking in one pass would miss ids not yet
// read.
void ReadScene(const fs::path& path, const fs::path& root, Content& content)
{
    pugi::xml_document doc;
    if (!Load(doc, path, root, content))
        return;
    const std::string file = Relative(path, root);
    // Ids are resolved within this one file. Should two entities carry the same EntityID, the
    // later one takes the entry.
    std::map<unsigned, int> byId;
    // The nodes are handles into doc and stay valid only as long as doc lives, which here is until
    // the function returns.
    std::vector<std::pair<int, pugi::xml_node>> read;
    for (pugi::xml_node e : doc.child("Scene").children("Entity"))
    {
        const int index = ReadEntity(e, file, content);
        byId[e.attribute("EntityID").as_uint()] = index;
        read.emplace_back(index, e);
    }
    // Child i of an entity is its list's element "C<i>" (the engine's order).
    for (auto& [index, e] : read)
    {
        // Without a HierarchyComponent or a list this chain ends in a null node, Count reads as 0,
        // and the entity has no children while childrenKnown stays true.
        pugi::xml_node list = e.child("ComponentList").child("HierarchyComponent").child("ChildrenList");
        const unsigned count = list.attribute("Count").as_uint();
        for (unsigned i = 0; i < count; ++i)
        {
            const unsigned id = list.child(("C" + std::to_string(i)).c_str()).attribute("ChildID").as_uint();
            auto it = byId.find(id);
            if (it == byId.end())
            {
                // Stopping here keeps positions true. If C0 resolves and C1 does not, children
                // holds just C0; going on to C2 would put it at index 1, where the code expects
                // C1.
                content.entities[static_cast<std::size_t>(index)].childrenKnown = false;
                break;
            }
            content.entities[static_cast<std::size_t>(index)].children.push_back(it->second);
        }
    }
    CollectAssetNames(doc.first_child(), file, content);
}

// An archetype element's children are the elements of its ChildrenEntities,
// in document order (the order the factory attaches them).
int ReadArchetypeEntity(const pugi::xml_node& e, const std::string& file, Content& content)
{
    // The parent is read before its children, so its index is lower than theirs, and nested
    // ChildrenEntities are followed to any depth.
    const int index = ReadEntity(e, file, content);
    for (pugi::xml_node c : e.child("ChildrenEntities").children())
    {
        if (c.type() != pugi::node_element)
            continue;
        const int child = ReadArchetypeEntity(c, file, content);
        // The parent is looked up by index again for each child, since the recursive call has
        // grown the vector and an earlier reference could dangle.
        content.entities[static_cast<std::size_t>(index)].children.push_back(child);
    }
    return index;
}

void ReadArchetype(const fs::path& path, const fs::path& root, Content& content)
{
    pugi::xml_document doc;
    if (!Load(doc, path, root, content))
        return;
    const std::string name = path.stem().string();
    // The name is entered as soon as the file parses, before its inner element is checked, so a
    // file with a wrong element gives the fault below while its archetype still counts as present.
    content.archetypes.insert(name);
    // The element under <Archetype> must be named like the file without its extension: Stove.xml
    // needs <Archetype><Stove>.
    pugi::xml_node top = doc.child("Archetype").child(name.c_str());
    if (!top)
    {
        content.faults.push_back(Relative(path, root) + " has no element <" + name + "> under <Archetype>");
        return;
    }
    const int index = ReadArchetypeEntity(top, Relative(path, root), content);
    // Only the top entity carries the archetype's name; its descendants keep the field empty.
    content.entities[static_cast<std::size_t>(index)].archetype = name;
    CollectAssetNames(doc.first_child(), Relative(path, root), content);
}

// Searches subfolders too but keys each model by its bare file name, so files of the same name in
// two subfolders share one entry and their animations are merged.
void ReadModels(const fs::path& folder, Content& content)
{
    for (const fs::path& p : Files(folder, ".lmf", true))
    {
        const std::string name = p.filename().string();
        content.models.insert(name);
        std::ifstream in(p);
        std::string line;
        // The lookup creates the entry even when no animation line follows, which keeps a model
        // without animations apart from a model that is not there.
        std::set<std::string>& mine = content.modelAnimations[name];
        while (std::getline(in, line))
        {
            // "Animation Name: <name> <duration> <ticks per second>"
            static const std::string head = "Animation Name: ";
            if (line.compare(0, head.size(), head) != 0)
                continue;
            // Reading one word stops at the first blank: "Animation Name: Walk 30 24" gives
            // "Walk". A line with nothing after the head is ignored.
            std::istringstream words(line.substr(head.size()));
            std::string anim;
            if (words >> anim)
            {
                mine.insert(anim);
                // This set joins the animations of all models, for lookups that do not say which
                // model they mean.
                content.animations.insert(anim);
            }
        }
    }
}

// Sprite-sheet animations: the frame names up to their '%', as the library
// names them; the loading screen's own sheet counts too.
void ReadSpriteSheet(const fs::path& path, const fs::path& root, Content& content)
{
    pugi::xml_document doc;
    if (!Load(doc, path, root, content))
        return;
    for (pugi::xml_node f : doc.first_child().children())
    {
        // "Chop%01.png" gives "Chop", and all frames of one animation fall together in the set.
        // Without a '%' find returns npos and the whole name is kept; a missing "n" gives an empty
        // name, which is dropped.
        const std::string n = f.attribute("n").as_string();
        const std::string anim = n.substr(0, n.find('%'));
        if (!anim.empty())
            content.spriteAnimations.insert(anim);
    }
}

void ReadFoodDatabase(const fs::path& path, const fs::path& root, Content& content)
{
    pugi::xml_document doc;
    // A database that does not exist is passed over without a fault, while one that exists but
    // does not parse is reported by Load.
    if (!fs::exists(path) || !Load(doc, path, root, content))
        return;
    const std::string file = Relative(path, root);
    pugi::xml_node db = doc.child("FoodSystemDatabase");
    // Pairs each list element of the database with the kind under which its names are stored in
    // foodNames; recipes are nested deeper and are read separately below.
    const std::pair<const char*, const char*> lists[] = {{"FoodBases", "foodbase"},
                                                         {"FoodPreps", "foodprep"},
                                                         {"CookingMethods", "cookingmethod"},
                                                         {"Dimensions", "dimension"},
                                                         {"Condiments", "condiment"}};
    for (auto [list, kind] : lists)
        for (pugi::xml_node v : db.child(list).children())
            if (v.type() == pugi::node_element)
                content.foodNames[kind].insert(v.attribute("Value").as_string());
    for (pugi::xml_node r : db.child("Recipes").children("Recipe"))
    {
        const std::string name = r.child("Name").attribute("Value").as_string();
        content.foodNames["recipe"].insert(name);
        // The dish as a player reads it, on the menu board and on every
        // picture the texture tool draws of it.
        if (!*r.child("DisplayName").attribute("Value").as_string())
            content.faults.push_back(file + ": recipe \"" + name + "\" has no DisplayName (the dish's name a player reads)");
        // The shelf builds its button pictures from the shelf icon's name.
        const std::string shelf = r.child("ShelfIconTexture").attribute("Value").as_string();
        if (EndsWith(shelf, ".dds"))
        {
            // Cuts the four characters of ".dds". From "SI_Apple.dds" come "SI_Apple_GREY.dds",
            // "SI_Apple_RIGHT.dds" and "SI_Apple_DONE.dds", and, with the first '_' at 2, the menu
            // picture "MS_Apple.dds".
            const std::string base = shelf.substr(0, shelf.size() - 4);
            for (const char* suffix : {"_GREY.dds", "_RIGHT.dds", "_DONE.dds"})
                content.dataLookups.push_back({"texture", base + suffix, {file, 0}});
            // The menu board's picture: "MS" and the shelf icon from its first '_'.
            if (const std::size_t cut = shelf.find('_'); cut != std::string::npos)
                content.dataLookups.push_back({"texture", "MS" + shelf.substr(cut), {file, 0}});
        }
    }
    // Each food id is made from the archetype it names.
    for (pugi::xml_node f : db.child("FoodIDs").children("Food"))
        if (const char* a = f.child("Archetype").attribute("Value").as_string(); *a)
            content.dataLookups.push_back({"archetype", a, {file, 0}});
    // The shelf icon itself is picked up here like every other attribute with an asset ending,
    // which is why only the names derived from it are pushed above.
    CollectAssetNames(doc.first_child(), file, content);
}

// Drops the folders and keeps bare file names, so files of the same name in different subfolders
// become one entry.
std::set<std::string> FileNames(const fs::path& folder, bool recursive)
{
    std::set<std::string> out;
    for (const fs::path& p : Files(folder, "", recursive))
        out.insert(p.filename().string());
    return out;
}
} // namespace

// Fills one Content from everything below root, scene entities first and archetype entities after
// them. Trouble with a single file becomes an entry in faults and reading goes on, so one run
// shows as many problems as possible.
Content ReadContent(const fs::path& root)
{
    Content content;
    const fs::path data = root / "Data";
    const fs::path assets = root / "Assets";

    // Shipped levels, and the scene files they list.
    for (const fs::path& level : Files(data / "Levels", ".xml", false))
    {
        pugi::xml_document doc;
        if (!Load(doc, level, root, content))
            continue;
        const std::string name = level.stem().string();
        content.levels.insert(name);
        for (pugi::xml_node s : doc.child("Level").children())
        {
            if (s.type() != pugi::node_element)
                continue;
            // The set holds the bare scene name, shared by all levels, while the file name also
            // carries the level: scene "HUD" of level "Kitchen" is read from
            // Data/Scenes/Kitchen_HUD.xml.
            content.scenes.insert(s.name());
            const fs::path scene = data / "Scenes" / (name + "_" + s.name() + ".xml");
            if (!fs::exists(scene))
                content.faults.push_back("level " + name + " lists scene " + s.name() + ", but " +
                                         Relative(scene, root) + " does not exist");
            else
                ReadScene(scene, root, content);
        }
    }
    for (const fs::path& a : Files(data / "Archetypes", ".xml", false))
        ReadArchetype(a, root, content);

    pugi::xml_document tags;
    const fs::path tagFile = data / "EntityTags" / "Tags.xml";
    // There is no test for existence here, unlike for the databases below, so a tag table that
    // cannot be found is a fault.
    if (Load(tags, tagFile, root, content))
        for (pugi::xml_node t : tags.child("Tags").children())
            if (t.type() == pugi::node_element)
                content.tagTable.insert(t.attribute("Value").as_string());

    // Textures, sounds and shaders are taken from the top of their folders, without subfolders;
    // assetFiles then covers everything under Assets/ at any depth.
    content.textures = FileNames(assets / "Textures", false);
    content.sounds = FileNames(assets / "Audio", false);
    content.shaders = FileNames(data / "ShaderFiles", false);
    content.assetFiles = FileNames(assets, true);
    ReadModels(assets / "Models", content);
    for (const fs::path& sheet : Files(assets / "SpriteSheets", ".xml", false))
        ReadSpriteSheet(sheet, root, content);
    if (fs::exists(assets / "LoadingScreen" / "Loading.xml"))
        ReadSpriteSheet(assets / "LoadingScreen" / "Loading.xml", root, content);

    ReadFoodDatabase(data / "Food" / "FoodSystemDatabase.xml", root, content);
    for (const char* db : {"Shop/ShopSystemDatabase.xml", "Dialogue/DialogueSystemDatabase.xml"})
    {
        pugi::xml_document doc;
        if (fs::exists(data / db) && Load(doc, data / db, root, content))
            CollectAssetNames(doc.first_child(), Relative(data / db, root), content);
    }
    return content;
}
} // namespace contentcheck
