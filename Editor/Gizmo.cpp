/*
 * Draws translate, rotate and scale handles with ImGui and turns mouse drags on them into changes
 * of a caller's column-major 4 x 4 float array. Manipulate does the work of a frame: it projects
 * the three handles into the rectangle given by SetRect, finds the one under the cursor, and on a
 * click stores the matrix and the grab point. While the button stays down, later calls work out
 * the new matrix from that stored start, so rounding errors do not add up over a drag. The
 * settings and the drag live in one shared State, so there is one drag at a time and the rectangle
 * must be set before Manipulate can show or pick a handle.
 */
#include "Editor/Gizmo.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "Engine/Core/Math.h"

namespace
{
constexpr float kPickPixels = 8.0f;      // how close the cursor must come to a handle
constexpr float kHandleFraction = 0.12f; // handle length as a share of the rectangle's height
constexpr float kInnerFraction = 0.15f;  // the part of an axis next to the origin that picks nothing
// Each segment covers 7.5 degrees. Rings store one point more than this, the last repeating the
// first, so the outline closes.
constexpr int kRingSegments = 48;
// Floor for a drag's scale ratio: pulling a handle through the origin can neither flip nor flatten
// the object, and lastRatio, which is divided by, never becomes zero.
constexpr float kMinScaleRatio = 0.001f;

// The axis values double as indices into the layout's arrays and as matrix column numbers, so they
// must stay 0 to 2.
enum Handle
{
    None = -1,
    AxisX = 0,
    AxisY = 1,
    AxisZ = 2,
};

// The drag fields mean something only while usingHandle is true; the next grab overwrites the ones
// its operation needs.
struct State
{
    bool enabled = true;
    bool usingHandle = false;
    bool over = false;
    int overFrame = -1; // the ImGui frame in which over was last worked out
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    ImDrawList* drawList = nullptr;

    // The drag under way.
    int handle = None;
    // Kept from the grab so that Manipulate can notice a switch of operation in mid-drag and end
    // the drag.
    int operation = Gizmo::Translate;
    Mat4 startMatrix;
    Vec3 axis;               // world direction of the held handle at the grab
    float startParam = 0.0f; // position along the axis at the grab (translate, scale)
    Vec3 startVector;        // grab point relative to the origin, in the ring's plane (rotate)
    // The total angle or ratio at the last change. The delta handed out is the step since then: a
    // total going from 0.3 to 0.5 radians gives 0.2.
    float lastAngle = 0.0f;
    float lastRatio = 1.0f;
    // Frozen at the grab, so a camera that moves during the drag does not change how far a pull
    // scales.
    float handleLength = 1.0f;
};

State& S()
{
    static State state;
    return state;
}

// Column-major array to the engine's matrix and back.
Mat4 FromArray(const float* a)
{
    Mat4 m;
    // Element (r, c) sits at 4 * c + r, so the translation, column 3, is read from elements 12 to
    // 14.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = a[4 * c + r];
    return m;
}

void ToArray(const Mat4& m, float* a)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[4 * c + r] = m(r, c);
}

Vec3 Column(const Mat4& m, int c)
{
    return {m(0, c), m(1, c), m(2, c)};
}

void SetColumn(Mat4& m, int c, const Vec3& v)
{
    m(0, c) = v.x;
    m(1, c) = v.y;
    m(2, c) = v.z;
}

Vec3 UnitAxis(int i)
{
    Vec3 v;
    v[i] = 1.0f;
    return v;
}

// Rotation by angle (radians) about a unit axis, as a 4 x 4 without translation.
Mat4 AxisRotation(const Vec3& a, float angle)
{
    // Rodrigues' rotation formula. It holds for a unit axis only; another length would add
    // scaling.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    return Mat4(t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y, 0.0f, //
                t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x, 0.0f, //
                t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c, 0.0f, //
                0.0f, 0.0f, 0.0f, 1.0f);
}

