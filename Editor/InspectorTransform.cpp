// The Transform section and the transform gizmo of the inspector.

#include <cmath>

#include "Editor/EditorWidgets.h"
#include "Editor/Gizmo.h"
#include "Editor/Inspector.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/HierarchyComponent.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Frame/CameraManager.h"
#include "Engine/Graphics/Frame/GraphicsSystem.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/Win32Types.h"

namespace
{
// The threshold below which a component counts as unchanged, or a direction as having no length.
constexpr float kEpsilon = 1.1920929e-7f;

bool AltHeld()
{
    return Platform::KeyHeld(Platform::VK_LMENU) || Platform::KeyHeld(Platform::VK_RMENU);
}

bool ShiftHeld()
{
    return Platform::KeyHeld(Platform::VK_LSHIFT) || Platform::KeyHeld(Platform::VK_RSHIFT);
}

// Whole steps of the offset, toward zero; a step of 0 keeps the start.
float Snapped(float offset, float step)
{
    // Without this test, dividing by a zero step gives infinity or NaN, and multiplying back by
    // zero gives NaN, which would end up in the position.
    if (step == 0.0f)
        return 0.0f;
    // An offset of 7.9 with a step of 2.5 is 3.16 steps, cut to 3, so 7.5. An offset of -7.9 gives
    // -7.5.
    return std::trunc(offset / step) * step;
}

// Some component differs by 1.1920929e-7 or more (a NaN differs).
bool Differs(const Vec3& a, const Vec3& b)
{
    for (int i = 0; i < 3; ++i)
    {
        // Written as "not less than" because each comparison with a NaN is false: the negation
        // turns that into a difference.
        if (!(std::fabs(a[i] - b[i]) < kEpsilon))
            return true;
    }
    return false;
}

bool Moves(const Vec3& v)
{
    // The same negated test against zero, so a NaN counts as movement.
    return !(std::fabs(v.x) < kEpsilon) || !(std::fabs(v.y) < kEpsilon) || !(std::fabs(v.z) < kEpsilon);
}

// The engine's row-major matrix in the gizmo's column-major layout.
void ToGizmo(const Mat4& m, float* out)
{
    // The element at row r, column c goes to 4 * c + r: m(0, 3) lands in out[12] and m(3, 0) in
    // out[3].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * c + r] = m(r, c);
}

Vec3 FromArray(const float* v)
{
    return {v[0], v[1], v[2]};
}
} // namespace

// Draws three vector rows, looked up by name in either the local or the world set, and passes an
// edit on to the entity's hierarchy.
void Inspector::DrawTransform(Transform* transform)
{
    static const char* const worldNames[3] = {"trans_", "sca_", "rot_"};
    static const char* const localNames[3] = {"ltrans_", "lsca_", "lrot_"};
    const char* const* names = transform->local_ ? localNames : worldNames;
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = names[i];
        const VariableInfo* info = Transform::FindVariable(name);
        auto* value = static_cast<Vec3*>(transform->GetVariable(name));
        if (!info || !value)
            continue;
        // The |= runs the editor for each row even after an earlier row changed. A
        // short-circuiting || would leave the later rows undrawn in that frame.
        changed |= widgets->EditVec3<Transform>(name, value, info->flags);
    }
    if (!changed)
        return;
    if (Entity* entity = Selected().Get<Entity>())
    {
        // Reached only after an edit. An entity without a hierarchy component needs no further
        // update here.
        if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
            hierarchy->UpdateWorldTransform(true);
    }
}

