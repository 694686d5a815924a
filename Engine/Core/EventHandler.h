#pragma once
// One registry of subscribers per event type. Main thread only, no lock.
// Unsubscribing only marks an entry; dispatches erase marked entries as they
// walk, so a subscriber may unsubscribe itself or others while a dispatch runs.
// Subscriptions made during a dispatch are held back and join the set when
// the outermost dispatch ends (they are not called by that dispatch), and only
// the outermost dispatch erases, so nested dispatches of the same type are safe.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename E>
class EventHandler
{
public:
    struct EventFunctor
    {
        // Full-width words: a function or object address is never truncated.
        struct Key
        {
            std::uintptr_t a = 0;
            std::uintptr_t b = 0;
            std::uintptr_t c = 0; // rest of a member-function pointer (its this-adjustment)

            bool operator==(const Key& o) const { return a == o.a && b == o.b && c == o.c; }
        };

        struct KeyHash
        {
            std::size_t operator()(const Key& k) const
            {
                return std::hash<std::uintptr_t>()(k.a ^ (k.b * 0x9E3779B97F4A7C15ull) ^ (k.c << 1));
            }
        };

        class Concept
        {
        public:
            virtual ~Concept() = default;
            virtual void Call(const E& event) = 0;
            // False when the callable (or its object) is null.
            virtual bool Valid() const = 0;
            const Key& GetKey() const { return key; }

        protected:
            Key key;
        };

        class Function : public Concept
        {
        public:
            using Fn = void (*)(const E&);
            explicit Function(Fn fn) : m_fn(fn) { this->key.a = reinterpret_cast<std::uintptr_t>(fn); }
            void Call(const E& event) override { m_fn(event); }
            bool Valid() const override { return m_fn != nullptr; }

        private:
            Fn m_fn;
        };

        template <class C>
        class ClassFunction : public Concept
        {
        public:
            using Fn = void (C::*)(const E&);
            ClassFunction(Fn fn, C* object) : m_fn(fn), m_object(object)
            {
                static_assert(sizeof(Fn) <= 2 * sizeof(std::uintptr_t), "member pointer wider than the key");
                std::uintptr_t words[2] = {0, 0};
                std::memcpy(words, &fn, sizeof(Fn));
                this->key.a = words[0];
                this->key.b = reinterpret_cast<std::uintptr_t>(object);
                this->key.c = words[1];
            }
            void Call(const E& event) override { (m_object->*m_fn)(event); }
            bool Valid() const override { return m_fn != nullptr && m_object != nullptr; }

        private:
            Fn m_fn;
            C* m_object;
        };
    };

    using Key = typename EventFunctor::Key;
    using Concept = typename EventFunctor::Concept;

    enum State : std::uint8_t
    {
        Invalid = 0,
        Active = 1,
        Removed = 2
    };

    struct Subscriber
    {
        std::unique_ptr<Concept> functor;
        std::uint8_t state = Invalid;
    };

    static EventHandler& Instance()
    {
        static EventHandler handler;
        return handler;
    }

    // Takes ownership of functor. Subscribing an existing key again keeps the
    // one entry and cancels a pending removal.
    void Subscribe(std::unique_ptr<Concept> functor)
    {
        if (!functor)
            return;
        const Key key = functor->GetKey();
        if (Subscriber* existing = Find(key))
        {
            if (existing->state != Invalid)
                existing->state = Active;
            return;
        }
        Subscriber entry;
        entry.state = functor->Valid() ? Active : Invalid;
        entry.functor = std::move(functor);
        if (m_depth > 0)
            m_pending.emplace_back(key, std::move(entry));
        else
            m_subscribers.emplace(key, std::move(entry));
    }
    void Subscribe(Concept* functor) { Subscribe(std::unique_ptr<Concept>(functor)); }
    void Subscribe(void (*fn)(const E&)) { Subscribe(std::make_unique<typename EventFunctor::Function>(fn)); }
    template <class C>
    void Subscribe(void (C::*fn)(const E&), C* object)
    {
        Subscribe(std::make_unique<typename EventFunctor::template ClassFunction<C>>(fn, object));
    }

    // Marks the entry of key as removed; unknown keys do nothing.
    void Unsubscribe(const Key& key)
    {
        if (Subscriber* s = Find(key))
            if (s->state != Invalid)
                s->state = Removed;
    }
    void Unsubscribe(void (*fn)(const E&)) { Unsubscribe(typename EventFunctor::Function(fn).GetKey()); }
    template <class C>
    void Unsubscribe(void (C::*fn)(const E&), C* object)
    {
        Unsubscribe(typename EventFunctor::template ClassFunction<C>(fn, object).GetKey());
    }

    // Builds the event from the arguments and calls every active subscriber.
    // Explicit arguments (Dispatch<int, float>(type, speed)) work with lvalues too.
    template <typename... Args>
    void Dispatch(const Args&... args)
    {
        const E event(args...);
        Walk(event);
    }

    std::size_t Size() const { return m_subscribers.size() + m_pending.size(); }
    bool IsSubscribed(const Key& key)
    {
        const Subscriber* s = Find(key);
        return s && s->state == Active;
    }

private:
    EventHandler() = default;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    Subscriber* Find(const Key& key)
    {
        auto it = m_subscribers.find(key);
        if (it != m_subscribers.end())
            return &it->second;
        for (auto& p : m_pending)
            if (p.first == key)
                return &p.second;
        return nullptr;
    }

    void Walk(const E& event)
    {
        ++m_depth;
        const bool outermost = m_depth == 1;
        for (auto it = m_subscribers.begin(); it != m_subscribers.end();)
        {
            auto next = std::next(it);
            if (it->second.state == Active)
                it->second.functor->Call(event);
            else if (outermost)
                next = m_subscribers.erase(it);
            it = next;
        }
        --m_depth;
        if (outermost)
        {
            for (auto& p : m_pending)
                m_subscribers.emplace(p.first, std::move(p.second));
            m_pending.clear();
        }
    }

    std::unordered_map<Key, Subscriber, typename EventFunctor::KeyHash> m_subscribers;
    std::vector<std::pair<Key, Subscriber>> m_pending;
    int m_depth = 0;
};