struct Projector
{
    Mat4 viewProjection;
    Mat4 inverse;
    float x, y, width, height;

    // False for a point on or behind the camera plane.
    bool ToScreen(const Vec3& p, ImVec2& out) const
    {
        // The w of the clip position is tested before the divide: at or below zero the point would
        // land mirrored on the screen or at infinity. out is left untouched on failure.
        const Vec4 c = viewProjection * Vec4(p, 1.0f);
        if (c.w <= 1e-5f)
            return false;
        out.x = x + (c.x / c.w + 1.0f) * 0.5f * width;
        // Clip space y grows upwards and screen y downwards, hence the flip: c.y / c.w = 1 gives
        // the rectangle's top edge.
        out.y = y + (1.0f - c.y / c.w) * 0.5f * height;
        return true;
    }

    // The ray under a screen point: origin on the near plane, unit direction.
    bool Ray(const ImVec2& screen, Vec3& origin, Vec3& direction) const
    {
        if (width <= 0.0f || height <= 0.0f)
            return false;
        const float nx = (screen.x - x) / width * 2.0f - 1.0f;
        const float ny = 1.0f - (screen.y - y) / height * 2.0f;
        // The same screen point at depth -1 and depth 1, taken back to world space; the ray runs
        // from the first to the second.
        const Vec4 n = inverse * Vec4(nx, ny, -1.0f, 1.0f);
        const Vec4 f = inverse * Vec4(nx, ny, 1.0f, 1.0f);
        if (std::fabs(n.w) < 1e-12f || std::fabs(f.w) < 1e-12f)
            return false;
        origin = Vec3(n.x / n.w, n.y / n.w, n.z / n.w);
        direction = Vec3(f.x / f.w, f.y / f.w, f.z / f.w) - origin;
        const float length = direction.Length();
        // Written as a negated comparison so that a NaN length fails too.
        if (!(length > Math::Epsilon))
            return false;
        direction = direction / length;
        return true;
    }
};

// Parameter along the line o + s a (a unit) of the point nearest the ray.
bool ParamOnAxis(const Vec3& o, const Vec3& a, const Vec3& rayOrigin, const Vec3& rayDirection, float& s)
{
    // Closest approach of two lines, both directions being unit vectors. With o at zero, a along X
    // and a ray from (3, 0, 5) going down Z, b is 0 and a.Dot(w0) is -3, so s is 3.
    const Vec3 w0 = o - rayOrigin;
    const float b = a.Dot(rayDirection);
    const float denominator = 1.0f - b * b;
    if (denominator < 1e-6f)
        return false; // the axis points along the ray
    s = (b * rayDirection.Dot(w0) - a.Dot(w0)) / denominator;
    return std::isfinite(s);
}

// Where the ray meets the plane through o with normal n, relative to o.
bool PlaneVector(const Vec3& o, const Vec3& n, const Vec3& rayOrigin, const Vec3& rayDirection, Vec3& v)
{
    const float d = n.Dot(rayDirection);
    if (std::fabs(d) < 1e-6f)
        return false;
    const float t = n.Dot(o - rayOrigin) / d;
    v = rayOrigin + rayDirection * t - o;
    // Takes out what rounding left along the normal, so the vector lies in the plane and angles
    // measured from it are clean.
    v -= n * n.Dot(v);
    // A hit on the origin itself has no direction to measure an angle from, so it counts as a
    // miss.
    return v.Length() > Math::Epsilon;
}

// Clamping t makes points beyond an end measure to that end. along receives t, 0 at a and 1 at b;
// a segment of no length gives 0 and the distance to a.
float DistanceToSegment(const ImVec2& p, const ImVec2& a, const ImVec2& b, float* along = nullptr)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = 0.0f;
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    if (along)
        *along = t;
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Two unit vectors spanning the plane normal to a.
void PlaneBasis(const Vec3& a, Vec3& u, Vec3& v)
{
    // The helper must not be nearly parallel to a, or the cross product would shrink to nothing;
    // an axis close to X therefore uses Y.
    const Vec3 helper = std::fabs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    u = Normalize(a.Cross(helper));
    v = a.Cross(u);
}

