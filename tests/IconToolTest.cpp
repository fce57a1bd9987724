// The build-time icon tool: the lucky block, scaled up pixel for pixel, at
// the sizes the desktop's icon theme asks for.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Art.h"
#include "tests/support/TempDir.h"
#include "world/Catalogue.h"

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// In the sprites' own packing, 0xRRGGBBAA, so they compare directly.
Surface loadRgba8888(const std::string& path) {
  // A file that cannot be loaded gives a null Surface, which the caller must check before use. The
  // loaded surface is freed on return, after the conversion has made its own copy.
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0));
}

// Rows are stepped in bytes by pitch, which may be larger than width times four, and only then
// read as 32-bit pixels. There is no range check, so x and y must lie inside the surface.
uint32_t pixelAt(const SDL_Surface& s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + size_t(y) * s.pitch)[x];
}

class IconTool : public ::testing::Test {
 protected:
  // The sizes stay unquoted so that the shell splits "16 48" into two arguments, while the paths
  // are quoted. Each run overwrites the err file, so err() shows the latest run.
  int run(const std::string& sizes) {
    std::string cmd = std::string("'") + LUCKY_ICON_TOOL + "' '" + dir_.file("icons") + "' " + sizes +
                      " >/dev/null 2>'" + dir_.file("err") + "'";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. A tool that ended by a signal gives -1,
    // which matches no expected code.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string icon(int size) const {
    return dir_.file("icons/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/luckystick.png");
  }
  std::string err() const {
    std::ifstream in(dir_.file("err"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testsupport::TempDir dir_;
};

TEST_F(IconTool, DrawsTheLuckyBlockPixelForPixelAtEverySize) {
  ASSERT_EQ(run("16 48"), 0) << err();
  const engine::Sprite& block = *art::pictures().blocks[game::kinds::luckyBlock];
  for (int size : {16, 48}) {
    SCOPED_TRACE(size);
    Surface png = loadRgba8888(icon(size));
    ASSERT_TRUE(png) << IMG_GetError();
    ASSERT_EQ(png->w, size);
    ASSERT_EQ(png->h, size);
    // Whole-number division: with a block 16 pixels wide, size 48 gives scale 3, so columns 0 to 2
    // of the icon all come from column 0 of the sprite.
    const int scale = size / block.width;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(pixelAt(*png, x, y), block.pixels[size_t(y / scale) * block.width + x / scale])
            << "at " << x << "," << y;
  }
}

TEST_F(IconTool, RefusesSizesThatWouldSmearThePixelArt) {
  // "16 20" puts a good size first, so one bad size has to stop the whole run before the good icon
  // is written.
  for (const char* size : {"20", "0", "-16", "big", "2048", "16 20"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(run(size), 2);
    EXPECT_NE(err().find("multiple of 16"), std::string::npos) << err();
  }
  // The directory is shared by all the runs above, so this one check covers every bad size.
  EXPECT_FALSE(fs::exists(dir_.file("icons"))) << "nothing is written for a bad size";
}

}  // namespace
