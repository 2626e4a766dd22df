#pragma once
// Fonts for labels. One font file with Chinese coverage is found through fontconfig (WenQuanYi
// Micro Hei first, any face covering CJK otherwise) and opened once per size and weight; each
// opened font keeps its glyph advances and coverage bitmaps, so the same text costs nothing the
// second time it is laid out or drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace eng {

struct Glyph {
  int advance = 0;
  // Coverage of the glyph drawn at the pen position, rows from the line's top (ascent above the baseline).
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

class Font {
 public:
  Font(_TTF_Font* font, int size, bool bold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int size() const { return size_; }
  bool bold() const { return bold_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // positive, below the baseline
  int lineSkip() const { return lineSkip_; }

  int Advance(char32_t c) { return GetGlyph(c, false).advance; }
  // With the coverage bitmap made on first use.
  const Glyph& Bitmap(char32_t c) { return GetGlyph(c, true); }

 private:
  struct Entry {
    Glyph glyph;
    bool measured = false;
    bool drawn = false;
  };
  const Glyph& GetGlyph(char32_t c, bool bitmap);

  _TTF_Font* font_;
  int size_;
  bool bold_;
  int ascent_ = 0;
  int descent_ = 0;
  int lineSkip_ = 0;
  std::unordered_map<char32_t, Entry> glyphs_;
};

class FontLibrary {
 public:
  // The one library of the process (main thread only).
  static FontLibrary& Get();
  ~FontLibrary();

  // The font at `size` pixels (clamped to 1..512); null, after one error line, when no font file
  // can be found or opened.
  Font* GetFont(int size, bool bold = false);
  // Uses this file in place of the one fontconfig finds; closes the fonts open so far.
  void SetFontFile(std::string path, int faceIndex = 0);
  const std::string& fontFile();

  // A font file covering Chinese, from fontconfig; absent when there is none.
  static std::optional<std::pair<std::string, int>> FindCjkFont();

 private:
  FontLibrary() = default;
  bool Ready();

  bool searched_ = false;
  bool ttfStarted_ = false;
  bool failedReported_ = false;
  std::string path_;
  int faceIndex_ = 0;
  std::unordered_map<int, std::unique_ptr<Font>> fonts_;  // key: size * 2 + bold
};

}  // namespace eng