ImU32 AxisColour(int axis, bool highlighted)
{
    if (highlighted)
        return IM_COL32(255, 220, 40, 255);
    static const ImU32 colours[3] = {IM_COL32(230, 60, 60, 255), IM_COL32(60, 200, 60, 255),
                                     IM_COL32(70, 110, 240, 255)};
    return colours[axis];
}

// The handles' geometry for one call.
struct Layout
{
    Vec3 origin;
    Vec3 axes[3];
    float length = 1.0f;
    ImVec2 screenOrigin;
    ImVec2 ends[3];
    bool endVisible[3] = {false, false, false};
    ImVec2 rings[3][kRingSegments + 1];
    bool ringVisible[3] = {false, false, false};
    // A ring seen nearly edge-on cannot be turned by dragging in its plane.
    bool ringFacing[3] = {false, false, false};
};

// Returns false when the origin is not in front of the camera; the layout is then incomplete and
// must not be drawn or picked from.
bool BuildLayout(const Projector& projector, const Mat4& model, const float* projection, Gizmo::Operation operation,
                 Gizmo::Mode mode, Layout& layout)
{
    layout.origin = model.GetTranslation();
    const Vec4 clip = projector.viewProjection * Vec4(layout.origin, 1.0f);
    if (clip.w <= 1e-5f || !projector.ToScreen(layout.origin, layout.screenOrigin))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        Vec3 a = UnitAxis(i);
        // Scaling multiplies the matrix's own columns, so its handles follow the object's axes
        // whatever the mode.
        if (mode == Gizmo::Local || operation == Gizmo::Scale)
        {
            const Vec3 c = Column(model, i);
            const float length = c.Length();
            // A column scaled down to nothing has no direction; the world axis stands in for it.
            if (length > Math::Epsilon)
                a = c / length;
        }
        layout.axes[i] = a;
    }
    // The same size on screen at any distance: pixels over pixels per world unit.
    const float focal = projection[5]; // element (1, 1)
    const float pixels = kHandleFraction * projector.height;
    // With a height of 1000 the handle is 120 pixels long; at clip.w 10 and focal 1 that is 120 *
    // 10 / 500 = 2.4 world units.
    layout.length = focal > Math::Epsilon ? pixels * clip.w / (focal * 0.5f * projector.height) : 1.0f;
    Vec3 rayOrigin, viewDirection;
    const bool hasView = projector.Ray(layout.screenOrigin, rayOrigin, viewDirection);
    for (int i = 0; i < 3; ++i)
    {
        // 0.2 is the sine of about 11.5 degrees: a ring tilted less than that from edge-on is
        // still drawn but cannot be picked.
        layout.ringFacing[i] = hasView && std::fabs(layout.axes[i].Dot(viewDirection)) > 0.2f;
        layout.endVisible[i] = projector.ToScreen(layout.origin + layout.axes[i] * layout.length, layout.ends[i]);
        Vec3 u, v;
        PlaneBasis(layout.axes[i], u, v);
        layout.ringVisible[i] = true;
        for (int k = 0; k <= kRingSegments; ++k)
        {
            const float t = 2.0f * 3.14159265f * float(k) / float(kRingSegments);
            const Vec3 p = layout.origin + (u * std::cos(t) + v * std::sin(t)) * layout.length;
            // One point that cannot be projected hides the whole ring, since its screen position
            // was never set and the polyline would run through it.
            if (!projector.ToScreen(p, layout.rings[i][k]))
                layout.ringVisible[i] = false;
        }
    }
    return true;
}

