/*
 * Runs the application in a window of a given size on a stepped clock and judges the layout of
 * what it draws. The constructor starts the application and runs one frame; frames and key taps
 * then bring up the screen to look at. DrawnNow reads the level's entities into boxes measured in
 * pixels from the window's middle, with y upwards, and LayoutFaults compares those boxes by place,
 * depth and topmost ancestor. An empty result means that no fault was found.
 */
#include "tests/screens/ScreenRun.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <unordered_map>

#include "Engine/Core/Application.h"
#include "Engine/Core/FrameClock.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Level.h"
#include "Engine/Entity/Scene.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/SpriteRenderer.h"
#include "Engine/Platform/Messages.h"
#include "Engine/Platform/Win32Types.h"
#include "Engine/Platform/Window.h"
#include "tests/support/GLContext.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace
{
// Time in nanoseconds that moves on by one frame at each call, however long the frame really took;
// at 60 frames a second a step would be 16,666,666. The count is not reset between runs, so time
// does not jump back for a second ScreenRun in the same process.
std::int64_t SteppedTime()
{
    static std::int64_t now = 0;
    return now += 1000000000 / ScreenRun::kFramesPerSecond;
}

// A bare X server hands the focus about at its own times; the game would
// pause and drop held keys. The run keeps its focus.
int KeepTheFocus(void*, SDL_Event* event)
{
    // SDL keeps an event when its filter returns 1 and drops it on 0.
    if (event->type != SDL_WINDOWEVENT)
        return 1;
    const auto what = event->window.event;
    return what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   what == SDL_WINDOWEVENT_TAKE_FOCUS
               ? 0
               : 1;
}

// Beside the test program, in the build folder.
fs::path PictureFolder(int width, int height)
{
    // With the error code a link that can't be read doesn't throw; the pictures then go below the
    // working directory.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : exe.parent_path()) / "screens" /
           (std::to_string(width) + "x" + std::to_string(height));
}

// Walks every entity of the level, parents before their children, in the
// order of each scene's ids.
template <class Visit>
void ForEachEntity(const Level& level, Visit visit)
{
    for (const Scene& scene : level.scenes)
    {
        // The ids are sorted so that the list comes out in the same order whatever order the
        // container gives.
        std::vector<std::int32_t> ids;
        for (const auto& [id, record] : scene.entities)
            ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        for (std::int32_t id : ids)
            if (Entity* e = scene.entities.at(id).handle.Get<Entity>())
                visit(e);
    }
}

Entity* ParentOf(Entity* e)
{
    const HierarchyComponent* h = e->GetComponent<HierarchyComponent>();
    return h ? h->GetParent() : nullptr;
}

// The glyphs' ink of one text item, as the sprite renderer lays it out.
Box TextBox(const std::string& text, Vec2 at, Vec2 size, const std::string& font, bool centred, float& letter)
{
    // Leaves the shared sprite renderer set to this font. If the name didn't take, the text is
    // measured in the fallback font.
    SpriteRenderer& sprites = SpriteRenderer::Instance();
    sprites.SetFont(font);
    if (sprites.currentFont != font)
        sprites.SetFont(SpriteRenderer::FallbackFont());
    // A transform scale of 20 gives glyphs their natural size, as 20 * 0.05 is 1.
    const Vec2 scale(size.x * 0.05f, size.y * 0.05f);
    // The height of a capital A stands for the letter size whatever the text says; it is 0 when
    // the font has no A.
    const Glyph* a = sprites.GlyphOf('A');
    letter = a ? a->size.y * scale.y : 0.0f;
    // Starts inside out, so the first glyph with ink sets all four sides; without one the result
    // is a default Box instead.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    bool any = false;
    for (auto [line, p] : sprites.LayoutLines(text, at, scale))
    {
        if (centred)
            p.x -= sprites.CentreShift(line, scale.x);
        for (char c : line)
        {
            const Glyph* g = sprites.GlyphOf(c);
            if (!g)
                continue;
            // A space has no ink to widen the box, but still moves the pen below.
            if (g->size.x > 0 && g->size.y > 0)
            {
                const float left = p.x + g->bearing.x * scale.x, top = p.y + g->bearing.y * scale.y;
                box.left = std::min(box.left, left);
                box.right = std::max(box.right, left + g->size.x * scale.x);
                box.top = std::max(box.top, top);
                box.bottom = std::min(box.bottom, top - g->size.y * scale.y);
                any = true;
            }
            // Advances come in 64ths of a pixel: 640 moves the pen by 10 pixels before scaling.
            p.x += g->advance.x / 64.0f * scale.x;
        }
    }
    return any ? box : Box{};
}

// Spaces and backquotes count as nothing to see, and so does an empty string.
bool Blank(const std::string& s)
{
    return s.find_first_not_of(" `") == std::string::npos;
}
} // namespace

