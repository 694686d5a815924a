/*
 * Turns the text of a model file into mesh, material, animation and node records, then has the
 * model build its meshes from them. One cursor moves forward through the text in a fixed block
 * order, so a reader that takes too much or too little shifts every block after it. List entries
 * and header lines are parsed through a second cursor limited to that line, so a broken line
 * cannot eat into the next; the node tree is read straight from the main cursor. Faults do not
 * stop the reading: the first is kept, and loading goes on with what was valid.
 */
#include "Engine/Graphics/Assets/ModelLoader.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "Engine/Platform/FileSystem.h"

namespace
{
// A fixed set of characters, so that parsing does not depend on the locale as isspace does.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

void LmfStream::SkipBlanks()
{
    while (!AtEnd() && IsBlank(m_text[m_pos]))
        ++m_pos;
}

// A word ends only at a blank, so punctuation touching it becomes part of it: "Bone01," comes back
// with its comma. An empty result means the text ran out.
std::string LmfStream::Word()
{
    SkipBlanks();
    size_t start = m_pos;
    while (!AtEnd() && !IsBlank(m_text[m_pos]))
        ++m_pos;
    if (start == m_pos)
        shortRead = true;
    return std::string(m_text.substr(start, m_pos - start));
}

// Takes one non-blank character without looking at which one it is, so brackets and commas are
// checked for presence, not for kind.
bool LmfStream::Delimiter()
{
    SkipBlanks();
    if (AtEnd())
    {
        shortRead = true;
        return false;
    }
    ++m_pos;
    return true;
}

bool LmfStream::Number(double& out)
{
    SkipBlanks();
    const char* first = m_text.data() + m_pos;
    const char* last = m_text.data() + m_text.size();
    // from_chars refuses a leading plus sign, so it is stepped over here.
    if (first < last && *first == '+')
        ++first;
    double v = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr == first)
    {
        shortRead = true;
        return false;
    }
    // The cursor moves just past the digits: "1.5)" yields 1.5 and leaves the bracket for the next
    // Delimiter. After a failure it stays in front of the text that would not parse.
    m_pos = size_t(ptr - m_text.data());
    out = v;
    return true;
}

bool LmfStream::Number(float& out)
{
    double d = 0.0;
    if (!Number(d))
        return false;
    out = float(d);
    return true;
}

// A minus sign or a value above 4294967295 fails and leaves out as it was. "12.5" reads as 12 and
// leaves ".5" for the next read.
bool LmfStream::Unsigned(uint32_t& out)
{
    SkipBlanks();
    const char* first = m_text.data() + m_pos;
    const char* last = m_text.data() + m_text.size();
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr == first)
    {
        shortRead = true;
        return false;
    }
    m_pos = size_t(ptr - m_text.data());
    out = v;
    return true;
}

// The view points into the cursor's text, so that text must outlive it. An empty line and the end
// of the text both give an empty view; only the latter sets shortRead, which is why list readers
// test AtEnd first.
std::string_view LmfStream::Line()
{
    if (AtEnd())
    {
        shortRead = true;
        return {};
    }
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos)
        end = m_text.size();
    std::string_view line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A last line without a line end is still returned, and the cursor then rests at the end of
    // the text.
    m_pos = end < m_text.size() ? end + 1 : end;
    return line;
}

bool LmfStream::SkipPast(char c)
{
    size_t at = AtEnd() ? std::string_view::npos : m_text.find(c, m_pos);
    if (at == std::string_view::npos)
    {
        // A failed search uses up the rest of the text, so loops that test AtEnd stop instead of
        // reading from a wrong place.
        m_pos = m_text.size();
        shortRead = true;
        return false;
    }
    m_pos = at + 1;
    return true;
}

void ModelLoader::Fault(const std::string& what)
{
    if (error.empty())
        error = what;
}

size_t ModelLoader::Reservable(uint32_t count) const
{
    // Every element takes at least one line end, so a count beyond the bytes
    // left is a lie; reserving it would only exhaust memory.
    return std::min<size_t>(count, stream.Remaining() / 2 + 1);
}

