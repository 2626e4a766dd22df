// ashgrave-pngpack IN OUT: writes the PNG IN to OUT in the form that decodes fastest at start-up,
// with the same pixels. Large pictures (a full-screen background decodes in tens of milliseconds)
// are stored without row filters and with quick compression, and without an alpha channel when
// every pixel is opaque: undoing filters and inflating tightly packed data is most of their
// decoding, and the files stay small. Small pictures are copied as they are.

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Below this many pixels decoding is quick whatever the settings.
constexpr std::size_t kLargePixels = 256 * 256;

int Fail(const std::string& message) {
  std::fprintf(stderr, "ashgrave-pngpack: %s\n", message.c_str());
  return 1;
}

bool Write(const char* path, const std::vector<png_byte>& rgba, png_uint_32 width, png_uint_32 height, bool opaque) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // Rows stay RGBA in memory; the writer drops the alpha byte of opaque pictures.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: ashgrave-pngpack IN.png OUT.png");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<png_byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in) return Fail(std::string("can not read ") + argv[1]);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return Fail(std::string(argv[1]) + ": " + image.message);
  image.format = PNG_FORMAT_RGBA;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  if (pixels < kLargePixels) {
    png_image_free(&image);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : Fail(std::string("can not write ") + argv[2]);
  }
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    return Fail(std::string(argv[1]) + ": " + image.message);
  bool opaque = true;
  for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  if (!Write(argv[2], rgba, image.width, image.height, opaque)) return Fail(std::string("can not write ") + argv[2]);
  return 0;
}
