/*
 * Cuts sprite sheets into named animations and plays them. LoadAll loads the folder's textures,
 * LoadSheet opens the XML description of the same base name, and AddFrames turns runs of equally
 * named frames into records of uv rectangles. A player finds its record by name in SetAnimation
 * and keeps a pointer to it, so the sheets must be loaded first and the records must stay in
 * place. Update, Step and SetFrame then choose a frame, and Show copies its rectangle into
 * uvOrigin and uvSize.
 */
#include "Engine/Graphics/Assets/SpriteSheet.h"

#include <cstdlib>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Graphics/Assets/TextureManager.h"
#include "Engine/Platform/FileSystem.h"

SpriteSheetLibrary& SpriteSheetLibrary::Instance()
{
    static SpriteSheetLibrary instance;
    return instance;
}

// "run%03" gives "run". Without a '%' find returns npos, and substr then keeps the whole name.
std::string SpriteSheetLibrary::AnimationName(const std::string& frameName)
{
    return frameName.substr(0, frameName.find('%'));
}

// Turns a pixel rectangle into uv units, with y + h as the origin's vertical edge. On a 256 x 128
// sheet, x 64, y 32, w 64, h 32 gives (0.25, 0.5, 0.25, 0.25).
Vec4 SpriteSheetLibrary::ReadFrame(float width, const XMLHandle& e, float height)
{
    // Missing attributes read as 0.
    float x = e.Attribute("x").as_float(), y = e.Attribute("y").as_float();
    float w = e.Attribute("w").as_float(), h = e.Attribute("h").as_float();
    if (width <= 0.0f || height <= 0.0f)
        return Vec4();
    return Vec4(x / width, (y + h) / height, w / width, h / height);
}

SpriteSheetRecord* SpriteSheetLibrary::RegisterAnimation(float width, float height, const std::string& name,
                                                         GLuint texture)
{
    // The duplicate test comes before anything is appended, so names, joinedNames and records keep
    // the same entries in the same order.
    for (const std::string& n : names)
        if (n == name)
            return nullptr;
    joinedNames += name;
    joinedNames += '\0';
    SpriteSheetRecord& r = records.emplace_back();
    names.push_back(name);
    r.width = width;
    r.height = height;
    r.texture = texture;
    r.name = name;
    return &r;
}

void SpriteSheetLibrary::AddFrames(const XMLHandle& root, GLuint texture)
{
    const float width = root.Attribute("width").as_float();
    const float height = root.Attribute("height").as_float();
    // Without a positive size no frame can be placed: the sheet is refused.
    if (!(width > 0.0f) || !(height > 0.0f))
    {
        HW_LOG("Sprite sheet without a valid width and height");
        return;
    }
    std::string previous;
    bool first = true;
    int skipped = 0;
    SpriteSheetRecord* current = nullptr;
    for (XMLHandle frame : root.Children())
    {
        if (frame.IsNull() || frame.node.type() != pugi::node_element)
            continue;
        bool complete = true;
        for (const char* a : {"n", "x", "y", "w", "h"})
            complete = complete && !frame.Attribute(a).empty();
        // An incomplete frame is dropped before its name is compared, so it does not end the run
        // of frames around it.
        if (!complete)
        {
            ++skipped; // a frame without its rectangle is left out
            continue;
        }
        std::string anim = AnimationName(frame.Attribute("n").as_string());
        // Only a change of name starts a record: "walk%1", "walk%2", "run%1" makes "walk" with two
        // frames, then "run".
        if (first || anim != previous)
        {
            // A repeated or empty name gives no record: its frames are skipped.
            current = anim.empty() ? nullptr : RegisterAnimation(width, height, anim, texture);
            previous = anim;
            first = false;
        }
        if (!current)
            continue;
        current->frames.push_back(ReadFrame(width, frame, height));
        // The player uses frameCount as its index bound, so it must stay equal to frames.size().
        ++current->frameCount;
    }
    if (skipped > 0)
        HW_LOG("Sprite sheet frames without n, x, y, w and h skipped: " + std::to_string(skipped));
}

