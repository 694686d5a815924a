#pragma once

// Changes, records, undoes and redoes every recordable variable of a script
// class through the action of its registered value type.

#include <cstring>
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

// The record of a variable's value before an edit, through the data action
// instance of class T and value type V. The only step that needs the class.
using RecordFn = void (*)(Handle entity, const std::string& name, const void* before);
template <class T, class V>
void RecordBefore(Handle entity, const std::string& name, const void* before)
{
    UMRManager::Instance().RecordDataAction<T, V>(entity, name, *static_cast<const V*>(before), false);
}

// What the round trips need of one class: its variables' addresses by name
// and its record per value type.
struct ClassSteps
{
    void* (*variable)(void* script, const std::string& name);
    RecordFn integer, real, boolean, vec2, vec3, vec4, text;
};
template <class T>
ClassSteps StepsOf()
{
    return {[](void* script, const std::string& name) { return static_cast<T*>(script)->GetVariable(name); },
            &RecordBefore<T, int>,
            &RecordBefore<T, float>,
            &RecordBefore<T, bool>,
            &RecordBefore<T, Vec2>,
            &RecordBefore<T, Vec3>,
            &RecordBefore<T, Vec4>,
            &RecordBefore<T, std::string>};
}

class ScriptGroupsTest : public UndoDataFixture
{
protected:
    // Every variable of class T that an editor can record, through the
    // instance of its registered value type. Only the record calls depend on
    // the class; the walk and the checks are shared by all classes, which
    // keeps the group files quick to build.
    template <class T>
    void RoundTripClass(Tally& tally)
    {
        Handle entity = NewEntity();
        T* script = AddScript<T>(entity);
        ASSERT_NE(script, nullptr) << TypeName<T>();
        RoundTripVariables(tally, TypeName<T>(), entity, script, T::Variables(), StepsOf<T>());
    }

    static void RoundTripVariables(Tally& tally, const std::string& className, Handle entity, void* script,
                                   const VariableMap& variables, const ClassSteps& steps)
    {
        ++tally.classes;
        for (const auto& [name, info] : variables)
        {
            ++tally.variables;
            const std::string trace = className + "::" + name;
            void* live = steps.variable(script, name);
            switch (info.typeCode)
            {
            case TypeCode::Int:
            case TypeCode::Enum:
            case TypeCode::IntEditor:
                RoundTrip<int>(trace, entity, name, live, steps.integer);
                break;
            case TypeCode::Float:
                RoundTrip<float>(trace, entity, name, live, steps.real);
                break;
            case TypeCode::Bool:
                RoundTrip<bool>(trace, entity, name, live, steps.boolean);
                break;
            case TypeCode::Vector2:
                RoundTrip<Vec2>(trace, entity, name, live, steps.vec2);
                break;
            case TypeCode::Vector3:
                RoundTrip<Vec3>(trace, entity, name, live, steps.vec3);
                break;
            case TypeCode::Vector4:
                RoundTrip<Vec4>(trace, entity, name, live, steps.vec4);
                break;
            case TypeCode::String:
            case TypeCode::AssetName:
                RoundTrip<std::string>(trace, entity, name, live, steps.text);
                break;
            default:
                --tally.variables; // entity references have no data action
            }
        }
    }

    // One variable: change it, record, undo, redo.
    template <class V>
    static void RoundTrip(const std::string& trace, Handle entity, const std::string& name, void* address,
                          RecordFn record)
    {
        V* live = static_cast<V*>(address);
        const V before = live ? *live : V{};
        const V after = Other(before);
        SCOPED_TRACE(trace);
        ASSERT_TRUE(live != nullptr);
        *live = after;
        record(entity, name, &before);
        ASSERT_EQ(Undo().undoStack.size(), 1u);
        ASSERT_TRUE(Undo().Undo());
        EXPECT_TRUE(Same(*live, before));
        ASSERT_TRUE(Undo().Redo());
        EXPECT_TRUE(Same(*live, after));
        Undo().Clear();
    }
};
} // namespace script_groups
