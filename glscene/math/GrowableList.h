#pragma once
// Growable lists owning their items. Adding returns the new item's index; the capacity grows in
// steps of 16 items, so a reader appending vertex after vertex reallocates rarely and predictably.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "glscene/math/VectorTypes.h"

// How often a list was changed or handed out for changing: an index built over a list's items
// compares it to know whether the items may have moved behind its back. Taking another list's
// items is a change too, so assignment counts on rather than copying the other's count.
class TListChanges {
 public:
  TListChanges() = default;
  TListChanges(const TListChanges&) {}
  TListChanges& operator=(const TListChanges&) {
    ++count_;
    return *this;
  }
  void Note() { ++count_; }
  std::uint64_t Count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

template <typename Item>
class TGrowableList {
 public:
  static constexpr int kGrowthStep = 16;

  // Inlined where it is called: readers add an item per line, and the growth step is the rare
  // path.
  [[gnu::always_inline]] int Add(const Item& item) {
    if (Count() == capacity_) [[unlikely]]
      SetCapacity(capacity_ + kGrowthStep);
    changes_.Note();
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
    changes_.Note();
    items_.clear();
    capacity_ = 0;
    items_.shrink_to_fit();
  }
  // Shrinking drops items past the new count; growing adds default items.
  void SetCount(int count) {
    assert(count >= 0 && "TGrowableList::SetCount(): negative count");
    if (count > capacity_) SetCapacity(count);
    changes_.Note();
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
  // Every way to an item that may write it counts as a change; a reference kept from before a
  // look at Changes() and written after it is not seen.
  Item& operator[](int index) {
    assert(index >= 0 && index < Count() && "TGrowableList::operator[]: index out of range");
    changes_.Note();
    return items_[static_cast<std::size_t>(index)];
  }
  const Item& operator[](int index) const {
    assert(index >= 0 && index < Count() && "TGrowableList::operator[]: index out of range");
    return items_[static_cast<std::size_t>(index)];
  }
  Item* Data() {
    changes_.Note();
    return items_.data();
  }
  const Item* Data() const { return items_.data(); }
  auto begin() {
    changes_.Note();
    return items_.begin();
  }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::uint64_t Changes() const { return changes_.Count(); }

 private:
  std::vector<Item> items_;
  int capacity_ = 0;
  TListChanges changes_;
};

using TAffineVectorList = TGrowableList<TAffineVector>;
using TVectorList = TGrowableList<TVector>;
using TTexPointList = TGrowableList<TTexPoint>;
using TIntegerList = TGrowableList<std::int32_t>;
using TQuaternionList = TGrowableList<TQuaternion>;
