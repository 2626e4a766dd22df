#pragma once
// Replacing a file so that a crash at any moment leaves either its old or its new content readable.

#include <filesystem>
#include <functional>
#include <string_view>

namespace fw {

struct AtomicWriteOptions {
  // When not empty and the target exists, the target's current content is kept under this name.
  std::filesystem::path backup;
  // Runs once the new content is durable in the temp file and the backup is made, just before the temp
  // file replaces the target. Answering false stops there and leaves the temp file behind, as a crash at
  // that moment would: tests act out crashes with it.
  std::function<bool()> beforeReplace;
};

// Writes `bytes` to the temp file beside `target`, fsyncs it, keeps the backup, renames the temp file over
// `target` and fsyncs the folder (created when missing). Answers false, logged, when any step fails.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                     const AtomicWriteOptions& options = {});

// The temp file WriteFileAtomic uses for `target`; one that is left over comes from an interrupted write.
std::filesystem::path AtomicTempPath(const std::filesystem::path& target);

}  // namespace fw