// The label must be followed by a blank: "Faces:<2>" is read as one word, which neither matches
// nor leaves its '<' to be found.
uint32_t ModelLoader::ReadHeader(const char* label)
{
    if (stream.Word() != label)
    {
        std::cout << "Wrong deserialize type!" << std::endl;
        Fault(std::string("expected ") + label);
    }
    uint32_t count = 0;
    if (!stream.SkipPast('<') || !stream.Unsigned(count))
    {
        Fault(std::string("no count after ") + label);
        count = 0;
    }
    // Drops what follows the count; otherwise the first entry read by Line would be the tail of
    // the header.
    stream.Line();
    return count;
}

std::string ModelLoader::ReadHeaderLine()
{
    // Exactly one line, even an empty one: skipping line ends here would take
    // the next list's header for this label.
    std::string_view line = stream.Line();
    if (line.size() >= kMaxHeaderLine)
    {
        Fault("header line too long");
        // The main cursor is already past the whole line, so cutting it to 999 characters loses
        // its tail without disturbing the next read.
        line = line.substr(0, kMaxHeaderLine - 1);
    }
    return std::string(line);
}

template <class T, class Parse>
std::vector<T> ModelLoader::ReadList(const char* header, const char* endFault, const char* lineFault, Parse parse)
{
    uint32_t n = ReadHeader(header);
    std::vector<T> list;
    list.reserve(Reservable(n));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (stream.AtEnd())
        {
            Fault(endFault);
            break;
        }
        T value{};
        if (!parse(stream.Line(), value))
            Fault(lineFault);
        // An incomplete entry is kept with whatever parse left in it, so later entries keep their
        // positions and indices into the list still match.
        list.push_back(value);
    }
    return list;
}

std::vector<Vec3> ModelLoader::ReadVector3List()
{
    return ReadList<Vec3>("Vector3:", "file ends inside a vector list", "incomplete vector line",
                          [](std::string_view text, Vec3& v) {
                              LmfStream line(text);
                              return line.Delimiter() && line.Number(v.x) && line.Number(v.y) && line.Number(v.z);
                          });
}

std::vector<Vec2> ModelLoader::ReadVector2List()
{
    return ReadList<Vec2>("Vector2:", "file ends inside a texture-coordinate list",
                          "incomplete texture-coordinate line", [](std::string_view text, Vec2& v) {
                              LmfStream line(text);
                              return line.Delimiter() && line.Number(v.x) && line.Number(v.y);
                          });
}

// An incomplete face keeps its place too, with zeros for the missing corners: "(5 6" becomes 5, 6,
// 0. The indices are not compared with the vertex count here.
std::vector<std::array<uint32_t, 3>> ModelLoader::ReadFaceList()
{
    uint32_t n = ReadHeader("Faces:");
    std::vector<std::array<uint32_t, 3>> list;
    list.reserve(Reservable(n));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (stream.AtEnd())
        {
            Fault("file ends inside a face list");
            break;
        }
        LmfStream line(stream.Line());
        std::array<uint32_t, 3> f{0, 0, 0};
        if (!(line.Delimiter() && line.Unsigned(f[0]) && line.Unsigned(f[1]) && line.Unsigned(f[2])))
            Fault("incomplete face line");
        list.push_back(f);
    }
    return list;
}

