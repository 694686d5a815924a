#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Graphics/Assets/Model.h"

// A cursor over the text of a model file (or one line of it). Every read stays
// inside the text; a read that finds nothing leaves its target unchanged and
// marks the cursor as short.
class LmfStream
{
public:
    explicit LmfStream(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    int Peek() const { return AtEnd() ? -1 : (unsigned char)m_text[m_pos]; }
    void SkipBlanks();
    std::string Word();
    bool Delimiter();
    bool Number(double& out);
    bool Number(float& out);
    bool Unsigned(uint32_t& out);
    // The rest of the current line (without its end), moving past the end.
    std::string_view Line();
    // Skips up to and including the next occurrence of c; false when there is none.
    bool SkipPast(char c);
    size_t Remaining() const { return AtEnd() ? 0 : m_text.size() - m_pos; }
    bool shortRead = false;

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Reader of the text model format: each function reads one list or block.
class ModelLoader
{
public:
    explicit ModelLoader(LmfStream& s) : stream(s) {}

    // Label word, skip past '<', count, rest of line. A wrong label is reported
    // and the count is still read.
    uint32_t ReadHeader(const char* label);
    MeshData ReadMesh();
    std::vector<Vec3> ReadVector3List();
    std::vector<Vec2> ReadVector2List();
    std::vector<std::array<uint32_t, 3>> ReadFaceList();
    std::vector<BoneData> ReadBoneList();
    std::vector<Material> ReadMaterials();
    std::vector<VectorKey> ReadVectorKeyList();
    std::vector<QuatKey> ReadQuatKeyList();
    // A counted list of one-line entries; parse says whether a line was complete.
    template <class T, class Parse>
    std::vector<T> ReadList(const char* header, const char* endFault, const char* lineFault, Parse parse);
    BoneData ReadBone(std::string_view line);
    QuatKey ReadQuatKey(std::string_view line);
    VectorKey ReadVectorKey(std::string_view line);
    ModelAnimation ReadAnimation();
    NodeAnimation ReadNodeAnimation();
    std::unique_ptr<ModelNode> ReadNode(int depth = 0);
    std::string ReadHeaderLine();

    void Fault(const std::string& what);

    LmfStream& stream;
    std::string error;        // the first fault met
    bool lineComplete = true; // whether the last element line held all its values
    static constexpr int kMaxNodeDepth = 256;
    static constexpr size_t kMaxHeaderLine = 1000;
    static constexpr size_t kMaxElementLine = 1000000;

private:
    // A count no bigger than the lines that can still follow.
    size_t Reservable(uint32_t count) const;
};
