/*
 * Checks how reflected fields travel to and from XML and how saved entity ids become handles
 * again. A probe struct is filled, serialised into an in-memory document and read back against
 * literal texts, and the real components then go through a generic round trip driven by each
 * class's own variable table. Entity references take a second step: reading only queues the
 * field's address in the HandleRemap singleton, and Resolve patches it later. That table outlives
 * each test, so the tests that count or resolve entries clear it first.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <set>

#include "Engine/Audio/SoundComponent.h"
#include "Engine/Entity/HandleRemap.h"
#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/Camera.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/LightComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/ParticleEmitter.h"
#include "Engine/Graphics/Components/ParticleEmitter_2.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/ButtonComponent.h"
#include "Engine/Physics/ColliderComponent.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "tests/support/ReflectedValues.h"
#include "tests/support/TestEntity.h"

// One field of every value kind, for the conversion cases.
struct ValueProbe
{
    // Brings in Serialize, Deserialize, Variables and GetVariable, which the tests call though the
    // struct neither declares nor inherits them.
    HW_REFLECTED_CLASS(ValueProbe)
public:
    // Most defaults here are neither zero nor empty, so a field that was never read can be told
    // from one whose text was read as zero: bad text turns number into 0, a missing attribute
    // leaves 7.
    std::int32_t number = 7;
    float real = 1.5f;
    bool flag = false;
    Vec2 v2{1.0f, 2.0f};
    Vec3 v3{1.0f, 2.0f, 3.0f};
    Vec4 v4{1.0f, 2.0f, 3.0f, 4.0f};
    std::string text = "old";
    Handle target;
};

// The names given here are also the element names in the document. The flags do not decide what is
// saved: target has none and is still written.
HW_REGISTER_VARIABLES(ValueProbe, HW_VARIABLE(number, TypeCode::Int, VariableFlags::Shown),
                      HW_VARIABLE(real, TypeCode::Float, VariableFlags::Shown),
                      HW_VARIABLE(flag, TypeCode::Bool, VariableFlags::Shown),
                      HW_VARIABLE(v2, TypeCode::Vector2, VariableFlags::Shown),
                      HW_VARIABLE(v3, TypeCode::Vector3, VariableFlags::Shown),
                      HW_VARIABLE(v4, TypeCode::Vector4, VariableFlags::Shown),
                      HW_VARIABLE(text, TypeCode::String, VariableFlags::Shown),
                      HW_VARIABLE(target, TypeCode::EntityRef, VariableFlags::None))

struct EmptyProbe
{
    HW_REFLECTED_CLASS(EmptyProbe)
public:
    // Left out of the registration below, so neither Serialize nor GetVariable may know about it.
    int untouched = 3;
};
HW_REGISTER_VARIABLES(EmptyProbe)

namespace
{
// An element <Root><N N="text"/></Root> read into a fresh probe.
ValueProbe ReadOne(const char* name, const char* text)
{
    XMLHandle root = MemoryRoot();
    // A scalar's element and attribute both carry the variable's name, so number with "42" becomes
    // <number number="42"/>.
    root.GetOrAddChild(name, 1).SetAttribute(name, text);
    ValueProbe probe;
    // The callers pass number, flag or real. A target element would queue the address of this
    // local probe for a later Resolve.
    probe.Deserialize(root);
    return probe;
}
} // namespace

// Reading stops at the first character that does not fit, so 12abc gives 12 and abc gives 0, and
// values beyond 32 bits clamp to the nearer limit instead of wrapping. Text without a number still
// overwrites the default 7 with 0, unlike a missing attribute.
TEST(ReflectionConversions, IntegersFollowPugixmlRules)
{
    const struct
    {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"42", 42},
        {"-17", -17},
        {"0x1F", 31},
        {"0X1f", 31},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  8", 8},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOne("number", c.text).number, c.expected) << "text '" << c.text << "'";
}

// The first character alone decides: True and Yes count, while 2 is false although it is not zero.
TEST(ReflectionConversions, BoolsAreTrueOnlyForLeadingOneTOrY)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"1", true},  {"true", true},   {"True", true}, {"Yes", true}, {"y", true},
        {"0", false}, {"false", false}, {"2", false},   {"", false},   {"no", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadOne("flag", c.text).flag, c.expected) << "text '" << c.text << "'";
}

// Six fixed decimals limit what survives a save: 0.0000001 is written as 0.000000 and comes back
// as 0.
TEST(ReflectionConversions, FloatsAreReadByStrtodAndWrittenWithSixDecimals)
{
    const struct
    {
        const char* text;
        float expected;
    } reads[] = {
        {"0.5", 0.5f}, {"-2", -2.0f}, {"3.25xyz", 3.25f}, {"abc", 0.0f}, {"", 0.0f}, {"1e3", 1000.0f},
    };
    for (const auto& c : reads)
        EXPECT_EQ(ReadOne("real", c.text).real, c.expected) << "text '" << c.text << "'";
    // The value fits a double but no float, so narrowing has to end in infinity.
    EXPECT_TRUE(std::isinf(ReadOne("real", "1e300").real)) << "out of float range";

    const struct
    {
        float value;
        const char* text;
    } writes[] = {
        {0.1f, "0.100000"},
        {0.5f, "0.500000"},
        {-2.0f, "-2.000000"},
        {0.0000001f, "0.000000"},
    };
    for (const auto& c : writes)
    {
        XMLHandle root = MemoryRoot();
        ValueProbe probe;
        probe.real = c.value;
        probe.Serialize(root);
        EXPECT_EQ(AttributeOf(root, "real", "real"), c.text);
        ValueProbe back;
        back.Deserialize(root);
        // Compared with the written text and not with c.value, because digits dropped by the six
        // decimals cannot come back.
        EXPECT_FLOAT_EQ(back.real, std::strtof(c.text, nullptr));
    }
}

// Float text is read to the very bit strtod gives, narrowed to float: the
// forms the writer prints, their edges, and everything strtod alone reads.
TEST(ReflectionConversions, FloatTextReadsAsStrtodToTheBit)
{
    auto strtodBits = [](const char* text) {
        const double d = std::strtod(text, nullptr);
        // Casting a double outside the float range is undefined, so anything beyond the largest
        // float is turned into infinity by hand. 3.4028235e38 lies just above that limit and
        // becomes infinity, though rounding to nearest would give the largest float. A nan fails
        // both comparisons and goes through the cast.
        const float f = d > 3.4028234663852886e38 ? INFINITY : d < -3.4028234663852886e38 ? -INFINITY : float(d);
        return std::bit_cast<std::uint32_t>(f);
    };
    auto check = [&](const char* text) {
        // Bits are compared because == would accept 0.0 for -0.0 and would never match a nan with
        // itself.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PropertySerializer::ParseFloat(text)), strtodBits(text))
            << "text '" << text << "'";
    };
    // These cover signed zero, a missing digit on either side of the point, digit counts around
    // fifteen and sixteen, and integers one past the exact range of float (16777217 is 2^24 + 1)
    // and of double (9007199254740993 is 2^53 + 1), where a wrong rounding step shows. The rest
    // are forms the writer does not print for finite values, such as blanks, a plus sign,
    // exponents, hex and names.
    const char* const edges[] = {"-0.000000",
                                 "0.000000",
                                 "0.1",
                                 "0.100000",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "00012.5000",
                                 "123456789012345",
                                 "1234567890123456",
                                 "12345678.9012345",
                                 "0.000000000000001",
                                 "9007199254740993",
                                 "16777217",
                                 "-16777217.0",
                                 ".",
                                 "-",
                                 "",
                                 "1.2.3",
                                 " 1.5",
                                 "+1.5",
                                 "1.5 ",
                                 "3.4028235e38",
                                 "nan",
                                 "inf",
                                 "0x10",
                                 "1e-50",
                                 "-3.4028236e38"};
    for (const char* text : edges)
        check(text);
    // Numbers as the writer prints them, and plain digit strings of every
    // length with the point anywhere.
    std::mt19937 random(7);
    // The longest text is the largest negative float in %.6f form: a sign, 39 digits, the point
    // and six decimals, 47 characters plus the terminator.
    char text[64];
    for (int i = 0; i < 20000; ++i)
    {
        // Random bits instead of a random range, so that tiny, huge and denormal values all turn
        // up. Infinities and nans are skipped, and that round's digit string with them.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
        check(text);
        const int digits = 1 + static_cast<int>(random() % 16);
        // Runs from 0 to digits inclusive. With three digits, 0 gives .123, 1 gives 1.23, and 3 is
        // never reached by the loop below, which leaves a plain 123.
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        // snprintf returns the length it wrote, so n starts at 1 behind a minus sign and at 0
        // without one.
        int n = random() % 2 ? 0 : std::snprintf(text, sizeof text, "-");
        for (int d = 0; d < digits; ++d)
        {
            if (d == point)
                text[n++] = '.';
            text[n++] = static_cast<char>('0' + random() % 10);
        }
        text[n] = '\0';
        check(text);
    }
}

TEST(ReflectionConversions, WrittenFormsOfEveryKind)
{
    XMLHandle root = MemoryRoot();
    ValueProbe probe;
    // Spelt as a difference because 2147483648 does not fit an int, and the minus would be applied
    // only after the literal got a wider type.
    probe.number = -2147483647 - 1;
    probe.flag = true;
    probe.v3 = Vec3(1.0f, -0.5f, 2.0f);
    // Holds characters that XML text must escape. The tree keeps them as they are, since pugixml
    // escapes only when it writes a document out.
    probe.text = "a<b & \"c\"";
    probe.Serialize(root);
    EXPECT_EQ(AttributeOf(root, "number", "number"), "-2147483648");
    EXPECT_EQ(AttributeOf(root, "flag", "flag"), "1");
    EXPECT_EQ(AttributeOf(root, "v3", "x"), "1.000000");
    EXPECT_EQ(AttributeOf(root, "v3", "y"), "-0.500000");
    EXPECT_EQ(AttributeOf(root, "v3", "z"), "2.000000");
    // A Vec3 writes its own three axes and no empty fourth one.
    EXPECT_EQ(AttributeOf(root, "v3", "w"), "<missing>");
    EXPECT_EQ(AttributeOf(root, "text", "text"), "a<b & \"c\"");
    EXPECT_EQ(AttributeOf(root, "target", "target"), "0") << "no entity is written as id 0";

    pugi::xml_node v4 = root.node.child("v4");
    std::string order;
    // Joining the names checks the order of the axes and the absence of further attributes in one
    // comparison.
    for (pugi::xml_attribute a : v4.attributes())
        order += a.name();
    EXPECT_EQ(order, "xyzw");
}

// Covers three kinds of gap: no element at all (text), an element without its attribute (number),
// and a vector with some axes only, where y becomes 9 while x and z stay 1 and 3.
TEST(ReflectionConversions, MissingElementsAndAttributesLeaveValuesUnchanged)
{
    XMLHandle root = MemoryRoot();
    root.GetOrAddChild("v3", 1).SetAttribute("y", "9");
    root.GetOrAddChild("number", 1); // element without its attribute
    root.GetOrAddChild("Unrelated", 1).SetAttribute("Unrelated", "1");
    ValueProbe probe;
    probe.Deserialize(root);
    EXPECT_EQ(probe.v3, Vec3(1.0f, 9.0f, 3.0f));
    EXPECT_EQ(probe.number, 7);
    EXPECT_EQ(probe.text, "old");
    EXPECT_TRUE(root.node.child("Unrelated")) << "elements of no variable stay in the document";
}

// Each variable comes from the first element of its name, and a vector's
// axes from their first attributes, in any order; other attributes, and axes
// the type does not have, are ignored.
TEST(ReflectionConversions, VectorAxesComeFromTheirFirstAttribute)
{
    XMLHandle root = MemoryRoot();
    pugi::xml_node v2 = root.GetOrAddChild("v2", 1).node;
    v2.append_attribute("z") = "7"; // not an axis of a Vec2
    v2.append_attribute("y") = "5";
    v2.append_attribute("xx") = "8";
    pugi::xml_node v3 = root.GetOrAddChild("v3", 1).node;
    // The axes stand in reverse order and y is absent, so reading by position instead of by name
    // would give wrong values.
    v3.append_attribute("z") = "6";
    v3.append_attribute("x") = "4";
    v3.append_attribute("x") = "9"; // a second x is not read
    pugi::xml_node v4 = root.GetOrAddChild("v4", 1).node;
    v4.append_attribute("w") = "-1";
    v4.append_attribute("") = "3";
    // A second element of a variable's name is not read, nor one without
    // the variable's attribute that comes first.
    root.node.append_child("v3").append_attribute("y") = "9";
    root.node.append_child("real");
    root.node.append_child("real").append_attribute("real") = "4.5";
    ValueProbe probe;
    probe.Deserialize(root);
    // x keeps its default 1: the attribute xx must not pass for x because of its first letter, and
    // z is no axis here.
    EXPECT_EQ(probe.v2, Vec2(1.0f, 5.0f));
    EXPECT_EQ(probe.v3, Vec3(4.0f, 2.0f, 6.0f));
    EXPECT_EQ(probe.v4, Vec4(1.0f, 2.0f, 3.0f, -1.0f));
    EXPECT_EQ(probe.real, 1.5f);
}

// Writing looks for an element of the variable's name before it adds one. Saving over an older
// document therefore updates known values where they stand and keeps elements and attributes that
// belong to no variable.
TEST(ReflectionConversions, SerialisingOverAnOlderCopyOverwritesInPlace)
{
    XMLHandle root = MemoryRoot();
    root.GetOrAddChild("Retired", 1).SetAttribute("Retired", "5");
    XMLHandle old = root.GetOrAddChild("number", 1);
    old.SetAttribute("number", "1");
    old.SetAttribute("note", "kept");
    ValueProbe probe;
    probe.number = 99;
    probe.Serialize(root);
    // Written twice on purpose: a writer that appended without looking would leave more than one
    // number element.
    probe.Serialize(root);

    // children() yields a forward range without a size, so the elements are counted by walking it.
    const auto range = root.node.children("number");
    const auto numbers = std::distance(range.begin(), range.end());
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(AttributeOf(root, "number", "number"), "99");
    EXPECT_EQ(AttributeOf(root, "number", "note"), "kept");
    EXPECT_EQ(AttributeOf(root, "Retired", "Retired"), "5");
    EXPECT_EQ(std::string(root.node.first_child().name()), "Retired") << "the older element keeps its place";
}

TEST(ReflectionConversions, NullElementAndEmptyTableDoNothing)
{
    ValueProbe probe;
    // A default handle refers to no node, and both directions must accept that without touching
    // the probe.
    XMLHandle none;
    probe.Serialize(none);
    // Moved away from the default 7, so that resetting the probe would show as well as reading
    // into it.
    probe.number = 5;
    probe.Deserialize(none);
    EXPECT_EQ(probe.number, 5);

    XMLHandle root = MemoryRoot();
    // The reference sits in the root and not in the child asked for below. A pending entry would
    // mean that Deserialize had fallen back to the wrong element.
    root.GetOrAddChild("target", 1).SetAttribute("target", "3");
    XMLHandle missing = root.Child("NoSuchComponent");
    HandleRemap::Instance().Clear();
    probe.Deserialize(missing);
    EXPECT_EQ(HandleRemap::Instance().PendingCount(), 0u);

    EmptyProbe empty;
    EXPECT_TRUE(EmptyProbe::Variables().empty());
    empty.Serialize(root);
    EXPECT_EQ(root.node.child("untouched"), pugi::xml_node());
    EXPECT_EQ(empty.GetVariable("untouched"), nullptr);
    EXPECT_EQ(probe.GetVariable("Number"), nullptr) << "names are case-sensitive";
    // GetVariable returns the address of the field itself, not of a copy, which is what lets the
    // round trip below fill fields through it.
    EXPECT_EQ(probe.GetVariable("number"), &probe.number);
}

TEST(ReflectionTables, EveryUsedTypeCodeHasWriterAndReader)
{
    // The sizes are compared as well as the single codes, so an entry outside this set fails the
    // test just as a missing one does. 0 and 9 are the gaps and must stay without a writer.
    const std::set<int> codes = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
    EXPECT_EQ(XMLWriters.size(), codes.size());
    EXPECT_EQ(XMLReaders.size(), codes.size());
    for (int code : codes)
    {
        EXPECT_EQ(XMLWriters.count(static_cast<std::uint8_t>(code)), 1u) << code;
        EXPECT_EQ(XMLReaders.count(static_cast<std::uint8_t>(code)), 1u) << code;
    }
    EXPECT_EQ(XMLWriters.count(0), 0u);
    EXPECT_EQ(XMLWriters.count(9), 0u);
}

// ---------------------------------------------------------------------------
// Round trip over the reflected variables of every component class: each
// variable gets a distinct non-default value through GetVariable and its type
// code, is written, and read into a fresh component. A wrong offset or type
// code shows up as a value that does not come back.

namespace
{
using ReflectedValues::Same;
using ReflectedValues::SetDistinct;

// A fresh object of T: a component on its own entity, or a plain record.
template <class T>
struct Holder
{
    // Call this once per holder, since for a component every call runs AddComponent again. The
    // result must not outlive the holder.
    T* Get()
    {
        // Has to be decided at compile time: a plain record must not instantiate AddComponent, and
        // for a component plain is a char whose address is no T*.
        if constexpr (std::is_constructible_v<T, Entity*>)
            return entity->AddComponent<T>();
        else
            return &plain;
    }
    TestEntity entity;
    // A char takes the place of T when T is a component, so that no second T is built outside an
    // entity.
    std::conditional_t<std::is_constructible_v<T, Entity*>, char, T> plain{};
};

// ownForm: the class writes its own XML form instead of one child per
// variable, so only the values are compared.
template <class T>
void RoundTrip(std::size_t expectedVariables, bool ownForm = false)
{
    const VariableMap& variables = T::Variables();
    // Pins the length of the registration list, so a variable that is added or dropped fails here
    // until the expected count is changed with it. Without this, a dropped one would go unnoticed,
    // as the loops visit only what is registered.
    ASSERT_EQ(variables.size(), expectedVariables) << "registration list of " << TypeName<T>();

    Holder<T> source;
    T* original = source.Get();
    ASSERT_NE(original, nullptr);
    int i = 0;
    std::set<std::int32_t> offsets;
    for (const auto& [name, info] : variables)
    {
        // Two names on one offset would describe the same field, and the later value would
        // silently replace the earlier one.
        EXPECT_TRUE(offsets.insert(info.offset).second) << name << " shares an offset";
        void* field = original->GetVariable(name);
        ASSERT_NE(field, nullptr) << name;
        // The running index gives each variable its own value, so two fields of the same type that
        // were swapped on the way do not compare equal.
        SetDistinct(info.typeCode, field, i++);
    }

    XMLHandle root = MemoryRoot();
    original->Serialize(root);
    if (!ownForm)
        for (const auto& [name, info] : variables)
            EXPECT_TRUE(root.node.child(name.c_str())) << name << " was not written";

    // The copy starts from defaults, so a variable that is written but never read keeps its
    // default and differs from the original.
    Holder<T> target;
    T* copy = target.Get();
    copy->Deserialize(root);
    for (const auto& [name, info] : variables)
        EXPECT_TRUE(Same(info.typeCode, original->GetVariable(name), copy->GetVariable(name)))
            << TypeName<T>() << "::" << name << " did not come back";
}

struct RoundTripCase
{
    const char* name;
    // A value parameter cannot carry a type, so each case wraps the call of RoundTrip for its
    // class in a lambda.
    std::function<void()> run;
};

class ComponentRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{};
} // namespace

TEST_P(ComponentRoundTrip, EveryVariableComesBack)
{
    // A failed ASSERT inside RoundTrip returns from that function only, so nothing that relies on
    // its success may follow here.
    GetParam().run();
}

// Each number is the count of variables registered for the class and changes together with that
// list. SoundComponent passes true because its XML is not one child per variable. The last lambda
// turns the name into the test's suffix, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Components, ComponentRoundTrip,
    ::testing::Values(RoundTripCase{"Transform", [] { RoundTrip<Transform>(7); }},
                      RoundTripCase{"ModelRenderer", [] { RoundTrip<ModelRenderer>(16); }},
                      RoundTripCase{"ParticleEmitter", [] { RoundTrip<ParticleEmitter>(8); }},
                      RoundTripCase{"ParticleEmitter_2", [] { RoundTrip<ParticleEmitter_2>(23); }},
                      RoundTripCase{"BillboardComponent", [] { RoundTrip<BillboardComponent>(10); }},
                      RoundTripCase{"UIRenderer", [] { RoundTrip<UIRenderer>(11); }},
                      RoundTripCase{"FontComponent", [] { RoundTrip<FontComponent>(8); }},
                      RoundTripCase{"Camera", [] { RoundTrip<Camera>(2); }},
                      RoundTripCase{"LightComponent", [] { RoundTrip<LightComponent>(9); }},
                      RoundTripCase{"ButtonComponent", [] { RoundTrip<ButtonComponent>(1); }},
                      RoundTripCase{"RigidBodyComponent", [] { RoundTrip<RigidBodyComponent>(9); }},
                      RoundTripCase{"ColliderComponent", [] { RoundTrip<ColliderComponent>(6); }},
                      RoundTripCase{"SoundComponent", [] { RoundTrip<SoundComponent>(1, true); }},
                      RoundTripCase{"SoundEntry", [] { RoundTrip<SoundEntry>(4); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComponentVariables, FlagsAndCodesOfSelectedEntries)
{
    // Flags select what the inspector shows; a few that differ from the
    // common "shown" pin the tables down.
    const struct
    {
        // FindVariable needs no object, so the tables can be inspected without creating an entity.
        const VariableInfo* info;
        std::uint8_t code;
        // Compared with literal numbers, so giving a flag another value fails here too, while the
        // type codes are compared by name.
        std::uint32_t flags;
    } cases[] = {
        {Transform::FindVariable("local_"), TypeCode::Bool, 0x0},
        {Transform::FindVariable("ltrans_"), TypeCode::Vector3, 0x22},
        {ModelRenderer::FindVariable("m_modelName"), TypeCode::String, 0x0},
        {ModelRenderer::FindVariable("m_tintColor"), TypeCode::Vector4, 0xa},
        {BillboardComponent::FindVariable("m_alpha"), TypeCode::Float, 0x6},
        {BillboardComponent::FindVariable("m_textureName"), TypeCode::AssetName, 0x2},
        {ParticleEmitter_2::FindVariable("Emitter_Type"), TypeCode::Enum, 0x2},
        {ParticleEmitter_2::FindVariable("Blend_Ratio"), TypeCode::Float, 0x6},
        {FontComponent::FindVariable("Letters_Per_Sec"), TypeCode::Int, 0x2},
        {UIRenderer::FindVariable("m_depth"), TypeCode::Float, 0x2},
    };
    for (const auto& c : cases)
    {
        // An unknown name yields null, which the next two checks would dereference.
        ASSERT_NE(c.info, nullptr);
        EXPECT_EQ(c.info->typeCode, c.code);
        EXPECT_EQ(c.info->flags, c.flags);
    }
    EXPECT_EQ(Transform::FindVariable("position"), nullptr);
    EXPECT_EQ(BillboardComponent::FindVariable("m_depth"), nullptr);
}

// m_depth is a variable of UIRenderer and not of BillboardComponent, so its element is passed over
// and the m_alpha after it is still read.
TEST(ComponentVariables, BillboardIgnoresTheDepthOfAUIElement)
{
    XMLHandle root = MemoryRoot();
    root.GetOrAddChild("m_depth", 1).SetAttribute("m_depth", "5");
    root.GetOrAddChild("m_alpha", 1).SetAttribute("m_alpha", "0.25");
    TestEntity e;
    BillboardComponent* billboard = e->AddComponent<BillboardComponent>();
    billboard->Deserialize(root);
    EXPECT_EQ(billboard->m_alpha, 0.25f);
    EXPECT_TRUE(billboard->m_active) << "a billboard without a stored value is active";
}

TEST(HandleRemapTable, ReferencesResolveWithinOneLoadAndUnknownIdsGoNull)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    TestEntity first, second;
    Handle a, b, c;
    c = first.handle; // must be overwritten with null
    remap.AddEntity(42, first.handle);
    remap.AddEntity(42, second.handle); // the first one read keeps the id
    // References are queued by address, so a, b and c must stay where they are until Resolve
    // writes to them. Several references may share one id.
    remap.AddReference(42, &a);
    remap.AddReference(42, &b);
    remap.AddReference(7, &c);
    remap.Resolve();
    EXPECT_EQ(a, first.handle);
    EXPECT_EQ(b, first.handle);
    EXPECT_EQ(c, Handle{});
    // Resolving also empties both lists, which keeps the ids of one load from matching references
    // of the next.
    EXPECT_EQ(remap.PendingCount(), 0u);
    EXPECT_EQ(remap.EntityCount(), 0u);

    // Starts with a real handle other than the one under id 1, so both a patch and a reset to null
    // would show.
    Handle dropped = second.handle;
    remap.AddEntity(1, first.handle);
    remap.AddReference(1, &dropped);
    remap.Clear();
    remap.Resolve();
    EXPECT_EQ(dropped, second.handle) << "cleared references are never patched";

    Handle gone;
    remap.AddReference(1, &gone);
    // Takes an address and a length in bytes. A field that goes away before Resolve has to be
    // withdrawn like this, or its old address would be written to.
    remap.Forget(&gone, sizeof gone);
    EXPECT_EQ(remap.PendingCount(), 0u);
}

// Files from other tools, pasted entities and undo enter ids in any order:
// every reference still finds the first entity entered under its id, and
// ids between, before and after the known ones go null.
TEST(HandleRemapTable, IdsEnteredInAnyOrderResolveToTheFirstEntered)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    // The digit in each name is the id it is entered under. Id 3 is entered twice, and e3Later
    // must lose.
    TestEntity e5, e3, e9, e3Later, e1;
    remap.AddEntity(5, e5.handle);
    remap.AddEntity(3, e3.handle);
    remap.AddEntity(9, e9.handle);
    remap.AddEntity(3, e3Later.handle);
    remap.AddEntity(1, e1.handle);
    // The references are unsorted and partly repeated. Ids 0, 4 and 12 lie before, between and
    // after the known 1, 3, 5 and 9, so a search that settles for a neighbour would be caught at
    // either end and in the middle.
    const std::pair<std::uint32_t, Handle> expected[] = {
        {9, e9.handle}, {4, Handle{}}, {3, e3.handle}, {1, e1.handle}, {12, Handle{}},
        {5, e5.handle}, {0, Handle{}}, {3, e3.handle}, {9, e9.handle},
    };
    // A fixed array, because the queued addresses must hold until Resolve; a growing vector could
    // move its elements.
    Handle slots[std::size(expected)];
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        slots[i] = e5.handle; // overwritten, null included
        remap.AddReference(expected[i].first, &slots[i]);
    }
    remap.Resolve();
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(slots[i], expected[i].second) << "reference to id " << expected[i].first;
}

TEST(HandleRemapTable, EntityReferenceVariablesQueueAndResolve)
{
    HandleRemap& remap = HandleRemap::Instance();
    remap.Clear();
    TestEntity referenced;
    XMLHandle root = MemoryRoot();
    ValueProbe probe;
    probe.target = referenced.handle;
    probe.Serialize(root);
    // What is saved is the entity's own id and not the handle, so the link can be rebuilt when a
    // load hands out new handles.
    EXPECT_EQ(AttributeOf(root, "target", "target"), std::to_string(referenced->entityID));

    ValueProbe loaded;
    loaded.Deserialize(root);
    EXPECT_EQ(loaded.target, Handle{}) << "patched only on resolve";
    // Entered after the reference to it was read: the order does not matter, as matching waits for
    // Resolve.
    remap.AddEntity(static_cast<std::uint32_t>(referenced->entityID), referenced.handle);
    remap.Resolve();
    EXPECT_EQ(loaded.target, referenced.handle);
}
