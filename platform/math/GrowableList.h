#pragma once
// Growable lists owning their items. Adding returns the new item's index; the capacity grows in
// steps of 16 items, so a reader appending vertex after vertex reallocates rarely and predictably.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/math/VectorTypes.h"

template <typename Item>
class TGrowableList {
 public:
  static constexpr int kGrowthStep = 16;

  // Inlined where it is called: readers add an item per line, and the growth step is the rare
  // path.
  [[gnu::always_inline]] int Add(const Item& item) {
    if (Count() == capacity_) [[unlikely]]
      SetCapacity(capacity_ + kGrowthStep);
    items_.push_back(item);
    return Count() - 1;
  }
  // Appends every item of another list; returns the index of the first one added.
  int AddList(const TGrowableList& other) {
    const int first = Count();
    for (const Item& item : other.items_) Add(item);
    return first;
  }
  void Clear() {
    items_.clear();
    capacity_ = 0;
    items_.shrink_to_fit();
  }
  // Shrinking drops items past the new count; growing adds default items.
  void SetCount(int count) {
    assert(count >= 0 && "TGrowableList::SetCount(): negative count");
    if (count > capacity_) SetCapacity(count);
    items_.resize(static_cast<std::size_t>(count));
  }
  // The reported capacity moves in the steps callers ask for; the storage behind it grows at
  // least geometrically, so appending n items one by one costs O(n), not O(n^2 / 16).
  void SetCapacity(int capacity) {
    capacity_ = capacity;
    const std::size_t wanted = static_cast<std::size_t>(capacity);
    if (wanted > items_.capacity()) items_.reserve(std::max(wanted, 2 * items_.capacity()));
  }

  // Makes room for count items in the storage alone, for a reader that knows how many will come;
  // the reported capacity still moves in its steps, which the room is rounded up to so that
  // they fit it too.
  void Reserve(int count) {
    if (count <= 0) return;
    const std::size_t steps = (static_cast<std::size_t>(count) + kGrowthStep - 1) / kGrowthStep;
    items_.reserve(steps * kGrowthStep);
  }

  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return capacity_; }
  bool Empty() const { return items_.empty(); }
  Item& operator[](int index) {
    assert(index >= 0 && index < Count() && "TGrowableList::operator[]: index out of range");
    return items_[static_cast<std::size_t>(index)];
  }
  const Item& operator[](int index) const {
    assert(index >= 0 && index < Count() && "TGrowableList::operator[]: index out of range");
    return items_[static_cast<std::size_t>(index)];
  }
  Item* Data() { return items_.data(); }
  const Item* Data() const { return items_.data(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Item> items_;
  int capacity_ = 0;
};

using TAffineVectorList = TGrowableList<TAffineVector>;
using TVectorList = TGrowableList<TVector>;
using TTexPointList = TGrowableList<TTexPoint>;
using TIntegerList = TGrowableList<std::int32_t>;
using TQuaternionList = TGrowableList<TQuaternion>;
