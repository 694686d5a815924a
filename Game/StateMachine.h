#pragma once
// A small finite-state machine. The states and their prioritised transitions
// are registered once per owner type in a static table; every owner carries
// only its current state.
//
//     StateMachine<Walker>::AddState(0, {nullptr, &Walker::Wait, nullptr});
//     StateMachine<Walker>::AddState(1, {&Walker::OnGo, &Walker::Go, nullptr});
//     StateMachine<Walker>::AddTransition(0, 1, &Walker::Ready, 0);
//     StateMachine<Walker> machine(&walker);   // current id 0
//     machine.SetState(machine.currentId);
//     machine.Update();  // Wait, then Ready? -> exit 0, enter 1
//
// Must stay true: the table is written only while it is built (main thread,
// before any machine runs); a state's enter, update and exit slots are always
// callable, so Update needs no checks of its own.
#include <map>
#include <set>

#include "Engine/Core/ErrorLog.h"

template <class T>
class StateMachine
{
public:
    using Condition = bool (*)(T*);
    using EnterFunction = void (*)(T*, int previous);
    using UpdateFunction = void (*)(T*);
    using ExitFunction = void (*)(T*, int next);

    struct Transition
    {
        int target = 0;
        Condition condition = nullptr;
        int priority = 0;
        // Ordered and unique by priority: lower values are tried first.
        bool operator<(const Transition& other) const { return priority < other.priority; }
    };

    struct State
    {
        State() = default;
        // A null function stands for one that does nothing.
        State(EnterFunction enter, UpdateFunction update, ExitFunction exit)
            : enter(enter ? enter : &NoEnter), update(update ? update : &NoUpdate), exit(exit ? exit : &NoExit)
        {}

        EnterFunction enter = &NoEnter;
        UpdateFunction update = &NoUpdate;
        ExitFunction exit = &NoExit;
        std::set<Transition> transitions;
    };

    using Table = std::map<int, State>;

    explicit StateMachine(T* owner) : owner(owner) {}

    // The owner type's shared table.
    static Table& States()
    {
        static Table table;
        return table;
    }

    static void AddState(int id, State state) { States()[id] = std::move(state); }

    // A transition whose priority the state already has is dropped.
    static void AddTransition(int from, int to, Condition condition, int priority)
    {
        auto state = FindState(from);
        if (state == States().end())
        {
            HW_LOG("StateMachine:: Invalid State");
            return;
        }
        state->second.transitions.insert(Transition{to, condition, priority});
    }

    static typename Table::iterator FindState(int id) { return States().find(id); }

    // Makes a registered state current without calling its enter function.
    // An unregistered id is logged and leaves the machine as it was.
    void SetState(int id)
    {
        auto state = FindState(id);
        if (state == States().end())
        {
            HW_LOG("StateMachine:: State Not Found");
            return;
        }
        currentId = id;
        current = &state->second;
    }

    // One tick: the state's update, then at most one transition (the first
    // true one by ascending priority) with exit and enter.
    void Update()
    {
        if (!current)
            return;
        const int old = currentId;
        State* oldState = current;
        oldState->update(owner);

        int next = old;
        for (const Transition& transition : oldState->transitions)
        {
            if (transition.condition && transition.condition(owner))
            {
                next = transition.target;
                break;
            }
        }
        if (next == old)
            return;
        if (FindState(next) == States().end())
        {
            HW_LOG("StateMachine:: State Not Found");
            return;
        }
        oldState->exit(owner, next);
        SetState(next);
        current->enter(owner, old);
    }

    int currentId = 0;
    T* owner = nullptr;
    State* current = nullptr;

private:
    static void NoEnter(T*, int) {}
    static void NoUpdate(T*) {}
    static void NoExit(T*, int) {}
};