ScreenRun::ScreenRun(const std::string& level, int w, int h) : folder("screens"), width(w), height(h)
{
    folder.Configure(level, w, h);
    // The clock and the focus setting are in place before the application starts, so its first
    // frame already runs on stepped time.
    FrameClock::timeSource = &SteppedTime;
    GameWindow::Instance().minimiseOnFocusLoss = false;
    started = GLContext::EnsureApplication();
    if (!started)
        return;
    // The filter judges events as they arrive; the second call puts those already queued to the
    // same test.
    SDL_SetEventFilter(&KeepTheFocus, nullptr);
    SDL_FilterEvents(&KeepTheFocus, nullptr);
    Application::Instance().BeginRun();
    Frame();
}

ScreenRun::~ScreenRun()
{
    if (started)
    {
        Application& app = Application::Instance();
        app.EndRun();
        app.Shutdown();
        SDL_SetEventFilter(nullptr, nullptr);
    }
    // Cleared even after a failed start, because the constructor sets it before it tries.
    FrameClock::timeSource = nullptr;
}

Box ScreenRun::Screen() const
{
    // In the order left, bottom, right, top: 1600 x 900 gives -800, -450, 800, 450.
    return Box{-width / 2.0f, -height / 2.0f, width / 2.0f, height / 2.0f};
}

void ScreenRun::Frame()
{
    Application::Instance().RunFrame();
}

void ScreenRun::Frames(int n)
{
    // Stops early once the application leaves state 1, so no frame is run after it has ended.
    for (int i = 0; i < n && Application::Instance().m_state == 1; ++i)
        Frame();
}

void ScreenRun::Tap(int virtualKey)
{
    // The frames between the two messages let the game see the key down before it comes up. A tap
    // takes four frames in all.
    Platform::Window* window = GameWindow::Instance().hwnd;
    Platform::PostMessage(window, Platform::WM_KEYDOWN, Platform::WPARAM(virtualKey), 0);
    Frames(2);
    Platform::PostMessage(window, Platform::WM_KEYUP, Platform::WPARAM(virtualKey), 0);
    Frames(2);
}

Entity* ScreenRun::Named(const std::string& name) const
{
    const Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return nullptr;
    for (const Scene& scene : level->scenes)
        if (Entity* e = scene.FindEntityByName(name).Get<Entity>())
            return e;
    return nullptr;
}

