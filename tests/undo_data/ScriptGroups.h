#pragma once

// Changes, records, undoes and redoes every recordable variable of a script
// class through the action of its registered value type.

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

#include "Editor/Undo/DataActionClasses.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Scripts/AllScripts.h"
#include "tests/undo_data/UndoDataFixture.h"

// Every class's actions come from the editor library's instances; compiling
// them again here would cost minutes.
#define HW_EXTERN_SCRIPT_ACTIONS(T)                                                                                    \
    HW_DATA_VALUE_TYPES(HW_EXTERN_DATA_ACTION, T)                                                                      \
    extern template T* Entity::GetScript<T>(Handle);

namespace script_groups
{
// A value of V that differs from `v`.
template <class V>
V Other(const V& v)
{
    if constexpr (std::is_same_v<V, bool>)
        return !v;
    else if constexpr (std::is_same_v<V, int>)
        return v + 17;
    else if constexpr (std::is_same_v<V, float>)
        return v + 1.5f;
    else if constexpr (std::is_same_v<V, std::string>)
        return v + "_edited";
    else
    {
        V o = v;
        o.x += 2.0f;
        return o;
    }
}

template <class V>
bool Same(const V& a, const V& b)
{
    if constexpr (std::is_same_v<V, std::string>)
        return a == b;
    else
        return std::memcmp(&a, &b, sizeof(V)) == 0;
}

struct Tally
{
    int classes = 0;
    int variables = 0;
};

class ScriptGroupsTest : public UndoDataFixture
{
protected:
    // One variable: change it, record, undo, redo. Only the typed steps are
    // templates; the checks are shared, which keeps this file quick to build.
    template <class T, class V>
    void RoundTrip(Handle entity, T& script, const std::string& name)
    {
        V* live = static_cast<V*>(script.GetVariable(name));
        const V before = live ? *live : V{};
        const V after = Other(before);
        CheckRoundTrip(
            TypeName<T>() + "::" + name, live != nullptr,
            [&] {
                *live = after;
                Undo().RecordDataAction<T, V>(entity, name, before, false);
            },
            [&] { return Same(*live, before); }, [&] { return Same(*live, after); });
    }

    static void CheckRoundTrip(const std::string& trace, bool found, const std::function<void()>& changeAndRecord,
                               const std::function<bool()>& isBefore, const std::function<bool()>& isAfter)
    {
        SCOPED_TRACE(trace);
        ASSERT_TRUE(found);
        changeAndRecord();
        ASSERT_EQ(Undo().undoStack.size(), 1u);
        ASSERT_TRUE(Undo().Undo());
        EXPECT_TRUE(isBefore());
        ASSERT_TRUE(Undo().Redo());
        EXPECT_TRUE(isAfter());
        Undo().Clear();
    }

    // Every variable of class T that an editor can record, through the
    // instance of its registered value type.
    template <class T>
    void RoundTripClass(Tally& tally)
    {
        Handle entity = NewEntity();
        T* script = AddScript<T>(entity);
        ASSERT_NE(script, nullptr) << TypeName<T>();
        ++tally.classes;
        for (const auto& [name, info] : T::Variables())
        {
            ++tally.variables;
            switch (info.typeCode)
            {
            case TypeCode::Int:
            case TypeCode::Enum:
            case TypeCode::IntEditor:
                RoundTrip<T, int>(entity, *script, name);
                break;
            case TypeCode::Float:
                RoundTrip<T, float>(entity, *script, name);
                break;
            case TypeCode::Bool:
                RoundTrip<T, bool>(entity, *script, name);
                break;
            case TypeCode::Vector2:
                RoundTrip<T, Vec2>(entity, *script, name);
                break;
            case TypeCode::Vector3:
                RoundTrip<T, Vec3>(entity, *script, name);
                break;
            case TypeCode::Vector4:
                RoundTrip<T, Vec4>(entity, *script, name);
                break;
            case TypeCode::String:
            case TypeCode::AssetName:
                RoundTrip<T, std::string>(entity, *script, name);
                break;
            default:
                --tally.variables; // entity references have no data action
            }
        }
    }
};
} // namespace script_groups
