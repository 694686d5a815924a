#pragma once

#include <atomic>

// Draw requests handed from the render-preparation workers to the main thread
// without a lock: workers push nodes; the main thread takes the whole chain at
// once and gets the nodes back in submission order. Node needs a `Node* next`.
template <class Node>
class DrawList
{
public:
    DrawList() = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;
    ~DrawList()
    {
        while (Node* n = Pop())
            delete n;
    }

    // Takes ownership of node (allocated with new). Any thread.
    void Push(Node* node)
    {
        node->next = m_head.load(std::memory_order_relaxed);
        while (!m_head.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed))
        {
        }
    }

    // The oldest node not yet taken, or null when none is left; the caller
    // owns it. Main thread only.
    Node* Pop()
    {
        if (!m_taken)
        {
            Node* chain = m_head.exchange(nullptr, std::memory_order_acquire);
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
    std::atomic<Node*> m_head{nullptr};
    Node* m_taken = nullptr; // taken chain, in submission order
};
