#pragma once

// An immutable list of immutable records, shared between the versions of a
// session and copied on write. Copying a SharedList raises one atomic count;
// every edit first makes the list its own (a new list of the same record
// handles when another holder sees it), and an edit of one record makes that
// record its own the same way. Nothing a shared handle reaches changes.

#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace sound_app::session {

template <class T>
class SharedList {
  using Records = std::vector<std::shared_ptr<T>>;

 public:
  // Random access over the records, as a vector's iterator gives it, so that a
  // list can be searched and sorted into other containers by the standard algorithms.
  class const_iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;

    const_iterator() = default;
    explicit const_iterator(typename Records::const_iterator at) : at_(at) {}
    const T& operator*() const { return **at_; }
    const T* operator->() const { return at_->get(); }
    const T& operator[](difference_type n) const { return *at_[n]; }

    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }

    bool operator==(const const_iterator&) const = default;
    auto operator<=>(const const_iterator&) const = default;

   private:
    typename Records::const_iterator at_;
  };

  // A fresh empty list.
  SharedList() : records_(std::make_shared<Records>()) {}

  // A fresh list of fresh records.
  explicit SharedList(std::vector<T> items) : SharedList() {
    records_->reserve(items.size());
    for (T& item : items) records_->push_back(std::make_shared<T>(std::move(item)));
  }
  SharedList(std::initializer_list<T> items) : SharedList(std::vector<T>(items)) {}

  // Copies share the list. Without move operations a moved-from list stays a
  // valid holder instead of an empty handle.
  SharedList(const SharedList&) = default;
  SharedList& operator=(const SharedList&) = default;

  std::size_t size() const { return records_->size(); }
  bool empty() const { return records_->empty(); }
  const T& operator[](std::size_t i) const { return *(*records_)[i]; }
  const T& front() const { return *records_->front(); }
  const T& back() const { return *records_->back(); }
  const_iterator begin() const { return const_iterator(records_->cbegin()); }
  const_iterator end() const { return const_iterator(records_->cend()); }

  // The shared handle of one record, for callers that keep it past this list.
  std::shared_ptr<const T> handle(std::size_t i) const { return (*records_)[i]; }
  // Whether both hold the very same list.
  bool same_list(const SharedList& other) const { return records_ == other.records_; }

  // Copy-on-write edits.
  T& edit(std::size_t i) {
    std::shared_ptr<T>& record = own_list()[i];
    if (!is_sole_holder(record)) record = std::make_shared<T>(std::as_const(*record));
    return *record;
  }
  void set(std::size_t i, T item) { own_list()[i] = std::make_shared<T>(std::move(item)); }
  void push_back(T item) { own_list().push_back(std::make_shared<T>(std::move(item))); }
  void insert(std::size_t i, T item) {
    Records& records = own_list();
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(i),
                   std::make_shared<T>(std::move(item)));
  }
  void erase(std::size_t i) {
    Records& records = own_list();
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
  }
  void clear() { own_list().clear(); }
  // Orders the records by `less`, keeping equal ones in their order, without
  // copying any record; a list already in order stays shared.
  template <class Less>
  void stable_sort(Less less) {
    const auto by_record = [&](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
      return less(std::as_const(*a), std::as_const(*b));
    };
    if (std::is_sorted(records_->begin(), records_->end(), by_record)) return;
    Records& records = own_list();
    std::stable_sort(records.begin(), records.end(), by_record);
  }
  void reserve(std::size_t n) { own_list().reserve(n); }

 private:
  // A holder that sees a count of one is the only one left: no other thread can
  // take a new copy. The fence orders our writes after the other holders' last
  // reads, which they released with their decrement.
  template <class P>
  static bool is_sole_holder(const std::shared_ptr<P>& p) {
    if (p.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
  }

  Records& own_list() {
    if (!is_sole_holder(records_)) records_ = std::make_shared<Records>(*records_);
    return *records_;
  }

  std::shared_ptr<Records> records_;
};

}  // namespace sound_app::session