void SpriteSheetLibrary::LoadSheet(const std::string& fileName, GLuint texture)
{
    // "hero.dds" leads to "hero.xml" in the same folder. If that cannot be opened, the sheet adds
    // no animations.
    std::string base = fileName.substr(0, fileName.rfind('.'));
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    XMLHandle root;
    if (!root.Open(path + base + ".xml", "", 1))
        return;
    AddFrames(root, texture);
}

void SpriteSheetLibrary::LoadAll()
{
    for (const std::string& name : Platform::FindFileNames(folder, "*.*"))
    {
        if (name.empty() || name[0] == '.' || name.find('.') == std::string::npos ||
            name.find(".dds") == std::string::npos)
            continue;
        GLuint* tex = TextureManager::Instance().GetOrLoad(name, folder);
        LoadSheet(name, tex ? *tex : 0);
    }
}

const SpriteSheetRecord* SpriteSheetLibrary::Find(const std::string& name) const
{
    for (const SpriteSheetRecord& r : records)
        if (r.name == name)
            return &r;
    return nullptr;
}

// The callers must make sure that animation is set and that frame lies in 0 to frameCount - 1;
// nothing is checked here.
void SpriteSheetAnimation::Show(int frame)
{
    const Vec4& f = animation->frames[size_t(frame)];
    uvOrigin = Vec2(f.x, f.y);
    uvSize = Vec2(f.z, f.w);
}

void SpriteSheetAnimation::SetAnimation(const std::string& name)
{
    animation = SpriteSheetLibrary::Instance().Find(name);
    // The flags are cleared for an unknown name too, so a caller has to set playing, reversed and
    // playOnce after this call.
    playing = reversed = playOnce = false;
    if (!animation)
        return;
    texture = animation->texture;
    Reset();
}

// Rewinding also stops the player: playing must be set again afterwards. currentFrameTime goes
// back to frameTime, undoing a temporary change.
void SpriteSheetAnimation::Reset()
{
    currentFrameTime = frameTime;
    stepCount = 0;
    frameIndex = 0;
    playing = reversed = playOnce = false;
    elapsed = 0.0f;
    if (animation && animation->frameCount > 0)
        Show(0);
}

void SpriteSheetAnimation::Update(float dt)
{
    if (!playing || !animation || animation->frameCount <= 0)
        return;
    elapsed += dt;
    const int count = animation->frameCount;
    // A single run ends after count - 1 steps: with 4 frames, the update after the third step
    // resets to frame 0 and stops.
    if (playOnce && stepCount == count - 1)
    {
        Reset();
        return;
    }
    // A frame time of 0 holds the picture still. Otherwise one call makes at most one step,
    // however large dt is.
    if (currentFrameTime == 0.0f || !(elapsed > currentFrameTime))
        return;
    if (playOnce)
        ++stepCount;
    int i = frameIndex;
    if (reversed)
    {
        // Wraps to the last frame instead of stepping below 0.
        if (i < 0 || i >= count)
            i = count - 1;
        // With 4 frames, starting from index 0, the frames shown are 0, 3, 2, 1 and 0 again.
        frameIndex = i - 1 < 0 ? count - 1 : i - 1;
    }
    else
    {
        if (i >= count || i < 0)
            i = 0;
        // In Update, frameIndex is the frame to show next, so it may equal count until the next
        // step wraps it to 0.
        frameIndex = i + 1;
    }
    Show(i);
    elapsed = 0.0f;
}

void SpriteSheetAnimation::Step(int n)
{
    if (!animation || animation->frameCount <= 0)
        return;
    const int count = animation->frameCount;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one: with 4 frames, -1 from frame 0 gives 3. Here frameIndex is the frame being shown.
    frameIndex = ((frameIndex + n) % count + count) % count;
    Show(frameIndex);
}

void SpriteSheetAnimation::SetFrame(int index)
{
    if (!animation || animation->frameCount <= 0)
        return;
    if (index < 0)
        index = 0;
    if (index > animation->frameCount - 1)
        index = animation->frameCount - 1;
    frameIndex = index;
    Show(index);
}
