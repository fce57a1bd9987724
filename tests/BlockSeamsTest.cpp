// Blocks that meet in the world meet on the picture: where a block is a
// fractional number of pixels wide (or the camera stands between pixels
// while walking), no hairline of sky shows between two ground blocks.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SdlRender.h"
#include "tests/support/Program.h"
#include "world/LevelLayouts.h"

namespace {

struct Block {
  float x, y;
};
struct View {
  float left = 0, bottom = 0, width = 1, height = 1;
};
struct Box {
  float x, y, w, h;
  bool holds(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct Frame {
  std::vector<Block> ground;
  std::vector<Box> ui;  // what is drawn over the world
  View view;
};

Frame readDump(const std::string& text) {
  Frame f;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j.contains("name")) {
      const std::string name = j["name"];
      if (name == "grass(Clone)" || name == "dirt(Clone)") f.ground.push_back({j["x"], j["y"]});
    } else if (j.contains("ui") && j["active"].get<bool>() && j.value("alpha", 1.0) > 0) {
      const auto& r = j["rect"];
      f.ui.push_back({r[0], r[1], r[2], r[3]});
    } else if (j.contains("state")) {
      const auto& v = j["state"]["view"];
      f.view = {v[0], v[1], v[2], v[3]};
    }
  }
  return f;
}

// The sky is blue where the soil is brown and the grass green.
bool isSky(const Uint8* p) { return p[2] > p[0] + 30 && p[2] > p[1]; }

struct Case {
  const char* size;
  int w, h;
  const char* script;  // "" for a player standing still
};

TEST(BlockSeams, NoSkyShowsBetweenTwoGroundBlocksAtFractionalBlockSizes) {
  const Case cases[] = {{"1000x900", 1000, 900, ""},  // blocks 111.1 px wide
                        {"1688x780", 1688, 780, ""},
                        {"2560x1080", 2560, 1080, ""},              // edges exactly halfway between two pixels
                        {"1280x720", 1280, 720, "t=0 joy 1 0\n"}};  // walking: the camera between pixels
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    testsupport::Program game;
    std::vector<std::string> args{"--headless", "--level", "1", "--frames", "41", "--seed", "1", "--size", c.size};
    for (const char* file : {"--store", "s.sqlite", "--dump", "d.jsonl", "--screenshot", "shot.png"})
      args.push_back(file[0] == '-' ? std::string(file) : game.path(file));
    if (*c.script) {
      args.push_back("--script");
      args.push_back(game.write("walk.txt", c.script));
    }
    ASSERT_EQ(game.run(args).status, 0);
    std::ifstream dumpFile(game.path("d.jsonl"));
    std::stringstream dump;
    dump << dumpFile.rdbuf();
    const Frame f = readDump(dump.str());
    SDL_Surface* raw = IMG_Load(game.path("shot.png").c_str());
    ASSERT_TRUE(raw);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(shot);
    const float ppu = float(c.w) / f.view.width;
    auto pixelX = [&](float x) { return (x - f.view.left) * ppu; };
    auto pixelY = [&](float y) { return (f.view.bottom + f.view.height - y) * ppu; };
    int seams = 0, skies = 0;
    for (const Block& a : f.ground)
      for (const Block& b : f.ground) {
        if (b.y != a.y || std::fabs(b.x - a.x - 1.6f) > 0.01f) continue;
        const float edge = pixelX(a.x + 0.8f), top = pixelY(a.y + 0.8f);
        if (edge < 2 || edge > float(c.w) - 2 || top < 0 || top + 1.6f * ppu > float(c.h)) continue;
        ++seams;
        // The columns either side of the shared edge, over the soil below the grass.
        for (int px = int(std::floor(edge)) - 1; px <= int(std::floor(edge)) + 1; ++px)
          for (int py = int(top + 0.3f * 1.6f * ppu); py < int(top + 0.95f * 1.6f * ppu); ++py) {
            bool covered = false;
            for (const Box& u : f.ui) covered = covered || u.holds(float(px), float(py));
            if (covered) continue;
            const auto* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4;
            if (isSky(p) && skies++ == 0)
              ADD_FAILURE() << "sky at " << px << "," << py << " between blocks at x " << a.x << " and " << b.x;
          }
      }
    EXPECT_GE(seams, 3);
    EXPECT_EQ(skies, 0) << "sky pixels in the seams";
    SDL_FreeSurface(shot);
  }
}

// A row of opaque blocks under a camera that moves a little at a time: at
// every step the row is whole, even where block edges fall halfway
// between two pixels (2560x1080: blocks 135 px, edges at .5) and float
// noise puts the two sides of one edge on either side of the halfway mark.
TEST(BlockSeams, ARowOfBlocksStaysWholeAsTheCameraMovesBetweenPixels) {
  for (auto [w, h] : {std::pair{2560, 1080}, {1688, 780}, {1000, 900}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto render = engine::SdlRender::createOffscreen(w, h);
    ASSERT_TRUE(render);
    engine::SdlRender* sdl = render.get();
    engine::EngineConfig cfg;
    cfg.screen = {float(w), float(h)};
    engine::Engine e(cfg, std::move(render), nullptr, nullptr);
    auto red = engine::Sprite::make("red", 16, 16);
    std::fill(red->pixels.begin(), red->pixels.end(), 0xd02020ffu);
    e.registerScene("row", 0, [red](engine::Scene& s) {
      engine::GameObject& cam = s.create("cam");
      cam.add<engine::Camera>().clear = engine::Color::rgb8(40, 120, 240);
      s.setMainCamera(cam);
      for (int k = -20; k <= 120; ++k) {  // far out too, where positions carry more float noise
        engine::GameObject& b = s.create("block");
        b.setLocalPosition({game::cellCoord(k), 0, 0});
        auto& sr = b.add<engine::SpriteRenderer>();
        sr.sprite = red;
        sr.drawSize = {game::kGrid, game::kGrid};
      }
    });
    e.loadSceneNow("row");
    testsupport::Program files;
    int gaps = 0;
    for (int step = 0; step < 12; ++step) {
      e.scene().mainCamera()->setLocalPosition({0.0137f * float(step) + 160.f * float(step % 3 == 2), 0, -10});
      e.renderFrame();
      const std::string shot = files.path("row.png");
      ASSERT_TRUE(sdl->saveScreenshot(shot));
      SDL_Surface* raw = IMG_Load(shot.c_str());
      SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
      if (raw) SDL_FreeSurface(raw);
      ASSERT_TRUE(rgba);
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + (h / 2) * rgba->pitch;
      for (int x = 0; x < w; ++x)
        if (row[x * 4 + 2] > row[x * 4] && gaps++ == 0)
          ADD_FAILURE() << "sky at x " << x << " with the camera at step " << step;
      SDL_FreeSurface(rgba);
    }
    EXPECT_EQ(gaps, 0);
  }
}

}  // namespace