// One frame of the gizmo: note where a drag began, build the matrix, let the gizmo change it,
// write the result back while dragging, handle Alt-copying, and record undo steps on release. The
// drag state outlives the call, so the order of these stages matters.
void Inspector::DrawGizmo(Transform* transform)
{
    GizmoDrag& drag = Drag();
    float delta[16];
    // Set before the early returns, so a call that draws no gizmo leaves the identity behind.
    ToGizmo(Mat4::Identity(), gizmoMatrix);
    ToGizmo(Mat4::Identity(), delta);

    Entity* entity = transform->owner;
    if (!entity)
        return;
    Editor& editor = owner ? *owner : Editor::Instance();
    // UI elements and texts keep their position in pixels from the window's centre with y upward,
    // so they take their own path through the matrix code below.
    const bool ui = entity->HasComponent<UIRenderer>() || entity->HasComponent<FontComponent>();
    const int operationValue = editor.gizmoOperation;
    // An operation outside 0 to 2 falls back to 0.
    const auto operation =
        static_cast<Gizmo::Operation>(operationValue >= 0 && operationValue <= 2 ? operationValue : 0);
    CameraBase* camera = CameraManager::Instance().GetCamera("Editor");

    const bool local = transform->local_;
    // These are references into the transform. When it is not local, later writes to trans_, rot_
    // and sca_ show through them, and restoring the drag's start writes straight back.
    Vec3& position = local ? transform->ltrans_ : transform->trans_;
    Vec3& rotation = local ? transform->lrot_ : transform->rot_;
    Vec3& scale = local ? transform->lsca_ : transform->sca_;

    // Asked before this call's Manipulate, so the answer comes from earlier drawing. A drag that
    // begins in Manipulate has its start noted on the next drawing, before anything has been
    // written.
    if (Gizmo::IsUsing())
    {
        if (!drag.dragStarted)
        {
            drag.dragStarted = true;
            drag.startPosition = position;
            drag.startRotation = rotation;
            drag.startScale = scale;
            // World values are kept as well, because snapping measures from the world position and
            // a copy made by Alt-drag restores world values.
            drag.startWorldPosition = transform->trans_;
            drag.startWorldRotation = transform->rot_;
            drag.startWorldScale = transform->sca_;
            drag.dragOffset = Vec3();
        }
    }
    else
    {
        drag.dragStarted = false;
    }
    // Letting go of Alt allows the next press to make another copy, even within the same drag.
    if (!AltHeld())
        drag.duplicatedThisPress = false;

    GameWindow& window = GameWindow::Instance();
    // The camera is dereferenced below and the height divides the aspect ratio, so neither may be
    // missing or zero.
    if (!camera || window.width <= 0 || window.height <= 0)
        return;
    // The halving is done in integers: a width of 1281 gives 640, not 640.5.
    const float halfWidth = float(window.width / 2);
    const float halfHeight = float(window.height / 2);
    GraphicsSystem& graphics = GraphicsSystem::Instance();

    if (!ui)
    {
        // The matrix is built from world values even for a local transform; the local ones are
        // brought in line after the write.
        Gizmo::RecomposeMatrixFromComponents(&transform->trans_.x, &transform->rot_.x, &transform->sca_.x, gizmoMatrix);
    }
    else
    {
        // In front of the editor camera, where the element is on screen.
        const Vec3 onNearPlane =
            graphics.ScreenToWorld(Vec2(halfWidth + transform->trans_.x, halfHeight - transform->trans_.y));
        Vec3 direction = onNearPlane - camera->position;
        const float length = direction.Length();
        // A point that coincides with the camera has no direction, and dividing by its length
        // would give NaN.
        direction = length > kEpsilon ? direction / length : Vec3();
        // The gizmo sits 1.5 units from the camera along the ray through the element, whatever the
        // element's own depth.
        const Vec3 point = camera->position + direction * 1.5f;
        // The camera's rotation is combined with the element's z rotation alone, so the gizmo
        // turns with the view.
        const Quat q = Quat::FromEuler(Vec3(camera->pitch, camera->yaw, camera->roll)) *
                       Quat::FromEuler(Vec3(0.0f, 0.0f, transform->rot_.z));
        const Vec3 e = q.ToEuler();
        const Vec3 turned(-e.x, -e.y, e.z);
        Gizmo::RecomposeMatrixFromComponents(&point.x, &turned.x, &transform->sca_.x, gizmoMatrix);
    }

    float view[16];
    ToGizmo(camera->view, view);
    // The field of view is in degrees: 90 gives tan(45°) = 1, so f = 1. On a 16:9 window the x
    // term is then 0.5625.
    const float f = 1.0f / std::tan(camera->fov * Math::DegToRad * 0.5f);
    const float aspect = float(window.width) / float(window.height);
    const Mat4 perspective(f / aspect, 0.0f, 0.0f, 0.0f,       //
                           0.0f, f, 0.0f, 0.0f,                //
                           0.0f, 0.0f, -1.0001999f, -0.20002f, //
                           0.0f, 0.0f, -1.0f, 0.0f);
    float projection[16];
    ToGizmo(perspective, projection);

    // The scene fills the window's letterboxed drawing area; over a 16:9
    // window that is the whole display.
    Gizmo::SetRect(float(graphics.letterboxX), float(graphics.letterboxY), float(window.width), float(window.height));
    // The matrix is changed in place, and delta receives the change that is added to the drag
    // offset below.
    Gizmo::Manipulate(view, projection, operation, Gizmo::Local, gizmoMatrix, delta);

    float moveArray[3], unusedRotation[3], unusedScale[3];
    Gizmo::DecomposeMatrixToComponents(delta, moveArray, unusedRotation, unusedScale);
    const Vec3 move = FromArray(moveArray);
    drag.dragOffset += move;

    // Writing happens only while a drag is under way, and only what the
    // operation changes: drawing alone never rewrites a transform.
    const bool dragging = Gizmo::IsUsing() && drag.dragStarted;
    const bool shift = ShiftHeld();
    float t[3], r[3], s[3];
    Gizmo::DecomposeMatrixToComponents(gizmoMatrix, t, r, s);
    // Snapping measures from the drag's start, not the last frame, so rounding does not build up
    // over the drag.
    const Vec3& start = drag.startWorldPosition;
    if (ui)
    {
        if (dragging && operation == Gizmo::Scale)
            transform->sca_ = FromArray(s);
        if (dragging)
        {
            // The moved point is projected back to pixels and then to the centred form. In a
            // 1280x720 window, pixel (740, 260) becomes (100, 100).
            const Vec2 screen = graphics.WorldToScreen(FromArray(t));
            const Vec3 unsnapped(screen.x - halfWidth, halfHeight - screen.y, 0.0f);
            // For UI elements the accumulated x and y are replaced by the full distance from the
            // start, measured on screen.
            drag.dragOffset.x = unsnapped.x - start.x;
            drag.dragOffset.y = unsnapped.y - start.y;
            if (operation == Gizmo::Translate)
            {
                if (shift)
                {
                    // With Shift, the step is the element's own size: a width of 50 and an offset
                    // of 130 move it by 100.
                    transform->trans_.x = start.x + Snapped(drag.dragOffset.x, transform->sca_.x);
                    transform->trans_.y = start.y + Snapped(drag.dragOffset.y, transform->sca_.y);
                }
                else if (editor.gizmoSnapping)
                {
                    transform->trans_.x = start.x + Snapped(drag.dragOffset.x, editor.snapStep);
                    transform->trans_.y = start.y + Snapped(drag.dragOffset.y, editor.snapStep);
                }
                else
                {
                    transform->trans_ = unsnapped;
                }
            }
        }
    }
    else
    {
        // Shift held keeps rotation and scale from being written; it only has a meaning for
        // translation, handled in the branch below.
        if (dragging && !shift)
        {
            if (operation == Gizmo::Translate)
            {
                transform->trans_ = FromArray(t);
                if (editor.gizmoSnapping)
                {
                    for (int i = 0; i < 3; ++i)
                        transform->trans_[i] = start[i] + Snapped(drag.dragOffset[i], editor.snapStep);
                    // The next drawing rebuilds the matrix from the snapped position, so the
                    // running offset is set to the snapped distance to agree with it.
                    drag.dragOffset = transform->trans_ - start;
                }
            }
            else if (operation == Gizmo::Rotate)
            {
                transform->rot_ = FromArray(r);
            }
            else
            {
                transform->sca_ = FromArray(s);
            }
        }
        else if (dragging && operation == Gizmo::Translate)
        {
            // Each axis steps by its own scale, so objects line up edge to edge. An axis of scale
            // 0 stays at its start.
            for (int i = 0; i < 3; ++i)
                transform->trans_[i] = start[i] + Snapped(drag.dragOffset[i], transform->sca_[i]);
            drag.dragOffset = transform->trans_ - start;
        }
    }

    if (dragging && local)
    {
        if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
        {
            // The drag wrote world values, so the local ones are derived from them first. Updating
            // the world first would start from the old local values.
            hierarchy->UpdateLocalTransform(false);
            hierarchy->UpdateWorldTransform(true);
        }
    }

    // Alt-drag: the first move of a press makes a copy, which takes this
    // move and the rest of the drag; the original goes back to where the drag
    // began, so the copy's undo steps are all the drag leaves.
    if (editor.IsEditMode() && AltHeld() && Gizmo::IsUsing() && !drag.duplicatedThisPress && Moves(move))
    {
        // Set before duplicating, so one press of Alt makes no more than one copy however long the
        // drag goes on.
        drag.duplicatedThisPress = true;
        editor.DuplicateSelected();
        // A changed selection is the sign that a copy was made. Without one, the original is not
        // put back and simply keeps its move.
        if (editor.selection != entity->GetHandle())
        {
            position = drag.startPosition;
            rotation = drag.startRotation;
            scale = drag.startScale;
            if (local)
            {
                if (HierarchyComponent* hierarchy = entity->GetComponent<HierarchyComponent>())
                    hierarchy->UpdateWorldTransform(true);
            }
            // The copy stands at the top level: its steps restore world values.
            drag.startPosition = drag.startWorldPosition;
            drag.startRotation = drag.startWorldRotation;
            drag.startScale = drag.startWorldScale;
        }
    }

    // True only when the drag ended inside this call's Manipulate: the flag survived the check at
    // the top, yet the gizmo is no longer in use. On the next drawing that check would clear the
    // flag and the drag would go unrecorded.
    if (!Gizmo::IsUsing() && drag.dragStarted)
    {
        drag.dragOffset = Vec3();
        // Once: another drawing in this frame must not record the drag again.
        drag.dragStarted = false;
        UMRManager& undo = UMRManager::Instance();
        const Handle selected = Selected();
        // Each of the three values gets its own undo step, and only if it differs from the drag's
        // start. A click that moves nothing leaves no step.
        if (Differs(position, drag.startPosition))
            undo.RecordDataAction<Transform, Vec3>(selected, local ? "ltrans_" : "trans_", drag.startPosition, false);
        if (Differs(scale, drag.startScale))
            undo.RecordDataAction<Transform, Vec3>(selected, local ? "lsca_" : "sca_", drag.startScale, false);
        if (Differs(rotation, drag.startRotation))
            undo.RecordDataAction<Transform, Vec3>(selected, local ? "lrot_" : "rot_", drag.startRotation, false);
    }
}
