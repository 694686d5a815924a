#pragma once
#include <GL/glew.h>
#include <deque>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Registration/AssetPaths.h"

class XMLHandle;

// One named animation cut from a sprite sheet.
struct SpriteSheetRecord
{
    std::vector<Vec4> frames; // uv origin x, y and uv size x, y
    std::string name;
    GLuint texture = 0;
    float width = 0.0f, height = 0.0f;
    int frameCount = 0;
};

class SpriteSheetLibrary
{
public:
    static SpriteSheetLibrary& Instance();

    void LoadAll();
    void LoadSheet(const std::string& fileName, GLuint texture);
    // Null when an animation of that name exists already.
    SpriteSheetRecord* RegisterAnimation(float width, float height, const std::string& name, GLuint texture);
    static Vec4 ReadFrame(float width, const XMLHandle& element, float height);
    // Animation name of a frame name: the text before the first '%'.
    static std::string AnimationName(const std::string& frameName);
    // Adds the frames of a sheet description (shared with the loading screen).
    void AddFrames(const XMLHandle& root, GLuint texture);
    const SpriteSheetRecord* Find(const std::string& name) const;

    std::deque<SpriteSheetRecord> records; // stable addresses for the players
    std::vector<std::string> names;
    std::string joinedNames;
    std::string folder = SpriteSheetsFolder;

private:
    SpriteSheetLibrary() = default;
};

// Plays one animation of the library at a fixed frame time.
class SpriteSheetAnimation
{
public:
    // An unknown name leaves the player without an animation, stopped.
    void SetAnimation(const std::string& name);
    void Reset();
    void Update(float dt);
    void Step(int n);
    void SetFrame(int index);

    GLuint texture = 0;
    Vec2 uvSize;
    Vec2 uvOrigin;
    const SpriteSheetRecord* animation = nullptr;
    float elapsed = 0.0f;
    float frameTime = 1.0f / 24.0f;
    float currentFrameTime = 1.0f / 24.0f;
    int stepCount = 0;
    int frameIndex = 0;
    bool playing = true;
    bool reversed = false;
    bool playOnce = false;

private:
    void Show(int frame);
};
