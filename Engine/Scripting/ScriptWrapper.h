#pragma once

#include <type_traits>

#include "Engine/Entity/Script.h"

// Type-erased handle of one script class: the script component creates scripts
// of a class known only by id, and the inspector draws a script without
// knowing its class. One Model<T> per class, owned by the registry.
namespace ScriptWrapper
{
// True when the member pointer's class is below Script, i.e. some class
// between Script and the script's own overrides the operation.
template <class MemberPointer>
inline constexpr bool Overridden = !std::is_same_v<MemberPointer, void (Script::*)(double)>;

// The value editors of the reflected variables of class T. The editor sits
// above scripting and installs them; without the editor a script's inspector
// body is only its class's own extras.
template <class T>
inline void (*variableEditor)(T& script) = nullptr;

class Concept
{
public:
    virtual void Edit(Script* script) = 0;
    virtual Script* Create(ScriptComponent* owner) = 0;
    // Which of Script's update operations the class overrides
    // (Script::Hook bits): the others are Script's empty bodies.
    virtual unsigned UpdateHooks() const = 0;

protected:
    // Wrappers live until exit and are never deleted through the interface.
    ~Concept() = default;
};

template <class T>
class Model final : public Concept
{
public:
    // Draws the inspector body of a script of class T: a value editor per
    // shown variable, then the class's own extra widgets.
    void Edit(Script* script) override
    {
        T* typed = static_cast<T*>(script);
        if (variableEditor<T>)
            variableEditor<T>(*typed);
        typed->DrawEditor();
    }

    unsigned UpdateHooks() const override
    {
        return (Overridden<decltype(&T::EarlyUpdate)> ? Script::EarlyHook : 0u) |
               (Overridden<decltype(&T::Update)> ? Script::UpdateHook : 0u) |
               (Overridden<decltype(&T::LateUpdate)> ? Script::LateHook : 0u);
    }

    // A new script with the class's defaults; the caller owns it.
    Script* Create(ScriptComponent* owner) override
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "script memory gives no extended alignment");
        T* script = new T(owner);
        // Script::OnCreate unless the class declares its own.
        T::OnCreate(*script);
        return script;
    }
};
} // namespace ScriptWrapper