int PickHandle(const Layout& layout, Gizmo::Operation operation, const ImVec2& mouse)
{
    int best = None;
    // The comparison is strict, so a cursor exactly 8 pixels away picks nothing and a tie goes to
    // the lower axis.
    float bestDistance = kPickPixels;
    for (int i = 0; i < 3; ++i)
    {
        if (operation == Gizmo::Rotate)
        {
            if (!layout.ringVisible[i] || !layout.ringFacing[i])
                continue;
            for (int k = 0; k < kRingSegments; ++k)
            {
                const float d = DistanceToSegment(mouse, layout.rings[i][k], layout.rings[i][k + 1]);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = i;
                }
            }
            continue;
        }
        if (!layout.endVisible[i])
            continue;
        float along = 0.0f;
        const float d = DistanceToSegment(mouse, layout.screenOrigin, layout.ends[i], &along);
        // The three axes meet at the origin, where the choice would be arbitrary. An axis pointing
        // straight at the camera has no screen length, so along stays 0 and it is not picked
        // either.
        if (along >= kInnerFraction && d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Passing None as highlighted matches no axis, so all handles keep their own colours.
void Draw(const Layout& layout, Gizmo::Operation operation, int highlighted)
{
    State& s = S();
    ImDrawList* list = s.drawList ? s.drawList : ImGui::GetForegroundDrawList();
    if (!list)
        return;
    for (int i = 0; i < 3; ++i)
    {
        const ImU32 colour = AxisColour(i, i == highlighted);
        if (operation == Gizmo::Rotate)
        {
            if (layout.ringVisible[i])
                list->AddPolyline(layout.rings[i], kRingSegments + 1, colour, ImDrawFlags_None, 2.0f);
            continue;
        }
        if (!layout.endVisible[i])
            continue;
        list->AddLine(layout.screenOrigin, layout.ends[i], colour, 3.0f);
        const ImVec2& e = layout.ends[i];
        if (operation == Gizmo::Scale)
            list->AddRectFilled(ImVec2(e.x - 5.0f, e.y - 5.0f), ImVec2(e.x + 5.0f, e.y + 5.0f), colour);
        else
            list->AddCircleFilled(e, 6.0f, colour);
    }
    list->AddCircleFilled(layout.screenOrigin, 4.0f, IM_COL32(255, 255, 255, 220));
}

// The matrix keeps what the last changing call wrote; ending a drag does not restore the start.
void EndDrag()
{
    State& s = S();
    s.usingHandle = false;
    s.handle = None;
}
} // namespace

namespace Gizmo
{
// An ImGui draw list is meant for the frame being built, so the pointer is dropped here. Until
// SetDrawList is called again, drawing goes to the foreground list.
void BeginFrame()
{
    S().drawList = nullptr;
}

void SetDrawList(ImDrawList* drawList)
{
    S().drawList = drawList;
}

// Disabling in mid-drag also ends the drag; otherwise enabling again with the button down would
// resume it from an old grab point.
void Enable(bool enable)
{
    State& s = S();
    s.enabled = enable;
    if (!enable)
    {
        EndDrag();
        s.over = false;
    }
}

bool IsUsing()
{
    return S().usingHandle;
}

bool IsOver()
{
    // A gizmo not drawn in this frame or the last one (nothing selected any
    // more) is under no cursor.
    const State& s = S();
    if (!ImGui::GetCurrentContext())
        return false;
    // The last frame counts as well because a caller may ask before Manipulate has run in this
    // one: overFrame 41 still holds in frame 42, not in 43.
    return s.over && ImGui::GetFrameCount() - s.overFrame <= 1;
}

// The rectangle is in the same screen coordinates as ImGui's mouse position, since the two are
// compared directly.
void SetRect(float x, float y, float width, float height)
{
    State& s = S();
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
}

void RecomposeMatrixFromComponents(const float* translation, const float* rotation, const float* scale, float* matrix)
{
    Vec3 sc(scale[0], scale[1], scale[2]);
    for (int i = 0; i < 3; ++i)
    {
        // A zero scale would wipe out the column and with it the axis direction that
        // DecomposeMatrixToComponents needs to recover the rotation.
        if (std::fabs(sc[i]) < Math::Epsilon)
            sc[i] = 0.001f;
    }
    // Scale applies first, then rotation, then translation; taking the matrix apart relies on this
    // order.
    const Mat4 m = Mat4::Translation(Vec3(translation[0], translation[1], translation[2])) *
                   Quat::FromEuler(Vec3(rotation[0], rotation[1], rotation[2])).ToMatrix() * Mat4::Scale(sc);
    ToArray(m, matrix);
}

void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation, float* scale)
{
    const Mat4 m = FromArray(matrix);
    Mat4 r;
    for (int i = 0; i < 3; ++i)
    {
        const Vec3 c = Column(m, i);
        const float length = c.Length();
        scale[i] = length;
        // Dividing out the length leaves a pure rotation for the quaternion; a column without
        // length gets its unit axis instead of a division by zero.
        SetColumn(r, i, length > Math::Epsilon ? c / length : UnitAxis(i));
    }
    const Vec3 e = Quat::FromMatrix(r).ToEuler();
    const Vec3 t = m.GetTranslation();
    for (int i = 0; i < 3; ++i)
    {
        rotation[i] = e[i];
        translation[i] = t[i];
    }
}

// Returns true only when matrix was rewritten. A call either ends a drag, looks for a handle to
// grab, or moves the held one; the first two leave matrix alone.
bool Manipulate(const float* view, const float* projection, Operation operation, Mode mode, float* matrix,
                float* deltaMatrix)
{
    State& s = S();
    Mat4 delta;
    // Filled before any return, so the caller never reads an old delta.
    if (deltaMatrix)
        ToArray(delta, deltaMatrix);
    if (!s.enabled)
        return false;

    const ImGuiIO& io = ImGui::GetIO();
    s.overFrame = ImGui::GetFrameCount();
    Projector projector;
    projector.viewProjection = FromArray(projection) * FromArray(view);
    projector.inverse = projector.viewProjection.Inverse();
    projector.x = s.x;
    projector.y = s.y;
    projector.width = s.width;
    projector.height = s.height;

    const Mat4 model = FromArray(matrix);
    Layout layout;
    // The size checks come first, so layout is filled only when there is a rectangle to project
    // into; the code below reads it only if visible.
    const bool visible =
        s.width > 0.0f && s.height > 0.0f && BuildLayout(projector, model, projection, operation, mode, layout);

    if (s.usingHandle && (!io.MouseDown[0] || s.operation != operation))
    {
        // Released (or the operation switched under the drag): the drag ends
        // in this call without a change.
        EndDrag();
        s.over = visible && PickHandle(layout, operation, io.MousePos) != None;
        if (visible)
            Draw(layout, operation, None);
        return false;
    }

    if (!s.usingHandle)
    {
        // An ImGui window lying over the picture takes the cursor, so a click on it cannot grab a
        // handle behind it.
        const bool overWindow = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
        const int hovered = visible && !overWindow ? PickHandle(layout, operation, io.MousePos) : None;
        s.over = hovered != None;
        // MouseClicked is true only in the frame of the press, so moving onto a handle with the
        // button already down grabs nothing.
        if (hovered != None && io.MouseClicked[0])
        {
            Vec3 rayOrigin, rayDirection;
            // The drag starts only if the grab point can be worked out, since all later movement
            // is measured against it.
            bool grabbed = projector.Ray(io.MousePos, rayOrigin, rayDirection);
            const Vec3 axis = layout.axes[hovered];
            if (grabbed && operation == Rotate)
                grabbed = PlaneVector(layout.origin, axis, rayOrigin, rayDirection, s.startVector);
            else if (grabbed)
                grabbed = ParamOnAxis(layout.origin, axis, rayOrigin, rayDirection, s.startParam);
            if (grabbed)
            {
                s.usingHandle = true;
                s.handle = hovered;
                s.operation = operation;
                s.startMatrix = model;
                s.axis = axis;
                s.lastAngle = 0.0f;
                s.lastRatio = 1.0f;
                s.handleLength = layout.length;
            }
        }
        if (visible)
            Draw(layout, operation, hovered);
        return false;
    }

    // A handle is held.
    s.over = true;
    // From here neither windows nor visibility are checked, so a drag goes on when the cursor
    // crosses a window or the handles leave the view.
    Vec3 rayOrigin, rayDirection;
    Mat4 result = model;
    bool changed = false;
    if (projector.Ray(io.MousePos, rayOrigin, rayDirection))
    {
        const Vec3 start = s.startMatrix.GetTranslation();
        if (operation == Translate)
        {
            float param = 0.0f;
            if (ParamOnAxis(start, s.axis, rayOrigin, rayDirection, param))
            {
                // Grabbed at 2.4 along X with the object at x = 5, a cursor now at 3.4 gives x =
                // 6. Going back to the grab point gives back the start position.
                const Vec3 target = start + s.axis * (param - s.startParam);
                const Vec3 move = target - model.GetTranslation();
                SetColumn(result, 3, target);
                delta = Mat4::Translation(move);
                changed = move != Vec3();
            }
        }
        else if (operation == Rotate)
        {
            Vec3 now;
            if (PlaneVector(start, s.axis, rayOrigin, rayDirection, now))
            {
                // Signed angle from the grab vector to the current one; both terms carry the same
                // lengths, so neither needs to be a unit vector. Past half a turn it jumps from pi
                // to -pi, which is harmless: a step from 3.1 to -3.1 is the same rotation as one
                // of about 0.08.
                const float angle = std::atan2(s.axis.Dot(s.startVector.Cross(now)), s.startVector.Dot(now));
                const Mat4 linear = AxisRotation(s.axis, angle) * s.startMatrix;
                // The product also swings the translation about the world origin, so only the
                // first three columns are taken and the object turns in place.
                for (int c = 0; c < 3; ++c)
                    SetColumn(result, c, Column(linear, c));
                delta = AxisRotation(s.axis, angle - s.lastAngle);
                changed = angle != s.lastAngle;
                s.lastAngle = angle;
            }
        }
        else
        {
            float param = 0.0f;
            if (ParamOnAxis(start, s.axis, rayOrigin, rayDirection, param))
            {
                // Pulling outwards by one handle length doubles the size: 1 + 2.4 / 2.4 = 2.
                const float ratio = std::max(kMinScaleRatio, 1.0f + (param - s.startParam) / s.handleLength);
                for (int c = 0; c < 3; ++c)
                    SetColumn(result, c, Column(s.startMatrix, c) * (c == s.handle ? ratio : 1.0f));
                Vec3 step(1.0f, 1.0f, 1.0f);
                // Going from ratio 1.5 to 1.8 is a step of 1.2. This delta acts along the object's
                // own axes, while the other two operations give theirs in world axes.
                step[s.handle] = ratio / s.lastRatio;
                delta = Mat4::Scale(step);
                changed = ratio != s.lastRatio;
                s.lastRatio = ratio;
            }
        }
    }
    if (changed)
    {
        ToArray(result, matrix);
        if (deltaMatrix)
            ToArray(delta, deltaMatrix);
    }
    if (visible)
    {
        // Laid out again from the result, so the handles move with the object and not one frame
        // behind it.
        Layout drawn;
        if (BuildLayout(projector, result, projection, operation, mode, drawn))
            Draw(drawn, operation, s.handle);
    }
    return changed;
}

// Ends a drag and enables the gizmo again; the rectangle from SetRect is kept.
void Reset()
{
    State& s = S();
    EndDrag();
    s.over = false;
    s.enabled = true;
    s.drawList = nullptr;
}
} // namespace Gizmo