// Expects a dropped word, the name, a count after '<', the weights and 16 matrix numbers. Each
// early return hands back what was read so far with lineComplete still false, so the caller must
// test that flag before reading another entry.
BoneData ModelLoader::ReadBone(std::string_view text)
{
    LmfStream line(text);
    BoneData bone;
    lineComplete = false;
    line.Word();
    bone.name = line.Word();
    uint32_t w = 0;
    if (!line.SkipPast('<') || !line.Unsigned(w))
        return bone;
    // Moves from the count to just after the next space character; a tab would not do.
    if (!line.SkipPast(' '))
        return bone;
    bone.weights.reserve(std::min<size_t>(w, line.Remaining() / 4 + 1));
    for (uint32_t i = 0; i < w; ++i)
    {
        // From the second weight on, one separator comes before the opening bracket. In "(3
        // 0.5),(7 0.25)" the reads are '(' 3 0.5 ')' and then ',' '(' 7 0.25 ')'.
        if (i > 0 && !line.Delimiter())
            return bone;
        VertexWeight vw;
        if (!line.Delimiter() || !line.Unsigned(vw.vertex) || !line.Number(vw.weight) || !line.Delimiter())
            return bone;
        bone.weights.push_back(vw);
    }
    if (!line.Delimiter())
        return bone;
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        if (!line.Number(m[i]))
            return bone; // a partial matrix is no matrix: keep the identity
    bone.offset = m;
    lineComplete = true;
    return bone;
}

std::vector<BoneData> ModelLoader::ReadBoneList()
{
    uint32_t n = ReadHeader("Bones:");
    std::vector<BoneData> list;
    list.reserve(Reservable(n));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (stream.AtEnd())
        {
            Fault("file ends inside a bone list");
            break;
        }
        std::string_view line = stream.Line();
        // Length alone only records a fault; the bone is still parsed and kept.
        if (line.size() >= kMaxElementLine)
            Fault("bone line too long");
        BoneData bone = ReadBone(line);
        if (!lineComplete)
            Fault("incomplete bone line");
        list.push_back(std::move(bone));
    }
    return list;
}

// Positions and normals both carry the label "Vector3:", so only their order tells them apart.
// Each of the first three lists has a line of its own before its header, which is read and
// dropped; faces and bones have none.
MeshData ModelLoader::ReadMesh()
{
    MeshData mesh;
    {
        // The string needs a name of its own: the cursor only views it, and a temporary would be
        // gone before the first Word.
        const std::string text = ReadHeaderLine();
        LmfStream line(text);
        line.Word();
        line.Word();
        mesh.name = line.Word();
    }
    {
        const std::string text = ReadHeaderLine();
        LmfStream line(text);
        line.Word();
        line.Word();
        line.Unsigned(mesh.materialIndex);
    }
    ReadHeaderLine();
    mesh.positions = ReadVector3List();
    ReadHeaderLine();
    mesh.normals = ReadVector3List();
    ReadHeaderLine();
    mesh.texCoords = ReadVector2List();
    mesh.faces = ReadFaceList();
    mesh.bones = ReadBoneList();
    return mesh;
}

std::vector<Material> ModelLoader::ReadMaterials()
{
    uint32_t n = ReadHeader("Materials:");
    std::vector<Material> list;
    list.reserve(Reservable(n));
    for (uint32_t i = 0; i < n; ++i)
    {
        if (stream.AtEnd())
        {
            Fault("file ends inside the material list");
            break;
        }
        LmfStream line(stream.Line());
        Material m;
        if (line.Delimiter() && line.Unsigned(m.diffuseCount) && line.Unsigned(m.specularCount) &&
            line.Unsigned(m.normalCount))
        {
            // A path word is expected only where its count is not zero: "[1 0 1 a.png b.png ]"
            // sets diffuse to a.png and normal to b.png. The blank before the closing bracket
            // matters, as Word would otherwise swallow it.
            if (m.diffuseCount)
                m.diffuse = line.Word();
            if (m.specularCount)
                m.specular = line.Word();
            if (m.normalCount)
                m.normal = line.Word();
            if (!line.Delimiter())
                Fault("incomplete material line");
        }
        else
            Fault("incomplete material line");
        list.push_back(std::move(m));
    }
    return list;
}

