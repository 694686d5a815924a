/*
 * Feeds text models to the Model loader and checks what comes out: counts, load errors, the fit to
 * a unit cube and the bone matrices of an animation. The smaller inputs come from OneBoneModel,
 * often altered at one spot by Replace; others are written by lmfgen. After LoadFromText, the
 * animation tests pass the loaded nodes and channels to ComputeBoneTransforms. Matrices are
 * compared in row-major order, with the translation in elements 3, 7 and 11.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "Engine/Graphics/Assets/Model.h"
#include "tools/models/LmfWriter.h"

#include "Fixtures.h"

namespace
{
// Swaps the first match and leaves later ones alone. A pattern that is not found records a
// failure, since the case would otherwise run on unaltered text and might pass without testing
// anything.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

// One animation for node B with keys at times 0 and 10. It moves to (2, 0, 0) and turns from the
// identity to 90 degrees about z: quaternions are written w first, and 0.70710678 is the cosine
// and sine of half that angle.
const std::string kAnim = "Animations: <1>\nAnimation Name: Move 10 0\nNodeAnimations: <1>\nChannel Node: B 0 0\n"
                          "VectorKeys: <2>\n( 0 ) ( 0 0 0 ) )\n( 10 ) ( 2 0 0 ) )\n"
                          "VectorKeys: <1>\n( 0 ) ( 1 1 1 ) )\n"
                          "QuatKeys: <2>\n( 0 ) ( 1 0 0 0 ) )\n( 10 ) ( 0.70710678 0 0 0.70710678 ) )\n";

// Marks a count as not checked. For positions it also switches off the check of indices, so the 0
// given for indices in such a row has no effect.
constexpr size_t kAny = size_t(-1);

struct ReadCase
{
    const char* name;
    std::string text;
    size_t meshes, positions, indices, materials, animations;
    bool clean;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class LmfRead : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(LmfRead, ReadsWhatIsValid)
{
    const ReadCase& c = GetParam();
    testing::internal::CaptureStdout();
    Model m;
    m.LoadFromText(c.text);
    // The capture ends before the first check, because GoogleTest prints failures to stdout as
    // well and they would be swallowed.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.meshes.size(), c.meshes);
    if (!m.meshes.empty() && c.positions != kAny)
    {
        EXPECT_EQ(m.meshes[0].vertices.size(), c.positions);
        EXPECT_EQ(m.meshes[0].indices.size(), c.indices);
    }
    if (c.materials != kAny)
    {
        EXPECT_EQ(m.materials.size(), c.materials);
    }
    EXPECT_EQ(m.animations.size(), c.animations);
    EXPECT_EQ(m.hasAnimations, c.animations != 0);
    EXPECT_EQ(m.rootNode != nullptr, c.animations != 0);
    EXPECT_EQ(m.loadError.empty(), c.clean) << m.loadError;
}

const std::string kStatic = OneBoneModel("");
const std::string kAnimated = OneBoneModel(kAnim);

// A case may lose data and still count as clean: a blank in front of "Animations:" gives 0
// animations without an error, and a face naming vertex 7 of 3 is dropped whole, leaving 0
// indices. The reverse occurs too: a misspelt "Faces:" reports an error, yet the mesh is read.
// 4294967295 is 2^32 - 1, while 99999999999999999999 does not fit 64 bits. The garbage string
// states its length, 13, because it holds zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, LmfRead,
    ::testing::Values(
        ReadCase{"static", kStatic, 1, 3, 3, 1, 0, true}, ReadCase{"animated", kAnimated, 1, 3, 3, 1, 1, true},
        ReadCase{"blankLineBeforeAnimations", Replace(kAnimated, "Animations:", "\nAnimations:"), 1, 3, 3, 1, 0, true},
        ReadCase{"leadingBlankBeforeAnimations", Replace(kAnimated, "Animations:", " Animations:"), 1, 3, 3, 1, 0,
                 true},
        // An empty label line is still the label: the list header after it stays a header.
        ReadCase{"emptyLabelLines", Replace(Replace(kStatic, "Normals\n", "\n"), "Positions\n", "  \n"), 1, 3, 3, 1, 0,
                 true},
        ReadCase{"wordsAroundCount", Replace(kStatic, "Vector3: <3>", "Vector3: count is <3> of them"), 1, 3, 3, 1, 0,
                 true},
        ReadCase{"wrongLabelStillReads", Replace(kStatic, "Faces:", "Fcaes:"), 1, 3, 3, 1, 0, false},
        ReadCase{"faceIndexOutOfRange", Replace(kStatic, "( 0 1 2 )", "( 0 1 7 )"), 1, 3, 0, 1, 0, true},
        ReadCase{"hugeCount", Replace(kStatic, "Vector3: <3>", "Vector3: <4294967295>"), 1, kAny, 0, kAny, 0, false},
        ReadCase{"countOverflow", Replace(kStatic, "Meshes: <1>", "Meshes: <99999999999999999999>"), 0, kAny, 0, kAny,
                 0, false},
        ReadCase{"empty", "", 0, 0, 0, 0, 0, false},
        ReadCase{"garbage", std::string("\x01\xff<<<<>>>>\0\0A", 13), 0, 0, 0, 0, 0, false},
        ReadCase{"textAfterLastNode", kAnimated + "trailing words\n", 1, 3, 3, 1, 1, true}));

TEST(LmfReader, EveryTruncationIsReadSafelyAndReported)
{
    // Cutting the file anywhere must neither crash nor read past the end, and a
    // cut inside the content is reported.
    std::vector<size_t> unreported;
    testing::internal::CaptureStdout();
    for (size_t n = 0; n + 2 < kAnimated.size(); ++n)
    {
        const std::string cut = kAnimated.substr(0, n);
        if (cut == kStatic || cut + "\n" == kStatic)
            continue; // a whole file without animations
        Model m;
        m.LoadFromText(cut);
        if (m.loadError.empty() || m.meshes.size() > 1)
            unreported.push_back(n);
    }
    testing::internal::GetCapturedStdout();
    // The message after << is evaluated just when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(unreported.empty()) << "first unreported cut: " << unreported.front() << " of " << kAnimated.size();
}

TEST(LmfReader, DeepNodeTreeIsRefusedWithoutExhaustingTheStack)
{
    std::string tree;
    const int depth = 20000;
    // Opens 20000 nodes, each inside the one before, and closes none. A reader that called itself
    // once per level would need that many stack frames.
    for (int i = 0; i < depth; ++i)
        tree += "{ N [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ] <0>\n[ ] <1>\n";
    Model m;
    m.LoadFromText(kStatic + "Animations: <0>\nNodes:\n" + tree);
    EXPECT_FALSE(m.loadError.empty());
    ASSERT_NE(m.rootNode, nullptr);
}

TEST(LmfReader, MissingFilePrintsBothMessagesAndGivesAnEmptyModel)
{
    Model m("Assets/Models/Nowhere/None.lmf", "None.lmf");
    testing::internal::CaptureStdout();
    m.LoadFromFile();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Opening file for input failed\nWrong deserialize type!\nWrong deserialize type!\n");
    EXPECT_TRUE(m.meshes.empty());
    EXPECT_FALSE(m.loadError.empty());
    EXPECT_EQ(m.modelPath, "Assets/Models/Nowhere");
}

TEST(LmfReader, MaterialsBonesAndWeightsFollowTheLineGrammar)
{
    // Three flags come before the names, for diffuse, specular and normal, and a name follows for
    // just the flags that are set. With 1 0 1 the second name is therefore the normal map.
    std::string text = Replace(kStatic, "( 0 0 0 )", "( 1 0 1 Dif.dds Nor.dds )");
    // Weight count 0 still reads the offset; a fifth influence on vertex 0 is dropped.
    text = Replace(text, "Bones: <1>\nBone: B <3> (0 1),(1 1),(2 1) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]",
                   "Bones: <6>\nBone: Z <0> [ 1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1 ]\n"
                   "Bone: B1 <1> (0 0.1) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\n"
                   "Bone: B2 <1> (0 0.2) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\n"
                   "Bone: B3 <2> (0 0.3),(9 1) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\n"
                   "Bone: B4 <1> (0 0.25) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]\n"
                   "Bone: B5 <1> (0 0.15) [ 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ]");
    Model m;
    m.LoadFromText(text);
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].diffuse, "Dif.dds");
    EXPECT_EQ(m.materials[0].specular, "");
    EXPECT_EQ(m.materials[0].normal, "Nor.dds");
    ASSERT_EQ(m.meshData[0].bones.size(), 6u);
    EXPECT_EQ(m.meshData[0].bones[0].offset[3], 5.0f);
    EXPECT_EQ(m.meshData[0].bones[0].offset[11], 7.0f);
    // Slots fill in file order, so vertex 0 keeps B1 to B4 (0.1, 0.2, 0.3, 0.25) and loses B5,
    // although B5 outweighs B1. Weights are not rescaled: the four add up to 0.85, and slot 3
    // still holds 0.25 instead of about 0.294.
    const ModelVertex& v = m.meshes[0].vertices[0];
    EXPECT_EQ(v.boneIds[0], 1u);
    EXPECT_EQ(v.boneIds[3], 4u);
    EXPECT_FLOAT_EQ(v.weights[3], 0.25f);
    EXPECT_EQ(m.boneCount, 6);
}

TEST(ModelBuild, TwoMeshesShareABoneWithTheFirstOffset)
{
    lmfgen::ModelDesc d;
    for (int i = 0; i < 2; ++i)
    {
        lmfgen::MeshDesc mesh;
        lmfgen::AddBox(mesh, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
        // The two offsets differ, x = 1 and x = 2. Bones are matched by name across meshes, so one
        // entry remains, with x = 1, and the second mesh's vertices point to index 0 as well.
        mesh.bones.push_back({"Shared", {{0, 1}}, lmfgen::Translate(float(i + 1), 0, 0)});
        d.meshes.push_back(mesh);
    }
    d.materials.push_back({});
    Model m;
    m.LoadFromText(lmfgen::Write(d));
    EXPECT_EQ(m.boneCount, 1);
    ASSERT_EQ(m.boneOffsets.size(), 1u);
    EXPECT_FLOAT_EQ(m.boneOffsets[0][3], 1.0f);
    EXPECT_EQ(m.meshes[1].vertices[0].boneIds[0], 0u);
}

// lo and hi are the box given to the generator; scaledLo and scaledHi are its corners after
// dividing each axis by its extent, without moving the box.
struct FitCase
{
    Vec3 lo, hi, scaledLo, scaledHi;
};

TEST(ModelBuild, NormalizeFitsTheUnitCubeAndKeepsTheBox)
{
    // In the first row the extents are 4, 1 and 2, so x runs from 2 / 4 = 0.5 to 6 / 4 = 1.5.
    // Powers of two keep the quotients exact, which the EXPECT_EQ checks below rely on.
    const FitCase cases[] = {
        {{2, 0, -1}, {6, 1, 1}, {0.5f, 0, -0.5f}, {1.5f, 1, 0.5f}},
        {{-6, 0, -1}, {-2, 1, 1}, {-1.5f, 0, -0.5f}, {-0.5f, 1, 0.5f}},
        {{0, 3, 0}, {2, 3, 2}, {0, 3, 0}, {1, 3, 1}}, // flat: y keeps scale 1
    };
    for (const FitCase& c : cases)
    {
        lmfgen::ModelDesc d;
        lmfgen::MeshDesc mesh;
        lmfgen::AddBox(mesh, {c.lo.x, c.lo.y, c.lo.z}, {c.hi.x, c.hi.y, c.hi.z});
        d.meshes.push_back(mesh);
        d.materials.push_back({});
        Model m;
        m.LoadFromText(lmfgen::Write(d));
        EXPECT_EQ(m.boundsMin, c.lo);
        EXPECT_EQ(m.boundsMax, c.hi);
        EXPECT_EQ(m.scaledMin, c.scaledLo);
        EXPECT_EQ(m.scaledMax, c.scaledHi);
        // Unlike scaledMin and scaledMax, the vertices are also centred: x = 6 ends up at (6 - 4)
        // / 4 = 0.5.
        for (const ModelVertex& v : m.meshes[0].vertices)
            for (int a = 0; a < 3; ++a)
            {
                EXPECT_GE(v.position[a], -0.5f);
                EXPECT_LE(v.position[a], 0.5f);
            }
    }
}

void ExpectMatrix(const Mat4& m, const std::array<float, 16>& want, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], want[i], 1e-5f) << what << " element " << i;
}

// Between keys the position is linear in time. The last check samples at 20, twice the span of 10,
// so x = 2 * 2 = 4.
TEST(ModelAnimation, SamplingAtKeyTimesGivesHandComputedBones)
{
    Model m;
    m.LoadFromText(kAnimated);
    ASSERT_TRUE(m.hasAnimations);
    const float c = std::cos(0.25f * float(M_PI)), s = std::sin(0.25f * float(M_PI));
    struct Sample
    {
        float t;
        std::array<float, 16> want;
    } samples[] = {
        {0.0f, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // halfway: translate (1, 0, 0) after a 45 degree turn about z
        {5.0f, {c, -s, 0, 1, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // at the last key: translate (2, 0, 0) after 90 degrees
        {10.0f, {0, -1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Sample& sm : samples)
    {
        std::vector<Mat4> bones(1, Mat4::Identity());
        m.ComputeBoneTransforms(sm.t, m.animations[0], m.rootNode.get(), Mat4::Identity(), bones);
        ExpectMatrix(bones[0], sm.want, ("t=" + std::to_string(sm.t)).c_str());
    }
    // Past the last key the first span is extrapolated with a factor above 1.
    EXPECT_NEAR(ComputeInterpolatedPosition(20.0f, m.animations[0].channels[0]).x, 4.0f, 1e-5f);
}

TEST(ModelAnimation, BoneScaledToNothingStaysFinite)
{
    Model m;
    // With a y scale of 0 one column of the matrix has length zero, and normalising it by dividing
    // by that length would give infinities or NaN.
    m.LoadFromText(Replace(kAnimated, "( 0 ) ( 1 1 1 ) )", "( 0 ) ( 1 0 1 ) )"));
    ASSERT_TRUE(m.hasAnimations);
    std::vector<Mat4> bones(1, Mat4::Identity());
    m.ComputeBoneTransforms(0.0f, m.animations[0], m.rootNode.get(), Mat4::Identity(), bones);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(bones[0][i])) << i;
    // The collapsed axis stays collapsed; the others keep unit length.
    ExpectMatrix(bones[0], {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "flattened");
}

TEST(ModelAnimation, GeneratedCharacterAtRestHasIdentityBones)
{
    // The generator's character is offset and scaled by the unit-cube fit; at
    // its rest pose (every bone at its node's own transform) the fit must cancel out.
    const std::filesystem::path p =
        std::filesystem::path(HW_SOURCE_DIR) / "Assets/Models/Player_Animations_Test/Player_Animations_Test.lmf";
    if (!std::filesystem::exists(p))
        GTEST_SKIP() << "content not generated";
    Model m(p.string(), "Player_Animations_Test.lmf");
    m.LoadFromFile();
    EXPECT_TRUE(m.loadError.empty()) << m.loadError;
    ASSERT_GE(m.boneCount, 11);
    ASSERT_GE(m.animations.size(), 7u);
    ModelAnimation rest;
    std::vector<const ModelNode*> open{m.rootNode.get()};
    while (!open.empty())
    {
        const ModelNode* n = open.back();
        open.pop_back();
        // Children are pushed before the bone check, so a bone below a node that is not a bone is
        // still reached.
        for (const auto& c : n->children)
            open.push_back(c.get());
        if (!m.boneMap.count(n->name))
            continue;
        NodeAnimation c;
        c.nodeName = n->name;
        // The channel carries the translation alone, without rotation or scale keys, so the
        // identity is the right result for a rest pose whose nodes are neither rotated nor scaled.
        c.positionKeys = {{0.0, n->transformation.GetTranslation()}};
        rest.channels.push_back(c);
    }
    ASSERT_EQ(rest.channels.size(), size_t(m.boneCount));
    std::vector<Mat4> bones(size_t(m.boneCount), Mat4::Identity());
    m.ComputeBoneTransforms(0.0f, rest, m.rootNode.get(), Mat4::Identity(), bones);
    for (const Mat4& b : bones)
        ExpectMatrix(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "rest");
}

TEST(ModelAnimation, ChannelLookupTakesTheLastAndOneKeyHoldsEverywhere)
{
    ModelAnimation a;
    // Channel 0 has the same name but no keys, so the pointer check shows which of the two was
    // found. The single key at time 3 is sampled before, at and after its time, where there is no
    // second key to form a span.
    a.channels.resize(2);
    a.channels[0].nodeName = a.channels[1].nodeName = "N";
    a.channels[1].positionKeys = {{3.0, Vec3(7, 8, 9)}};
    const NodeAnimation* ch = Model::FindChannel(a, "N");
    ASSERT_EQ(ch, &a.channels[1]);
    EXPECT_EQ(Model::FindChannel(a, "M"), nullptr);
    for (float t : {0.0f, 3.0f, 100.0f})
        EXPECT_EQ(ComputeInterpolatedPosition(t, *ch), Vec3(7, 8, 9));
    EXPECT_EQ(ComputeInterpolatedScale(1.0f, *ch), Vec3(1, 1, 1)); // no keys: no scaling
}
} // namespace
