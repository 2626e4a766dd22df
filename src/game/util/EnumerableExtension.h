#pragma once
// Sequences as argument lists for the composite format.

#include <optional>
#include <span>
#include <vector>

#include "engine/Format.h"

namespace ashgrave {

struct EnumerableExtension {
  // The elements as format arguments; absent when the sequence is absent or empty. Text elements are
  // viewed, not copied: the sequence must outlive the answer.
  template <class T>
  static std::optional<std::vector<eng::FormatArg>> Format(std::span<const T> sequence) {
    if (sequence.empty()) return std::nullopt;
    std::vector<eng::FormatArg> args;
    args.reserve(sequence.size());
    for (const T& v : sequence) args.emplace_back(v);
    return args;
  }
  template <class T>
  static std::optional<std::vector<eng::FormatArg>> Format(const std::vector<T>& sequence) {
    return Format(std::span<const T>(sequence));
  }
  template <class T>
  static std::optional<std::vector<eng::FormatArg>> Format(const std::vector<T>* sequence) {
    if (!sequence) return std::nullopt;
    return Format(std::span<const T>(*sequence));
  }
};

}  // namespace ashgrave
