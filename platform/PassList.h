#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// What one frame pass visits (the behaviours that have a given hook, the
// objects with effects, the pictures to draw), in the order the scene's
// objects were created and, within an object, in component order. A pass
// over it costs what acts, not what merely stands in the scene.
//
// Entries added while a pass runs wait until it ends, so what is created
// during a pass joins the next one and a pass never sees its list move.
// Entries of destroyed objects stay until dropDestroyed(), which the scene
// calls before it frees them; a pass skips whatever is not live.
template <class T>
class PassList {
 public:
  struct Entry {
    uint64_t key;  // creation number of the object, then the part's place in it
    GameObject* object;
    T* item;
  };

  void add(GameObject& object, uint32_t serial, uint32_t place, T& item) {
    Entry e{(uint64_t(serial) << 32) | place, &object, &item};
    if (running_ > 0)
      pending_.push_back(e);
    else
      insert(e);
  }

  // Visits the entries there were when the pass began.
  template <class F>
  void forEach(F&& visit) {
    ++running_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) visit(entries_[i]);
    if (--running_ == 0) mergePending();
  }

  template <class IsGone>
  void dropDestroyed(IsGone gone) {
    auto dead = [&](const Entry& e) { return gone(*e.object); };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
  }

  size_t size() const { return entries_.size() + pending_.size(); }

 private:
  // Almost always at the end: new objects have the highest numbers.
  void insert(const Entry& e) {
    if (entries_.empty() || entries_.back().key < e.key) {
      entries_.push_back(e);
      return;
    }
    auto at = std::lower_bound(entries_.begin(), entries_.end(), e.key,
                               [](const Entry& x, uint64_t k) { return x.key < k; });
    entries_.insert(at, e);
  }
  void mergePending() {
    if (pending_.empty()) return;
    auto waiting = std::move(pending_);
    pending_.clear();
    for (const Entry& e : waiting) insert(e);
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  int running_ = 0;
};

}  // namespace engine
