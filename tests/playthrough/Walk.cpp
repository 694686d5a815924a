#include "tests/playthrough/Walk.h"

#include <cmath>
#include <sstream>

#include "Engine/Entity/Entity.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Frame/CameraBase.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Game/GameController.h"

namespace
{
// The shipped key bindings (Config/KeyBindings.xml): the left stick.
constexpr int kStickUp = 'W';
constexpr int kStickDown = 'S';
constexpr int kStickRight = 'D';
constexpr int kStickLeft = 'A';
// A key is held when the goal lies within about 67 degrees of its direction,
// so one or two neighbouring keys are held at a time.
constexpr float kLean = 0.38f;

const Transform* PlayerTransform()
{
    Entity* entity = GameController::Instance().player;
    return entity ? entity->GetComponent<Transform>() : nullptr;
}
} // namespace

Vec2 Walk::Position()
{
    const Transform* t = PlayerTransform();
    return t ? Vec2(t->trans_.x, t->trans_.z) : Vec2(0.0f, 0.0f);
}

std::string Walk::Where()
{
    const Vec2 p = Position();
    std::ostringstream s;
    s << "player at (" << p.x << ", " << p.y << ")";
    return s.str();
}

void Walk::Hold(const std::set<int>& keys)
{
    for (auto it = held.begin(); it != held.end();)
        if (!keys.count(*it))
        {
            player.KeyUp(*it);
            it = held.erase(it);
        }
        else
            ++it;
    for (int key : keys)
        if (held.insert(key).second)
            player.KeyDown(key);
}

void Walk::Stop()
{
    Hold({});
}

void Walk::Face(float x, float z)
{
    for (int i = 0; i < 2 && StepTowards(x, z, 1.0f); ++i)
        player.Frame();
    Stop();
    player.Frames(2);
}

bool Walk::StepTowards(float x, float z, float near)
{
    const Vec2 p = Position();
    const float dx = x - p.x;
    const float dz = z - p.y;
    const float distance = std::sqrt(dx * dx + dz * dz);
    const CameraBase* camera = CameraManager::Instance().GetActiveCamera();
    if (distance <= near || !camera || !PlayerTransform())
    {
        Stop();
        return false;
    }
    // The stick moves along the camera's right and front on the ground.
    auto flat = [](const Vec3& v) {
        const float l = std::sqrt(v.x * v.x + v.z * v.z);
        return l > 1e-6f ? Vec2(v.x / l, v.z / l) : Vec2(0.0f, 0.0f);
    };
    const Vec2 right = flat(camera->right);
    const Vec2 front = flat(camera->front);
    const float sideways = (dx * right.x + dz * right.y) / distance;
    const float ahead = (dx * front.x + dz * front.y) / distance;
    std::set<int> keys;
    if (ahead > kLean)
        keys.insert(kStickUp);
    else if (ahead < -kLean)
        keys.insert(kStickDown);
    if (sideways > kLean)
        keys.insert(kStickRight);
    else if (sideways < -kLean)
        keys.insert(kStickLeft);
    Hold(keys);
    return true;
}

bool Walk::Through(const std::vector<Vec2>& points, double seconds, float near)
{
    int frames = static_cast<int>(seconds * Player::kFramesPerSecond);
    const std::string level = player.LevelName();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Waypoints on the way are passed at a wider berth than the goal.
        const float radius = i + 1 == points.size() ? near : 60.0f;
        while (StepTowards(points[i].x, points[i].y, radius))
        {
            // A door on the way ends the walk where it leads.
            if (frames-- <= 0 || !player.Running() || player.LevelName() != level ||
                !player.PendingLevelName().empty())
            {
                Stop();
                return false;
            }
            player.Frame();
        }
    }
    Stop();
    player.Frame();
    return true;
}
