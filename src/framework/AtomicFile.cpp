/*
 * Replaces a file's content in an order that keeps the old file reachable until the new one is on
 * disk. WriteFileAtomic makes the folder, has WriteDurable fill and fsync a temp file, lets
 * KeepBackup save the old content, then renames the temp file over the target and syncs the
 * folder. The backup has to come before the rename, since afterwards the target's name no longer
 * leads to the old content.
 */
#include "framework/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace fw {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

// write may take fewer bytes than asked, so p and left move on by what was taken: of 10 bytes with
// 4 written, the next call starts at byte 4 with 6 left. EINTR is retried; other errors end the
// write.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool WriteDurable(const fs::path& path, std::string_view bytes) {
  // O_TRUNC clears what an interrupted write left in the temp file, so shorter new content gets no
  // old tail.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    eng::log::Error("Can not create '{0}': {1}", path.string(), ErrnoText());
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) eng::log::Error("Can not write '{0}': {1}", path.string(), ErrnoText());
  // close runs whatever ok holds, so the descriptor is released; its own error is logged only if
  // nothing failed before.
  if (::close(fd) != 0 && ok) {
    eng::log::Error("Can not write '{0}': {1}", path.string(), ErrnoText());
    ok = false;
  }
  return ok;
}

// A hard link keeps the old content without copying it; the rename that follows only moves the target's name.
bool KeepBackup(const fs::path& target, const fs::path& backup) {
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return true;  // nothing to keep yet
  fs::remove(backup, ec);
  if (ec) {
    eng::log::Error("Can not replace the backup '{0}': {1}", backup.string(), ec.message());
    return false;
  }
  fs::create_hard_link(target, backup, ec);
  if (!ec) return true;
  // Some filesystems have no hard links: copy instead, and make the copy durable before going on.
  ec.clear();
  fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
  if (ec || !SyncPath(backup, O_RDONLY)) {
    eng::log::Error("Can not keep '{0}' as '{1}': {2}", target.string(), backup.string(),
                    ec ? ec.message() : ErrnoText());
    return false;
  }
  return true;
}

}  // namespace

fs::path AtomicTempPath(const fs::path& target) {
  fs::path temp = target;
  temp += ".tmp";
  return temp;
}

bool WriteFileAtomic(const fs::path& target, std::string_view bytes, const AtomicWriteOptions& options) {
  // A bare name such as "save.json" has no parent path; "." gives the later steps a folder to
  // create and sync.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    eng::log::Error("Can not create the folder '{0}': {1}", folder.string(), ec.message());
    return false;
  }
  const fs::path temp = AtomicTempPath(target);
  const auto dropTemp = [&] { fs::remove(temp, ec); };
  if (!WriteDurable(temp, bytes)) {
    dropTemp();
    return false;
  }
  if (!options.backup.empty() && !KeepBackup(target, options.backup)) {
    dropTemp();
    return false;
  }
  if (options.beforeReplace && !options.beforeReplace()) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    eng::log::Error("Can not replace '{0}': {1}", target.string(), ErrnoText());
    dropTemp();
    return false;
  }
  // The rename is only durable once the folder itself is synced.
  if (!SyncPath(folder, O_RDONLY | O_DIRECTORY))
    eng::log::Warning("Can not sync the folder '{0}': {1}", folder.string(), ErrnoText());
  // A failed folder sync only warns, because the target already has the new content.
  return true;
}

}  // namespace fw
