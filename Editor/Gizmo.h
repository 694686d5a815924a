#pragma once

// The editor's transform gizmo: translate, rotate and scale handles for one
// model matrix, drawn over the scene into a Dear ImGui draw list and dragged
// with the left mouse button.
//
//     Gizmo::BeginFrame();                       // once per editor frame, after ImGui::NewFrame
//     Gizmo::Enable(true);
//     Gizmo::SetRect(0, 0, io.DisplaySize.x, io.DisplaySize.y);
//     float model[16], delta[16];
//     Gizmo::RecomposeMatrixFromComponents(t, rDegrees, s, model);
//     if (Gizmo::Manipulate(view, projection, Gizmo::Translate, Gizmo::Local, model, delta))
//         Gizmo::DecomposeMatrixToComponents(model, t, rDegrees, s);
//
// What stays true:
// - Matrices are 4 x 4 floats, column-major (element (row, column) at
//   [4 * column + row]), column vectors, as OpenGL lays them out.
// - IsUsing is true from the Manipulate call in which a handle is grabbed
//   until the call in which the button is found released; neither of those
//   two calls changes the matrix.
// - A drag is absolute: the matrix follows the grab-time matrix and the
//   mouse, so a caller may snap or hold back what it writes from the matrix
//   without the gizmo drifting away from the cursor.
// - The delta matrix is the change made by one call, about the gizmo's
//   origin: its translation is how far the origin moved; rotation and scale
//   leave the origin where it is (translation 0). Identity when nothing changed.
// - One gizmo for the program, main thread only (inside the ImGui frame).

struct ImDrawList;

namespace Gizmo
{
// The values the editor stores as its gizmo operation.
enum Operation
{
    Translate = 0,
    Rotate = 1,
    Scale = 2,
};

enum Mode
{
    Local = 0, // handles along the model's own axes
    World = 1, // handles along the world axes (scaling always works on the model's axes)
};

// Per-frame setup: draws into the foreground list of the current frame and
// forgets the previous frame's hover.
void BeginFrame();
// Draws into another list from now on (null: the frame's foreground list).
void SetDrawList(ImDrawList* drawList);
// Off: Manipulate draws nothing and ends a drag under way.
void Enable(bool enable);
bool IsUsing();
// The mouse is over a handle (or one is held).
bool IsOver();
// The screen rectangle, in ImGui display pixels, the projection maps onto.
void SetRect(float x, float y, float width, float height);

// Translation, Euler rotation in degrees (the engine's Transform convention)
// and scale into a matrix; a scale component of magnitude below
// 1.1920929e-7 goes in as 0.001.
void RecomposeMatrixFromComponents(const float* translation, const float* rotation, const float* scale, float* matrix);
// The reverse: scale components are the lengths of the matrix's axes, so
// they are never negative.
void DecomposeMatrixToComponents(const float* matrix, float* translation, float* rotation, float* scale);

// Draws the handles of the operation and drags them. True when this call
// changed the matrix. deltaMatrix may be null.
bool Manipulate(const float* view, const float* projection, Operation operation, Mode mode, float* matrix,
                float* deltaMatrix);

// Forgets any drag and hover (a new ImGui context).
void Reset();
} // namespace Gizmo
