// ashgrave-tabletool TABLE input.txt output.bytes
// Reads a table's text form with the row class of TABLE and writes its binary form. Any row that
// does not decode, or a repeated Id, fails the run with the file, the line and the reason, and
// leaves no output behind.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "game/data/TableCompiler.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Written next to the target and renamed over it, so a reader never sees half a table.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ashgrave-tabletool TABLE input.txt output.bytes\n");
    return 1;
  }
  const std::string table = argv[1];
  const std::string input = argv[2];
  const std::string output = argv[3];

  std::string text;
  if (!ReadFile(input, text)) {
    std::fprintf(stderr, "%s: can not read the file.\n", input.c_str());
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  ashgrave::TableCompileError error;
  if (!ashgrave::CompileTextTable(table, text, bytes, error)) {
    if (error.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", input.c_str(), error.line, error.reason.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", input.c_str(), error.reason.c_str());
    return 1;
  }
  if (!WriteFile(output, bytes)) {
    std::fprintf(stderr, "%s: can not write the file.\n", output.c_str());
    return 1;
  }
  return 0;
}
