/*
 * Checks the handles that move, turn and scale a model under the mouse, and the conversion between
 * position, rotation and scale and a matrix. Frame runs one ImGui frame with one Manipulate call,
 * which leaves its result in the fixture's model and delta. A drag therefore takes several calls
 * in order: hover with the button up, press at the same spot, move with it held, then release. The
 * gizmo keeps its drag between calls outside the fixture, so it is reset before and after each
 * fixture test. The matrix tests at the end need neither a frame nor a camera.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Editor/Gizmo.h"
#include "Engine/Core/Math.h"
#include "tests/support/ImGuiHeadless.h"

namespace
{
// A camera at (0, 0, 10) looking down -z at a model in the origin, on an
// 800 x 600 display: the X handle runs right from the screen centre, the Y
// handle up, the Z handle straight at the viewer.
class GizmoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gizmo::Reset();

        const Mat4 viewMatrix = Mat4::Translation(0.0f, 0.0f, -10.0f);
        // Half of a 60 degree vertical view. Ten units away, half the display's height covers 10 *
        // tan(30) = 5.77 units, so one unit at the origin is about 52 pixels.
        const float f = 1.0f / std::tan(30.0f * Math::DegToRad);
        Mat4 projectionMatrix(f / (800.0f / 600.0f), 0, 0, 0, 0, f, 0, 0, 0, 0, -1.0001999f, -0.20002f, 0, 0, -1, 0);
        ToGizmo(viewMatrix, view);
        ToGizmo(projectionMatrix, projection);
        const float t[3] = {0, 0, 0}, r[3] = {0, 0, 0}, s[3] = {1, 1, 1};
        Gizmo::RecomposeMatrixFromComponents(t, r, s, model);
    }
    void TearDown() override { Gizmo::Reset(); }

    // Lays the matrix out column by column, so the translation, column 3, lands in elements 12 to
    // 14. That is why the tests read the x position from model[12].
    static void ToGizmo(const Mat4& m, float* out)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[4 * c + r] = m(r, c);
    }

    // One frame with the mouse at (x, y); returns Manipulate's result.
    bool Frame(float x, float y, bool down, Gizmo::Operation operation = Gizmo::Translate)
    {
        ImGuiIO& io = ImGui::GetIO();
        // The mouse is set before NewFrame, which compares the button with the frame before to
        // find presses and releases.
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        Gizmo::BeginFrame();
        Gizmo::SetRect(0, 0, io.DisplaySize.x, io.DisplaySize.y);
        const bool changed = Gizmo::Manipulate(view, projection, operation, Gizmo::Local, model, delta);
        ImGui::Render();
        return changed;
    }

    void Decompose(float* t, float* r, float* s) const { Gizmo::DecomposeMatrixToComponents(model, t, r, s); }

    // The size has to match the 800 by 600 used for the projection's aspect ratio, or the handles
    // would not lie at the pixels the tests aim for.
    ImGuiHeadless ui{800.0f, 600.0f};
    float view[16];
    float projection[16];
    float model[16];
    float delta[16];
};

constexpr float kCentreX = 400.0f, kCentreY = 300.0f;
// The handles are 12% of the display height long: 72 pixels.
constexpr float kOnX = kCentreX + 60.0f;

TEST_F(GizmoTest, ADragRunsFromTheGrabbingCallToTheReleasingCallAndMovesOnlyBetween)
{
    // Hovers 60 pixels along the 72 pixel X handle, with the button up, so that the next call
    // brings a fresh press.
    EXPECT_FALSE(Frame(kOnX, kCentreY, false));
    EXPECT_TRUE(Gizmo::IsOver());
    EXPECT_FALSE(Gizmo::IsUsing());

    // The grabbing call holds the handle and moves nothing yet.
    EXPECT_FALSE(Frame(kOnX, kCentreY, true));
    EXPECT_TRUE(Gizmo::IsUsing());
    EXPECT_EQ(model[12], 0.0f);

    EXPECT_TRUE(Frame(kOnX + 40.0f, kCentreY + 25.0f, true));
    EXPECT_TRUE(Gizmo::IsUsing());
    const float moved = model[12];
    // 40 pixels at about 52 per unit is a move of roughly 0.77; the 25 pixels downward must not
    // count.
    EXPECT_GT(moved, 0.5f);
    EXPECT_NEAR(model[13], 0.0f, 1e-5f) << "a drag on X stays on X";
    EXPECT_NEAR(delta[12], moved, 1e-5f) << "the delta is this call's move";

    EXPECT_TRUE(Frame(kOnX + 80.0f, kCentreY, true));
    // The delta covers the second step alone, not the whole way since the grab.
    EXPECT_NEAR(delta[12], model[12] - moved, 1e-5f);

    // The releasing call ends the drag without a change.
    const float before = model[12];
    EXPECT_FALSE(Frame(kOnX + 120.0f, kCentreY, false));
    EXPECT_FALSE(Gizmo::IsUsing());
    EXPECT_EQ(model[12], before);
    EXPECT_EQ(delta[12], 0.0f);
}

TEST_F(GizmoTest, TheDragFollowsTheGrabNotWhatTheCallerWroteBack)
{
    Frame(kOnX, kCentreY, false);
    Frame(kOnX, kCentreY, true);
    Frame(kOnX + 40.0f, kCentreY, true);
    const float first = model[12];
    // The caller holds the entity back (as snapping does): the next call still
    // places the handle where the cursor is, and its delta makes up the gap.
    model[12] = 0.0f;
    // The cursor has not moved, so a drag that added up mouse steps would leave the model at 0.
    // Measured from the grab, it goes back to about 0.77, and the delta is that full distance.
    Frame(kOnX + 40.0f, kCentreY, true);
    EXPECT_NEAR(model[12], first, 1e-4f);
    EXPECT_NEAR(delta[12], first, 1e-4f);
}

TEST_F(GizmoTest, PressingAwayFromTheHandlesOrOverAWindowGrabsNothing)
{
    Frame(kCentreX + 200.0f, kCentreY + 150.0f, false);
    EXPECT_FALSE(Gizmo::IsOver());
    Frame(kCentreX + 200.0f, kCentreY + 150.0f, true);
    EXPECT_FALSE(Gizmo::IsUsing());
    // Lets the button go, so that the press over the window below is a new one.
    Frame(kCentreX + 200.0f, kCentreY + 150.0f, false);

    // A window over the handle takes the click.
    ImGuiIO& io = ImGui::GetIO();
    // Two frames hover and the third presses, since ImGui has to have drawn the window before it
    // counts as under the mouse. The window spans 400 to 600 across and 250 to 350 down, which
    // covers the point at (460, 300).
    for (int i = 0; i < 3; ++i)
    {
        io.MousePos = ImVec2(kOnX, kCentreY);
        io.MouseDown[0] = i == 2;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(kCentreX, kCentreY - 50.0f));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("Over");
        Gizmo::SetRect(0, 0, 800, 600);
        Gizmo::Manipulate(view, projection, Gizmo::Translate, Gizmo::Local, model, delta);
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_FALSE(Gizmo::IsUsing());
    EXPECT_FALSE(Gizmo::IsOver());
}

TEST_F(GizmoTest, AGizmoNoLongerDrawnIsUnderNoCursor)
{
    Frame(kOnX, kCentreY, false);
    ASSERT_TRUE(Gizmo::IsOver());
    // A whole frame passes without Manipulate, after which the hover found earlier must no longer
    // hold.
    ImGui::NewFrame();
    ImGui::Render();
    ImGui::NewFrame();
    EXPECT_FALSE(Gizmo::IsOver());
    ImGui::Render();
}

TEST_F(GizmoTest, DisablingEndsADrag)
{
    Frame(kOnX, kCentreY, false);
    Frame(kOnX, kCentreY, true);
    ASSERT_TRUE(Gizmo::IsUsing());
    Gizmo::Enable(false);
    EXPECT_FALSE(Gizmo::IsUsing());
    // The button is still held and the mouse moves on, yet a disabled gizmo reports no change and
    // leaves the model in place.
    EXPECT_FALSE(Frame(kOnX + 40.0f, kCentreY, true));
    EXPECT_EQ(model[12], 0.0f);
}

TEST_F(GizmoTest, RotatingTheRingFacingTheViewerTurnsAboutZOnly)
{
    // The Z ring is the circle of 72 pixels about the centre; drag from its
    // right to its top: a quarter turn counter-clockwise.
    const float radius = 72.0f;
    Frame(kCentreX + radius, kCentreY, false, Gizmo::Rotate);
    ASSERT_TRUE(Gizmo::IsOver());
    Frame(kCentreX + radius, kCentreY, true, Gizmo::Rotate);
    ASSERT_TRUE(Gizmo::IsUsing());
    // Screen y grows downward, so subtracting the radius gives the top of the ring.
    EXPECT_TRUE(Frame(kCentreX, kCentreY - radius, true, Gizmo::Rotate));
    float t[3], r[3], s[3];
    Decompose(t, r, s);
    EXPECT_NEAR(r[2], 90.0f, 0.5f);
    EXPECT_NEAR(r[0], 0.0f, 0.5f);
    EXPECT_NEAR(r[1], 0.0f, 0.5f);
    EXPECT_NEAR(delta[12], 0.0f, 1e-6f) << "a rotation does not move the origin";
    EXPECT_NEAR(s[0], 1.0f, 1e-4f);
}

TEST_F(GizmoTest, ScalingAlongXStretchesOnlyX)
{
    Frame(kOnX, kCentreY, false, Gizmo::Scale);
    Frame(kOnX, kCentreY, true, Gizmo::Scale);
    EXPECT_TRUE(Frame(kOnX + 72.0f, kCentreY, true, Gizmo::Scale));
    float t[3], r[3], s[3];
    Decompose(t, r, s);
    // The drag adds its length in handle lengths: 1 + 72 / 72 = 2. Dividing by the grab point
    // instead would give 132 / 60 = 2.2, outside the tolerance.
    EXPECT_NEAR(s[0], 2.0f, 0.05f);
    EXPECT_NEAR(s[1], 1.0f, 1e-5f);
    EXPECT_NEAR(s[2], 1.0f, 1e-5f);
    EXPECT_NEAR(t[0], 0.0f, 1e-6f);
    EXPECT_NEAR(delta[12], 0.0f, 1e-6f);
}

TEST_F(GizmoTest, SwitchingTheOperationUnderADragEndsIt)
{
    Frame(kOnX, kCentreY, false);
    Frame(kOnX, kCentreY, true);
    ASSERT_TRUE(Gizmo::IsUsing());
    // The held button must not start a scale drag in place of the move it ended.
    EXPECT_FALSE(Frame(kOnX + 40.0f, kCentreY, true, Gizmo::Scale));
    EXPECT_FALSE(Gizmo::IsUsing());
}

// One set of components to send through a matrix and back. The scale expected in return is listed
// apart, since it can differ from the one put in.
struct Components
{
    float t[3], r[3], s[3];
    float expectedScale[3];
};

TEST(GizmoMatrix, ComponentsSurviveTheMatrixAndTinyScalesBecomeAThousandth)
{
    // Scales are read back as the lengths of the matrix columns: -2 returns as 2, while 0 and 1e-8
    // are raised to 0.001 so that no axis collapses.
    const Components cases[] = {
        {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},    {{-4, 0.5f, 9}, {30, 0, 0}, {2, 3, 4}, {2, 3, 4}},
        {{0, 0, 0}, {10, 20, 30}, {1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 45}, {0, 1e-8f, 1}, {0.001f, 0.001f, 1}},
        {{0, 0, 0}, {0, 0, 0}, {-2, 1, 1}, {2, 1, 1}}, // lengths: never negative
    };
    for (const Components& c : cases)
    {
        float m[16], t[3], r[3], s[3];
        Gizmo::RecomposeMatrixFromComponents(c.t, c.r, c.s, m);
        Gizmo::DecomposeMatrixToComponents(m, t, r, s);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(t[i], c.t[i], 1e-5f);
            EXPECT_NEAR(s[i], c.expectedScale[i], 1e-4f);
        }
        // The angles are compared only where the x scale is positive. With -2 the lost sign would
        // have to show up in the rotation, and the case with 0 is left out as well.
        if (c.s[0] > 0.0f)
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(r[i], c.r[i], 1e-3f);
        }
    }
}

TEST(GizmoMatrix, TheMatrixIsTheTransformsWorldMatrixColumnMajor)
{
    const float t[3] = {1, 2, 3}, r[3] = {10, 20, 30}, s[3] = {2, 3, 4};
    float m[16];
    Gizmo::RecomposeMatrixFromComponents(t, r, s, m);
    // Scale is applied first, then rotation, then translation; another order would shear the model
    // or move its origin.
    const Mat4 world =
        Mat4::Translation(Vec3(1, 2, 3)) * Quat::FromEuler(Vec3(10, 20, 30)).ToMatrix() * Mat4::Scale(Vec3(2, 3, 4));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(m[4 * col + row], world(row, col), 1e-5f);
}
} // namespace