// The pattern is bracket, time, two delimiters, then x, y, z, as in "(0.5,(1 2 3))". Reading stops
// at the first missing part, and values before it stay in the key.
VectorKey ModelLoader::ReadVectorKey(std::string_view text)
{
    LmfStream line(text);
    VectorKey k;
    lineComplete = line.Delimiter() && line.Number(k.time) && line.Delimiter() && line.Delimiter() &&
                   line.Number(k.value.x) && line.Number(k.value.y) && line.Number(k.value.z);
    return k;
}

QuatKey ModelLoader::ReadQuatKey(std::string_view text)
{
    LmfStream line(text);
    QuatKey k;
    // Read into a temporary, w first, so that a half-read rotation is not mixed with default
    // parts. The time is kept even then.
    Quat q;
    lineComplete = line.Delimiter() && line.Number(k.time) && line.Delimiter() && line.Delimiter() &&
                   line.Number(q.w) && line.Number(q.x) && line.Number(q.y) && line.Number(q.z);
    if (lineComplete)
        k.value = q;
    return k;
}

std::vector<VectorKey> ModelLoader::ReadVectorKeyList()
{
    return ReadList<VectorKey>("VectorKeys:", "file ends inside a key list", "incomplete key line",
                               [this](std::string_view text, VectorKey& k) {
                                   k = ReadVectorKey(text);
                                   return lineComplete;
                               });
}

std::vector<QuatKey> ModelLoader::ReadQuatKeyList()
{
    return ReadList<QuatKey>("QuatKeys:", "file ends inside a key list", "incomplete key line",
                             [this](std::string_view text, QuatKey& k) {
                                 k = ReadQuatKey(text);
                                 return lineComplete;
                             });
}

// Position and scaling keys share the label "VectorKeys:", so swapping the two reads would raise
// no fault. The two states after the name may be missing without one.
NodeAnimation ModelLoader::ReadNodeAnimation()
{
    NodeAnimation ch;
    {
        const std::string text = ReadHeaderLine();
        LmfStream line(text);
        line.Word();
        line.Word();
        ch.nodeName = line.Word();
        if (line.Unsigned(ch.preState))
            line.Unsigned(ch.postState);
    }
    ch.positionKeys = ReadVectorKeyList();
    ch.scalingKeys = ReadVectorKeyList();
    ch.rotationKeys = ReadQuatKeyList();
    return ch;
}

ModelAnimation ModelLoader::ReadAnimation()
{
    ModelAnimation a;
    {
        const std::string text = ReadHeaderLine();
        LmfStream line(text);
        line.Word();
        line.Word();
        a.name = line.Word();
        if (line.Number(a.duration))
            line.Number(a.ticksPerSecond);
    }
    uint32_t c = ReadHeader("NodeAnimations:");
    a.channels.reserve(Reservable(c));
    // Running out of text ends this loop quietly; LoadFromText goes on to ReadNode, which meets
    // the end and records the fault.
    for (uint32_t i = 0; i < c && !stream.AtEnd(); ++i)
        a.channels.push_back(ReadNodeAnimation());
    return a;
}

