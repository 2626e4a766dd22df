#pragma once
// A tree of named nodes holding values: the game's blackboard ("Battle.CanGetCoin").
// Paths separate node names with '.' or '/'; a path that is empty or has an empty name in it
// ("a..b", ".a", "a/") is logged and ignored. Removing a node destroys its subtree, so a node
// pointer is only good until its node is removed or the tree is cleared.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Variable.h"

namespace fw {

class DataNode {
 public:
  DataNode(std::string name, DataNode* parent) : name_(std::move(name)), parent_(parent) {}
  DataNode(const DataNode&) = delete;
  DataNode& operator=(const DataNode&) = delete;

  const std::string& Name() const { return name_; }
  // Names from below the root down to this node, joined with '.'; the root's is its name.
  std::string FullName() const;
  DataNode* Parent() const { return parent_; }

  const Variable& Data() const { return data_; }
  void SetData(Variable data) { data_ = std::move(data); }

  std::size_t ChildCount() const { return children_.size(); }
  // Children in the order they were added.
  DataNode* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  DataNode* GetChild(std::string_view name) const;
  DataNode* GetOrAddChild(std::string_view name);
  bool RemoveChild(std::string_view name);
  // Drops the value and every child.
  void Clear();

 private:
  std::string name_;
  DataNode* parent_;
  Variable data_;
  std::vector<std::unique_ptr<DataNode>> children_;
};

class DataNodeComponent {
 public:
  DataNodeComponent() : root_("<Root>", nullptr) {}

  DataNode& Root() { return root_; }

  // Absent when there is no node at the path; a node that holds nothing answers an empty value.
  std::optional<Variable> GetData(std::string_view path) const;
  // The value of the node at the path, or `defaultValue` when there is none or it is of another kind.
  template <class T>
  T GetData(std::string_view path, std::type_identity_t<T> defaultValue) const {
    const DataNode* node = GetNode(path);
    if (!node) return defaultValue;
    return node->Data().Get<T>().value_or(std::move(defaultValue));
  }
  // Makes the nodes on the way as needed.
  bool SetData(std::string_view path, Variable data);

  DataNode* GetNode(std::string_view path) const;
  DataNode* GetOrAddNode(std::string_view path);
  bool RemoveNode(std::string_view path);
  void Clear() { root_.Clear(); }

 private:
  DataNode root_;
};

}  // namespace fw
