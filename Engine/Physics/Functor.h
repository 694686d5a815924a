#pragma once

// A bound member function called with one argument: the collision callbacks
// a script registers on a collider. Two functors are equal when they hold the
// same object and the same member function.
template <class Arg>
struct Functor
{
    struct Concept
    {
        virtual ~Concept() = default;
        virtual void Call(Arg arg) = 0;
        virtual bool Equals(const Concept& other) const = 0;
    };

    template <class T>
    struct ClassFunction final : Concept
    {
        using Member = void (T::*)(Arg);

        ClassFunction(Member member, T* object) : object(object), member(member) {}

        void Call(Arg arg) override { (object->*member)(arg); }
        bool Equals(const Concept& other) const override
        {
            const auto* o = dynamic_cast<const ClassFunction*>(&other);
            return o && o->object == object && o->member == member;
        }

        T* object;
        Member member;
    };
};