// The result is a snapshot: its entity pointers hold only while those entities live, and its panel
// pointers lead into the vector itself, so a copy's panels would still point into the original.
std::vector<Drawn> ScreenRun::DrawnNow() const
{
    std::vector<Drawn> drawn;
    const Level* level = Application::Instance().m_currentLevel;
    if (!level)
        return drawn;
    // Indices, because pointers into drawn would break when the vector grows.
    std::unordered_map<const Entity*, std::size_t> sprites; // entity -> index in drawn
    std::vector<Entity*> order;
    ForEachEntity(*level, [&](Entity* e) { order.push_back(e); });
    for (Entity* e : order)
    {
        const Transform* t = e->GetComponent<Transform>();
        if (!t)
            continue;
        // The topmost ancestor's name tells LayoutFaults which screen an item belongs to.
        Entity* root = e;
        while (Entity* p = ParentOf(root))
            root = p;
        if (const UIRenderer* u = e->GetComponent<UIRenderer>();
            u && u->m_active && u->m_alpha > 0.0f && (u->Animated ? u->animation.texture : u->texture) != 0)
        {
            // The factor moves and sizes alike: at 0.5, a sprite 200 wide at x = 100 is drawn 100
            // wide at x = 50.
            const float sx = u->screenScaled ? u->scaleX : 1.0f, sy = u->screenScaled ? u->scaleY : 1.0f;
            const Mat4 model = Mat4::Translation(t->trans_.x * sx, t->trans_.y * sy, 0.0f) * t->GetRotationMatrix() *
                               Mat4::Scale(t->sca_.x * sx, t->sca_.y * sy, 1.0f);
            // The upright box around the turned sprite: a 100 x 100 sprite turned by 45 degrees
            // takes about 141 x 141.
            Box box{1e9f, 1e9f, -1e9f, -1e9f};
            for (float cx : {-0.5f, 0.5f})
                for (float cy : {-0.5f, 0.5f})
                {
                    const Vec4 c = model * Vec4(cx, cy, 0.0f, 1.0f);
                    box.left = std::min(box.left, c.x);
                    box.right = std::max(box.right, c.x);
                    box.bottom = std::min(box.bottom, c.y);
                    box.top = std::max(box.top, c.y);
                }
            Drawn d;
            d.entity = e;
            d.name = e->name;
            d.root = root->name;
            d.what = u->Animated ? u->m_animationName : u->m_textureName;
            d.box = box;
            d.depth = u->m_depth;
            sprites[e] = drawn.size();
            drawn.push_back(d);
        }
        // Not an else: an entity with both a sprite and a text gives two entries.
        if (const FontComponent* f = e->GetComponent<FontComponent>(); f && f->m_active && f->m_color.w > 0.0f)
        {
            // Text still being revealed counts as far as it shows: a progress of 3.7 gives three
            // characters, a negative one none.
            std::string shown = f->m_text;
            if (!f->Static)
                shown = shown.substr(0, std::size_t(std::max(0.0f, std::floor(f->revealProgress))));
            if (Blank(shown))
                continue;
            const float sx = f->screenScaled ? f->scaleX : 1.0f, sy = f->screenScaled ? f->scaleY : 1.0f;
            Drawn d;
            d.entity = e;
            d.name = e->name;
            d.root = root->name;
            d.text = true;
            d.what = shown;
            d.box = TextBox(shown, Vec2(t->trans_.x * sx, t->trans_.y * sy), Vec2(t->sca_.x * sx, t->sca_.y * sy),
                            f->m_fontName, f->m_centerAligned, d.letterHeight);
            d.depth = f->m_depth;
            drawn.push_back(d);
        }
    }
    // Panels, once every sprite has its place in the list.
    for (Drawn& d : drawn)
        for (Entity* p = ParentOf(d.entity); p; p = ParentOf(p))
            if (auto it = sprites.find(p); it != sprites.end())
            {
                // The nearest ancestor with a drawn sprite is the panel; the search starts at the
                // parent, so a text's own entity is passed over. The list no longer grows here, so
                // the pointer holds.
                d.panel = &drawn[it->second];
                break;
            }
    return drawn;
}

fs::path ScreenRun::Picture(const std::string& name) const
{
    // An empty path tells the caller that the picture couldn't be written.
    const fs::path path = PictureFolder(width, height) / (name + ".png");
    return ::Picture::OfWindow().WritePng(path) ? path : fs::path{};
}

