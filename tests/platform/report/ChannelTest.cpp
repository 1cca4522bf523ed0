// The queue between the PDF's threads: every item comes out once and in
// order whatever the room and the wake-up threshold, an item pushed as
// urgent reaches a consumer waiting under the threshold, and closing frees a
// producer waiting for room and a consumer waiting for items.
#include "platform/report/Channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace {

TEST(ChannelTest, EveryItemComesOutOnceInOrderWhateverTheRoomAndTheThreshold)
{
    const struct {
        size_t capacity;
        size_t wakeAt;
        int items;
        int consumers;
    } cases[] = {
        {1, 1, 500, 1},      // the producer waits at every item
        {16, 1, 5000, 1},    // the layout's pages to the painting
        {64, 16, 5000, 1},   // the painted objects to the writing
        {64, 64, 1000, 1},   // woken only when full
        {64, 4, 5000, 2},    // the streams to the two packing threads
        {8, 100, 2000, 3},   // a threshold over the room counts as the room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", wake at " << c.wakeAt << ", consumers "
                                        << c.consumers);
        report::Channel<int> channel(c.capacity, c.wakeAt);
        std::vector<std::vector<int>> got(size_t(c.consumers));
        std::vector<std::thread> consumers;
        for (int k = 0; k < c.consumers; ++k)
            consumers.emplace_back([&channel, &mine = got[size_t(k)]] {
                while (std::optional<int> v = channel.pop())
                    mine.push_back(*v);
            });
        for (int i = 0; i < c.items; ++i)
            ASSERT_TRUE(channel.push(i));
        channel.close();
        for (std::thread& t : consumers)
            t.join();
        std::vector<int> all;
        for (const std::vector<int>& mine : got) {
            for (size_t i = 1; i < mine.size(); ++i)
                ASSERT_LT(mine[i - 1], mine[i]); // each consumer's share in order
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::sort(all.begin(), all.end());
        ASSERT_EQ(all.size(), size_t(c.items));
        for (int i = 0; i < c.items; ++i)
            ASSERT_EQ(all[size_t(i)], i);
    }
}

TEST(ChannelTest, AnUrgentItemReachesAConsumerWaitingUnderTheThreshold)
{
    // the consumer stops at the end mark, pushed as urgent after fewer items
    // than the threshold, without the channel being closed
    for (const int before : {0, 1, 7, 15, 33}) {
        SCOPED_TRACE(before);
        report::Channel<int> channel(64, 16);
        std::vector<int> got;
        std::thread consumer([&] {
            while (std::optional<int> v = channel.pop()) {
                if (*v < 0)
                    return;
                got.push_back(*v);
            }
        });
        for (int i = 0; i < before; ++i)
            channel.push(i);
        channel.push(-1, true);
        consumer.join();
        EXPECT_EQ(int(got.size()), before);
    }
}

TEST(ChannelTest, ClosingFreesAProducerWaitingForRoomAndAConsumerWaitingForItems)
{
    {
        report::Channel<int> full(2, 1);
        ASSERT_TRUE(full.push(1));
        ASSERT_TRUE(full.push(2));
        bool pushed = true;
        std::thread producer([&] { pushed = full.push(3); }); // waits for room
        full.close();
        producer.join();
        EXPECT_FALSE(pushed);
        // what it held still comes out, then nothing
        EXPECT_EQ(full.pop(), std::optional<int>(1));
        EXPECT_EQ(full.pop(), std::optional<int>(2));
        EXPECT_EQ(full.pop(), std::nullopt);
    }
    {
        report::Channel<int> empty(4, 4);
        std::optional<int> popped = 0;
        std::thread consumer([&] { popped = empty.pop(); }); // waits for items
        empty.close();
        consumer.join();
        EXPECT_EQ(popped, std::nullopt);
        EXPECT_FALSE(empty.push(5));
    }
}

} // namespace
