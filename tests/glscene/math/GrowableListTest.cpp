/*
 * Checks the growable list's capacity rule: storage grows on Add in steps of sixteen, Reserve
 * allocates ahead without changing the reported capacity, AddList returns the index where the
 * appended items start, and Clear releases the capacity.
 */
#include <gtest/gtest.h>

#include "glscene/math/GrowableList.h"

namespace {

TEST(GrowableList, AddReturnsIndicesAndCapacityGrowsBySixteen) {
  TIntegerList list;
  EXPECT_EQ(0, list.Capacity());
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(i, list.Add(i * 10));
    EXPECT_EQ(i < 16 ? 16 : 32, list.Capacity()) << "after " << i + 1 << " items";
  }
  EXPECT_EQ(160, list[16]);
}

// A reserving reader must see the same capacity steps, with the items staying where they are.
TEST(GrowableList, ReserveKeepsTheCapacityStepsAndTheStorage) {
  TIntegerList list;
  list.Reserve(100);
  EXPECT_EQ(0, list.Capacity());
  list.Add(0);
  const std::int32_t* storage = list.Data();
  for (int i = 1; i < 100; ++i) list.Add(i);
  // 100 items round up to the next multiple of sixteen, 112.
  EXPECT_EQ(112, list.Capacity());
  // The same data pointer after 99 more adds shows the reserved block was large enough and nothing
  // was moved.
  EXPECT_EQ(storage, list.Data());
}

TEST(GrowableList, ClearEmptiesAndAddListAppends) {
  TAffineVectorList a, b;
  a.Add({1, 2, 3});
  b.Add({4, 5, 6});
  b.Add({7, 8, 9});
  // 1 is the index that b's first item takes in a.
  EXPECT_EQ(1, a.AddList(b));
  EXPECT_EQ(3, a.Count());
  EXPECT_EQ((TAffineVector{7, 8, 9}), a[2]);
  a.Clear();
  EXPECT_EQ(0, a.Count());
  EXPECT_EQ(0, a.Capacity());
}

}  // namespace