namespace
{
std::string Describe(const Drawn& d)
{
    std::ostringstream s;
    s << (d.text ? "text \"" : "sprite ") << d.what << (d.text ? "\"" : "") << " of " << d.name << " [" << d.box.left
      << ", " << d.box.bottom << " .. " << d.box.right << ", " << d.box.top << "]";
    return s.str();
}
} // namespace

const std::vector<ScreenSize>& ScreenSizes()
{
    // All are 16:9, so one scale factor fits both width and height.
    static const std::vector<ScreenSize> sizes{{1600, 900}, {1280, 720}, {800, 450}, {2560, 1440}};
    return sizes;
}

std::string SizeName(const ScreenSize& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string LayoutFaults(const ScreenRun& run, const std::vector<Drawn>& drawn, const ScreenState& state)
{
    std::ostringstream faults;
    const float slack = 1.0f; // a pixel of rounding
    const Box screen = run.Screen();
    auto in = [](const std::vector<std::string>& roots, const Drawn& d) {
        return std::find(roots.begin(), roots.end(), d.root) != roots.end();
    };
    // Full-screen overlays (the fade, backdrops) are larger than the window by design.
    auto overlay = [&](const Drawn& d) {
        return !d.text && d.box.Width() >= screen.Width() && d.box.Height() >= screen.Height();
    };
    // Pointers into drawn, which the pair check below compares by address.
    std::vector<const Drawn*> shown; // what the player can see of the screen and what stays beside it
    for (const Drawn& d : drawn)
    {
        if (in(state.open, d) || in(state.behind, d))
        {
            shown.push_back(&d);
            continue;
        }
        // An item of neither group passes if one sprite of the open screen covers it whole from in
        // front. Smaller depth is nearer: a sprite at depth 2 hides an item at depth 5. Several
        // sprites that cover it only together don't count.
        const bool hidden = std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& o) {
            return in(state.open, o) && !o.text && o.depth < d.depth && d.box.Inside(o.box, slack);
        });
        if (!hidden)
            faults << "  drawn beside the screen: " << Describe(d) << " (of " << d.root << ")\n";
    }
    for (const Drawn* d : shown)
    {
        if (!overlay(*d) && !d->box.Inside(screen, slack))
            faults << "  off the window: " << Describe(*d) << "\n";
        if (d->panel && !overlay(*d) && !d->box.Inside(d->panel->box, slack))
            faults << "  out of its panel " << d->panel->name << ": " << Describe(*d) << "\n";
        // The limit is given for 1600 x 900 and scales with the window: 20 at a scale of 0.5 asks
        // for 10 pixels, and half a pixel of rounding lets 9.5 pass. A limit of 0 turns the check
        // off.
        if (d->text && state.minLetter > 0 && d->letterHeight < state.minLetter * run.Scale() - 0.5f)
            faults << "  too small (" << d->letterHeight / run.Scale() << " px at 1600 x 900): " << Describe(*d)
                   << "\n";
    }
    for (const Drawn* a : shown)
        for (const Drawn* b : shown)
        {
            // Both orders of a pair come by, so each item is tried as the one below and as the one
            // above. At equal depth a text is not under a sprite, but an item of the group behind
            // does count as in front of the open screen.
            if (a == b || !a->box.Overlaps(b->box))
                continue;
            if (a->text && b->text)
            {
                if (a < b) // each pair once
                    faults << "  texts over each other: " << Describe(*a) << " and " << Describe(*b) << "\n";
            }
            else if (a->text && !b->text && b->depth < a->depth && !overlay(*b) &&
                     !(in(state.behind, *a) && in(state.open, *b))) // the HUD may stay under a panel
                faults << "  text under a sprite: " << Describe(*a) << " under " << Describe(*b) << "\n";
            else if (in(state.behind, *a) && in(state.open, *b) && a->depth <= b->depth && !overlay(*a))
                faults << "  in front of the screen: " << Describe(*a) << " over " << Describe(*b) << "\n";
        }
    return faults.str();
}
