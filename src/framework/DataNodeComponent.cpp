/*
 * Splits paths into names and walks the node tree with them, one child lookup per name. GetNode
 * and RemoveNode stop at the first missing name, while GetOrAddNode, and SetData through it,
 * creates what is missing. Each parent owns its children, so erasing one frees all below it.
 */
#include "framework/DataNodeComponent.h"

#include <algorithm>

#include "engine/Log.h"

namespace fw {
namespace {

// The node names of a path; absent (logged) when the path is empty or has an empty name in it.
std::optional<std::vector<std::string_view>> SplitPath(std::string_view path) {
  // The names are views into path and must not outlive its text.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find_first_of("./", start);
    std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Also catches a separator at the end: for "a/" the second round starts at 2, the length, and
    // gets an empty name.
    if (name.empty()) {
      eng::log::Error("Data node path '{0}' is invalid.", path);
      return std::nullopt;
    }
    names.push_back(name);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

}  // namespace

std::string DataNode::FullName() const {
  // Stops below the root: for "Battle.CanGetCoin", Battle has the root as parent and answers just
  // its name.
  if (!parent_ || !parent_->parent_) return name_;
  return parent_->FullName() + "." + name_;
}

DataNode* DataNode::GetChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

DataNode* DataNode::GetOrAddChild(std::string_view name) {
  if (DataNode* child = GetChild(name)) return child;
  // Nodes are held by pointer, so earlier node addresses stay good when the vector grows.
  children_.push_back(std::make_unique<DataNode>(std::string(name), this));
  return children_.back().get();
}

bool DataNode::RemoveChild(std::string_view name) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c->name_ == name; });
  if (it == children_.end()) return false;
  children_.erase(it);
  return true;
}

void DataNode::Clear() {
  data_ = Variable();
  children_.clear();
}

std::optional<Variable> DataNodeComponent::GetData(std::string_view path) const {
  const DataNode* node = GetNode(path);
  if (!node) return std::nullopt;
  return node->Data();
}

bool DataNodeComponent::SetData(std::string_view path, Variable data) {
  DataNode* node = GetOrAddNode(path);
  if (!node) return false;
  node->SetData(std::move(data));
  return true;
}

DataNode* DataNodeComponent::GetNode(std::string_view path) const {
  auto names = SplitPath(path);
  if (!names) return nullptr;
  DataNode* node = nullptr;
  const DataNode* parent = &root_;
  for (std::string_view name : *names) {
    node = parent->GetChild(name);
    if (!node) return nullptr;
    parent = node;
  }
  return node;
}

DataNode* DataNodeComponent::GetOrAddNode(std::string_view path) {
  // The whole path is checked before the walk, so "a..b" adds no node a.
  auto names = SplitPath(path);
  if (!names) return nullptr;
  DataNode* node = &root_;
  for (std::string_view name : *names) node = node->GetOrAddChild(name);
  return node;
}

bool DataNodeComponent::RemoveNode(std::string_view path) {
  auto names = SplitPath(path);
  if (!names) return false;
  DataNode* parent = &root_;
  // Stops one short of the last name, which RemoveChild takes; with a single name the loop is
  // skipped and the root's own child goes.
  for (std::size_t i = 0; i + 1 < names->size(); ++i) {
    parent = parent->GetChild((*names)[i]);
    if (!parent) return false;
  }
  return parent->RemoveChild(names->back());
}

}  // namespace fw
