/*
 * Serves label text with glyph advances and 8-bit coverage maps taken from a single font face
 * through SDL_ttf. A request for a font looks in the cache first, then starts SDL_ttf and settles
 * the file path if needed, and then opens the face. An opened font fills its glyph entries on
 * demand, measuring and drawing separately, so layout does not pay for bitmaps. The library owns
 * the fonts it opens, and they must be closed before SDL_ttf shuts down.
 */
#include "engine/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/Log.h"

namespace eng {

// Takes over the handle, which the destructor closes. SDL_ttf reports the descent as a negative
// number, so it is flipped here. The line skip is raised to at least the glyph height: ascent 15,
// descent -4 and skip 17 give descent_ 4 and lineSkip_ 19.
Font::Font(TTF_Font* font, int size, bool bold) : font_(font), size_(size), bold_(bold) {
  if (bold) TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
  ascent_ = TTF_FontAscent(font_);
  descent_ = std::max(0, -TTF_FontDescent(font_));
  lineSkip_ = std::max(TTF_FontLineSkip(font_), ascent_ + descent_);
}

Font::~Font() { TTF_CloseFont(font_); }

const Glyph& Font::GetGlyph(char32_t c, bool bitmap) {
  // Entries of an unordered_map stay in place when it grows, so the returned reference holds as
  // long as this font does.
  Entry& e = glyphs_[c];
  if (!e.measured) {
    // Set before the attempt, so a glyph that fails is tried once and keeps an advance of 0.
    e.measured = true;
    int advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) == 0)
      e.glyph.advance = advance;
  }
  if (bitmap && !e.drawn) {
    e.drawn = true;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (s) {
      // RGBA32 fixes the byte order in memory on both endiannesses, which is why the coverage is
      // byte 3 of a pixel.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        e.glyph.width = rgba->w;
        e.glyph.height = rgba->h;
        e.glyph.alpha.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
          // Surface rows may be padded, so the source steps by pitch while alpha is packed at
          // exactly width bytes a row.
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
          for (int x = 0; x < rgba->w; ++x)
            e.glyph.alpha[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] =
                row[x * 4 + 3];
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
      }
    }
  }
  return e.glyph;
}

FontLibrary& FontLibrary::Get() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() {
  // Members are destroyed after this body, too late for TTF_CloseFont, so the fonts go first.
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

std::optional<std::pair<std::string, int>> FontLibrary::FindCjkFont() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::pair<std::string, int>> found;
  // The preferred family first; then anything that covers a common Chinese character.
  for (const char* family : {"WenQuanYi Micro Hei", ""}) {
    FcPattern* pattern = FcPatternCreate();
    if (*family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, 0x4E2D);  // 中
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcCharSet* covered = nullptr;
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // Fontconfig answers with the closest font even when it lacks the character, so the coverage
      // is checked. The path belongs to the match and has to be copied before the match is
      // destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && FcCharSetHasChar(covered, 0x4E2D))
        found = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
      FcPatternDestroy(match);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    if (found) break;
  }
  FcConfigDestroy(config);
  return found;
}

bool FontLibrary::Ready() {
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      if (!failedReported_) log::Error("Can not start the font renderer: {0}", TTF_GetError());
      failedReported_ = true;
      return false;
    }
    ttfStarted_ = true;
  }
  if (!searched_) {
    searched_ = true;
    if (path_.empty()) {
      if (auto found = FindCjkFont()) {
        path_ = found->first;
        faceIndex_ = found->second;
      } else {
        log::Error(
            "No font with Chinese characters was found through fontconfig (install fonts-wqy-microhei); "
            "labels will not be drawn.");
      }
    }
  }
  return !path_.empty();
}

// Pointers handed out by GetFont are dead after this call. Marking the search as done keeps
// fontconfig from replacing the given path.
void FontLibrary::SetFontFile(std::string path, int faceIndex) {
  fonts_.clear();
  path_ = std::move(path);
  faceIndex_ = faceIndex;
  searched_ = true;
  failedReported_ = false;
}

const std::string& FontLibrary::fontFile() {
  Ready();
  return path_;
}

Font* FontLibrary::GetFont(int size, bool bold) {
  size = std::clamp(size, 1, 512);
  // Built from the clamped size, so 600 and 512 share an entry; size 24 gives 48 for regular and
  // 49 for bold.
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  if (!Ready()) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
  if (!font) {
    if (!failedReported_) log::Error("Can not open the font '{0}': {1}", path_, TTF_GetError());
    failedReported_ = true;
    return nullptr;
  }
  auto& slot = fonts_[key];
  slot = std::make_unique<Font>(font, size, bold);
  return slot.get();
}

}  // namespace eng