// Reads a node and, by recursion, its children. A node spans several lines, so it uses the main
// cursor. The unchecked Delimiter calls still count: a missing one sets shortRead, which
// LoadFromText reports as "values missing" if nothing else was wrong.
std::unique_ptr<ModelNode> ModelLoader::ReadNode(int depth)
{
    auto node = std::make_unique<ModelNode>();
    // Limits how deep the recursion goes. The root has depth 0, so depth 256 is still read and 257
    // is refused.
    if (depth > kMaxNodeDepth)
    {
        Fault("node tree too deep");
        return node;
    }
    if (!stream.Delimiter())
    {
        Fault("file ends inside the node tree");
        return node;
    }
    node->name = stream.Word();
    stream.Delimiter();
    Mat4 m;
    bool full = true;
    for (int i = 0; i < 16 && full; ++i)
        full = stream.Number(m[i]);
    // The matrix is stored only when all 16 numbers were there; otherwise the node keeps its
    // default transformation and gets no meshes or children.
    if (full)
        node->transformation = m;
    else
    {
        Fault("node matrix incomplete");
        return node;
    }
    stream.Delimiter();
    uint32_t meshCount = 0;
    if (!stream.SkipPast('<') || !stream.Unsigned(meshCount))
    {
        Fault("node without a mesh count");
        return node;
    }
    stream.Line();
    // The brackets around the mesh indices are expected even when the count is 0.
    stream.Delimiter();
    node->meshIndices.reserve(Reservable(meshCount));
    for (uint32_t i = 0; i < meshCount; ++i)
    {
        uint32_t idx = 0;
        if (!stream.Unsigned(idx))
        {
            Fault("node mesh index missing");
            return node;
        }
        node->meshIndices.push_back(idx);
    }
    stream.Delimiter();
    uint32_t childCount = 0;
    if (!stream.SkipPast('<') || !stream.Unsigned(childCount))
    {
        Fault("node without a child count");
        return node;
    }
    stream.Line();
    for (uint32_t i = 0; i < childCount; ++i)
    {
        if (stream.AtEnd())
        {
            Fault("file ends inside the node tree");
            return node;
        }
        node->children.push_back(ReadNode(depth + 1));
        if (!error.empty() && stream.AtEnd())
            return node;
    }
    stream.Delimiter();
    return node;
}

// The loader holds a reference to this same stream, so the direct Peek and Word calls here and the
// loader's reads move one cursor.
void Model::LoadFromText(const std::string& text)
{
    LmfStream stream(text);
    ModelLoader loader(stream);

    uint32_t m = loader.ReadHeader("Meshes:");
    std::vector<MeshData> meshList;
    // The count comes from the file, so the reservation is capped by the text size: 1600 bytes
    // reserve at most 101 meshes, whatever the header says.
    meshList.reserve(std::min<size_t>(m, text.size() / 16 + 1));
    for (uint32_t i = 0; i < m && !stream.AtEnd(); ++i)
        meshList.push_back(loader.ReadMesh());
    if (meshList.size() < m)
        loader.Fault("file ends before the last mesh");
    meshData = std::move(meshList);

    materials = loader.ReadMaterials();

    // Peek does not skip blanks, so the header must start right after the last material line.
    // Without this section the node tree is not read either, and rootNode stays as it was.
    if (stream.Peek() == 'A')
    {
        uint32_t k = loader.ReadHeader("Animations:");
        std::vector<ModelAnimation> list;
        list.reserve(std::min<size_t>(k, stream.Remaining() / 16 + 1));
        for (uint32_t i = 0; i < k && !stream.AtEnd(); ++i)
            list.push_back(loader.ReadAnimation());
        animations = std::move(list);
        // Drops the one word that stands before the node tree.
        stream.Word();
        rootNode = loader.ReadNode();
    }
    // Looks at the main cursor only; shortfalls inside a single line are seen by that line's own
    // cursor.
    if (loader.error.empty() && stream.shortRead)
        loader.Fault("values missing");
    loadError = loader.error;
    // Runs even after a fault, so the parts that were read still become meshes.
    BuildMeshes();
    Normalize();
}

void Model::LoadFromFile()
{
    // Copied first because modelPath is then cut to its folder: "Models/Tree/tree.lmf" becomes
    // "Models/Tree". After that it no longer names the file, so this can load a model once.
    const std::string fullPath = modelPath;
    size_t slash = modelPath.rfind('/');
    if (slash != std::string::npos)
        modelPath = modelPath.substr(0, slash);
    // Only a regular file is read: a folder or FIFO named like a model is refused.
    std::vector<unsigned char> bytes;
    const Platform::FileRead read = Platform::ReadWholeFile(fullPath, bytes);
    if (!read)
        std::cout << "Opening file for input failed" << std::endl;
    LoadFromText(std::string(bytes.begin(), bytes.end()));
    // Has to come after LoadFromText, which sets loadError itself; a parse fault from missing text
    // would otherwise hide the real cause.
    if (!read)
        loadError = "cannot open " + fullPath + ": the file " + read.Describe();
}
