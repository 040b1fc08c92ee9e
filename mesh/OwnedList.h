#pragma once
// A list that owns its items and gives each a back reference to itself. Items are created inside
// the list (AddNew appends and returns the new item), so an item with an owner is always in that
// owner's list; deleting or extracting an item unlinks it first.
#include <cassert>
#include <memory>
#include <vector>

// Owner is the concrete list class; Item declares it a friend so that the list can set
// Item::owner_.
template <class Item, class Owner>
class TOwnedList {
 public:
  TOwnedList() = default;
  TOwnedList(const TOwnedList&) = delete;
  TOwnedList& operator=(const TOwnedList&) = delete;
  virtual ~TOwnedList() = default;

  template <class T = Item, class... Args>
  T& AddNew(Args&&... args) {
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *item;
    Adopt(std::move(item));
    return result;
  }
  // Takes over an item made elsewhere; returns its index.
  int Adopt(std::unique_ptr<Item> item) {
    assert(item && item->owner_ == nullptr && "TOwnedList::Adopt(): item already owned");
    item->owner_ = static_cast<Owner*>(this);
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  // Unlinks the item and hands it to the caller.
  std::unique_ptr<Item> Extract(Item& item) {
    const int index = IndexOf(&item);
    assert(index >= 0 && "TOwnedList::Extract(): not an item of this list");
    auto owned = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    owned->owner_ = nullptr;
    return owned;
  }
  void Delete(int index) { Extract(*items_.at(static_cast<std::size_t>(index))); }
  // Frees the items last to first.
  void Clear() {
    while (!items_.empty()) items_.pop_back();
  }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  Item& operator[](int index) const {
    assert(index >= 0 && index < Count() && "TOwnedList::operator[]: index out of range");
    return *items_[static_cast<std::size_t>(index)];
  }
  int IndexOf(const Item* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }
  auto begin() const { return Iterator{items_.begin()}; }
  auto end() const { return Iterator{items_.end()}; }

 private:
  using Base = typename std::vector<std::unique_ptr<Item>>::const_iterator;
  struct Iterator {
    Base at;
    Item& operator*() const { return **at; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at != other.at; }
  };

  std::vector<std::unique_ptr<Item>> items_;
};
