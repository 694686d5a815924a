#pragma once
// The engine's one lock-free hand-over list. Any thread pushes nodes; one
// consumer at a time takes them back, oldest first. Used for the dispatcher's
// job queue, the renderer's draw lists and the physics world's candidate pairs.
//
//     struct Item { int value; Item* next = nullptr; };
//     LockFreeList<Item> list;
//     list.Push(new Item{1});            // any thread
//     while (Item* item = list.Pop())    // the consumer
//         delete item;
//
// What must stay true:
// - Node has a `Node* next` member; the list owns pushed nodes (allocated with
//   new) until Pop hands them back, and deletes what is left when it goes.
// - Pop is called by one thread at a time (the owner of the consumer role).
//   Pushes take the whole pushed chain at the next Pop, so nodes come out in
//   the order their pushes succeeded.
#include <atomic>

template <class Node>
class LockFreeList
{
public:
    LockFreeList() = default;
    LockFreeList(const LockFreeList&) = delete;
    LockFreeList& operator=(const LockFreeList&) = delete;
    ~LockFreeList()
    {
        while (Node* n = Pop())
            delete n;
    }

    // Takes ownership of node. Any thread.
    void Push(Node* node)
    {
        node->next = m_pushed.load(std::memory_order_relaxed);
        while (!m_pushed.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed))
        {}
    }

    // The oldest node not yet taken, or null when none is left; the caller
    // owns it. Consumer only.
    Node* Pop()
    {
        if (!m_taken)
        {
            Node* chain = m_pushed.exchange(nullptr, std::memory_order_acquire);
            Node* reversed = nullptr;
            while (chain)
            {
                Node* next = chain->next;
                chain->next = reversed;
                reversed = chain;
                chain = next;
            }
            m_taken = reversed;
        }
        Node* n = m_taken;
        if (n)
        {
            m_taken = n->next;
            n->next = nullptr;
        }
        return n;
    }

private:
    std::atomic<Node*> m_pushed{nullptr};
    Node* m_taken = nullptr; // taken chain, oldest first
};
