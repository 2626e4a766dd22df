#pragma once
// A sorted map from a key to the list of values filed under it, values in the order they were added.

#include <algorithm>
#include <map>
#include <vector>

namespace ashgrave {

template <class K, class V>
class MultiMap {
 public:
  using Map = std::map<K, std::vector<V>>;

  void Add(const K& key, const V& value) { map_[key].push_back(value); }

  // Removes the first `value` under `key`, and the key once its list is empty.
  bool Remove(const K& key, const V& value) {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), value);
    if (found == list.end()) return false;
    list.erase(found);
    if (list.empty()) map_.erase(it);
    return true;
  }
  void RemoveKey(const K& key) { map_.erase(key); }

  std::vector<V> GetAll(const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? std::vector<V>{} : it->second;
  }
  const std::vector<V>& operator[](const K& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? EmptyList() : it->second;
  }
  V GetOne(const K& key) const {
    auto it = map_.find(key);
    return (it == map_.end() || it->second.empty()) ? V{} : it->second.front();
  }
  bool Contains(const K& key, const V& value) const {
    auto it = map_.find(key);
    return it != map_.end() && std::find(it->second.begin(), it->second.end(), value) != it->second.end();
  }

  bool Empty() const { return map_.empty(); }
  std::size_t Count() const { return map_.size(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  static const std::vector<V>& EmptyList() {
    static const std::vector<V> empty;
    return empty;
  }
  Map map_;
};

}  // namespace ashgrave
