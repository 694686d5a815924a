#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "Engine/Core/LockFreeList.h"

namespace
{
struct Item
{
    int producer = 0;
    int index = 0;
    Item* next = nullptr;
    static inline std::atomic<int> alive{0};
    Item(int p, int i) : producer(p), index(i) { ++alive; }
    ~Item() { --alive; }
};
} // namespace

// Producers push while the consumer pops: every item arrives once, and each
// producer's items arrive in the order it pushed them.
TEST(LockFreeList, ConsumerPopsWhileProducersPush)
{
    constexpr int kProducers = 4;
    constexpr int kItems = 5000;
    LockFreeList<Item> list;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i)
                list.Push(new Item(p, i));
        });

    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool ordered = true;
    while (received < kProducers * kItems)
    {
        Item* item = list.Pop();
        if (!item)
        {
            std::this_thread::yield();
            continue;
        }
        ordered = ordered && item->index == next[item->producer];
        next[item->producer] = item->index + 1;
        EXPECT_EQ(item->next, nullptr);
        delete item;
        ++received;
    }
    for (std::thread& t : producers)
        t.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(received, kProducers * kItems);
    EXPECT_EQ(Item::alive.load(), 0);
}

// Nodes never popped are freed with the list; an empty list pops nothing.
TEST(LockFreeList, FreesWhatIsLeftAndPopsNullWhenEmpty)
{
    {
        LockFreeList<Item> list;
        EXPECT_EQ(list.Pop(), nullptr);
        for (int i = 0; i < 3; ++i)
            list.Push(new Item(0, i));
        Item* first = list.Pop();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->index, 0);
        delete first;
        list.Push(new Item(0, 3)); // arrives after the taken chain
        Item* second = list.Pop();
        EXPECT_EQ(second->index, 1);
        delete second;
    }
    EXPECT_EQ(Item::alive.load(), 0);
}
