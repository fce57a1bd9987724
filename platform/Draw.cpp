/*
 * Turns the current scene into draw calls, once per frame. renderFrame first sends everything to
 * the recorder: the world as the main camera sees it, then the UI over it. The recording reaches
 * the real backend only when its signature differs from the last one, or when the engine or the
 * backend wants a redraw. World objects are gathered, sorted and then drawn back to front, while
 * UI objects are walked from parent to child. Both paths work in screen pixels, with y growing
 * downwards.
 */
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace engine {

namespace {
// Each edge on its nearest pixel, so two blocks that meet in the world
// share one pixel edge: a block a fractional number of pixels wide would
// otherwise leave a hairline of sky beside it. An edge that falls halfway
// between two pixels is computed a hair apart from each side (float noise),
// so there a picture takes the pixel on both sides: the two overlap by one
// pixel rather than leave one empty.
constexpr float kHalfwayTie = 0.01f;
bool nearHalfway(float v) { return std::fabs(v - std::floor(v) - 0.5f) < kHalfwayTie; }
// A shared edge near 10.5 becomes 11 as the end of one block and 10 as the start of the next, so
// they overlap on one pixel. At 10.3 both functions give 10, and the blocks just meet.
float lowEdge(float v) { return nearHalfway(v) ? std::floor(v) : std::round(v); }
float highEdge(float v) { return nearHalfway(v) ? std::ceil(v) : std::round(v); }

Rect onWholePixels(Rect r) {
  const float left = lowEdge(r.x), top = lowEdge(r.y);
  return {left, top, highEdge(r.x + r.w) - left, highEdge(r.y + r.h) - top};
}

struct WorldItem {
  int order;
  float depth;
  size_t seq;
  GameObject* obj;
  Component* what;
};
}  // namespace

void Engine::renderFrame() {
  if (!scene_ || !render_->drawsAnything()) return;
  GameObject* cam = scene_->mainCamera();
  Camera* c = cam ? cam->get<Camera>() : nullptr;
  FrameRecorder& r = *recorder_;
  r.beginFrame(c ? c->clear : Color{0, 0, 0, 1});
  drawWorld(r);
  drawUi(r);
  r.endFrame();
  if (r.sameAsBefore() && !redrawNext_ && !render_->wantsFrame()) return;
  // Cleared only on the way to a replay, so a redraw asked for while there is no scene waits until
  // a frame is really drawn.
  redrawNext_ = false;
  r.replay(*render_);
}

void Engine::drawWorld(RenderBackend& out) {
  GameObject* cam = scene_->mainCamera();
  Camera* c = cam ? cam->get<Camera>() : nullptr;
  if (!c) return;
  Vec2 screen = screenSize();
  // Pixels per world unit: the camera sees twice halfHeight from top to bottom, so a half height
  // of 5 on a screen 720 pixels high gives 72.
  float ppu = screen.y / (2 * c->halfHeight(screen));
  std::vector<WorldItem> items;
  size_t seq = 0;
  scene_->drawables().forEach([&](const PassList<Component>::Entry& e) {
    GameObject* o = e.object;
    Component* comp = e.item;
    if (!comp->enabled || !o->alive() || !o->activeInHierarchy()) return;
    ++seq;
    if (auto* s = dynamic_cast<SpriteRenderer*>(comp); s && s->sprite)
      items.push_back({s->order, o->position().z, seq, o, s});
    else if (auto* t = dynamic_cast<TextMesh*>(comp); t && !t->text.empty())
      items.push_back({t->order, o->position().z, seq, o, t});
    else if (auto* p = dynamic_cast<ParticleEffect*>(comp); p && p->sprite)
      items.push_back({p->order, o->position().z, seq, o, p});
  });
  // Sorting order first, then farther (larger depth) first, then creation.
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
  });
  Rect view{-screen.x * 0.1f, -screen.y * 0.1f, screen.x * 1.2f, screen.y * 1.2f};
  auto visible = [&](Rect r) {
    return r.x < view.x + view.w && r.x + r.w > view.x && r.y < view.y + view.h && r.y + r.h > view.y;
  };
  for (auto& it : items) {
    Vec2 scale = it.obj->lossyScale();
    Vec2 centre = worldToScreen(it.obj->position().xy());
    if (auto* s = dynamic_cast<SpriteRenderer*>(it.what)) {
      Vec2 size = s->drawSize.x > 0 ? s->drawSize
                                    : Vec2{s->sprite->width / s->sprite->pixelsPerUnit, s->sprite->height / s->sprite->pixelsPerUnit};
      float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
      const Vec2 pivot = s->sprite->pivot;
      const float px = scale.x < 0 ? 1 - pivot.x : pivot.x;  // a mirrored picture mirrors its pivot
      // Pivot y counts upwards from the picture's bottom while screen y grows down, hence 1 -
      // pivot.y: with pivot.y 0 the rectangle ends at the object's position.
      const Rect r = onWholePixels({centre.x - w * px, centre.y - h * (1 - pivot.y), w, h});
      if (visible(r)) out.drawSprite(*s->sprite, r, s->color, scale.x < 0);
    } else if (auto* t = dynamic_cast<TextMesh*>(it.what)) {
      out.drawText(t->text, centre, t->height * ppu * std::fabs(scale.y), t->color, TextAlign::Center);
    } else if (auto* p = dynamic_cast<ParticleEffect*>(it.what)) {
      float w = p->size * ppu;
      for (auto& q : p->particles) {
        Vec2 sp = worldToScreen(q.pos);
        Color col = p->color;
        // Fades linearly with age: a quarter through its life a particle keeps three quarters of
        // its alpha. simulateParticles removes it once age reaches life, so the factor stays above
        // zero.
        col.a *= 1 - q.age / q.life;
        Rect r{sp.x - w / 2, sp.y - w / 2, w, w};
        if (visible(r)) out.drawSprite(*p->sprite, r, col, false);
      }
    }
  }
}

namespace {
// The rim first: the text drawn a little off in each of eight directions.
void drawUiText(RenderBackend& r, const Text& t, Vec2 at, float pixelHeight) {
  if (t.outline.a > 0) {
    // The rim's offset grows with the text, 2 pixels at a height of 28, and never drops below 1,
    // since at 0 all eight copies would hide under the text itself.
    const float d = std::max(1.f, std::round(pixelHeight / 14));
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx || dy) r.drawText(t.text, {at.x + float(dx) * d, at.y + float(dy) * d}, pixelHeight, t.outline, t.align);
  }
  r.drawText(t.text, at, pixelHeight, t.color, t.align);
}

// The nine pieces of a sliced picture (corners, edges, middle), row by row.
std::vector<SpritePtr> slicePieces(const Sprite& s) {
  // At most half the shorter side, or the far cut would come before the near one. A 16 by 10
  // picture with slice 8 is cut at 5, which leaves a middle row of no height.
  const int b = std::clamp(s.slice, 0, std::min(s.width, s.height) / 2);
  const int xs[] = {0, b, s.width - b, s.width}, ys[] = {0, b, s.height - b, s.height};
  std::vector<SpritePtr> out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
      auto piece = Sprite::make(s.name + ".slice", std::max(w, 1), std::max(h, 1));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          piece->at(x, y) = s.pixels[size_t(ys[row] + y) * size_t(s.width) + size_t(xs[col] + x)];
      out.push_back(std::move(piece));
    }
  return out;
}

// Edges on whole pixels, so the pieces meet without a seam.
void drawSliced(RenderBackend& r, SliceCache& cache, const Image& img, Rect rect, float unit) {
  const Sprite& s = *img.sprite;
  auto it = cache.find(s.id);
  // Cut once per sprite id. The cache also keeps the pieces alive, which matters because the
  // recorder holds bare pointers to them until replay.
  if (it == cache.end()) it = cache.emplace(s.id, slicePieces(s)).first;
  // Capped at half the rectangle so opposite corners can't cross: a slice of 8 at scale 1 and unit
  // 2 wants 16 pixels, but a rectangle 20 high allows 10.
  const float edge = std::min({float(s.slice) * s.sliceScale * unit, rect.w / 2, rect.h / 2});
  const float xs[] = {std::round(rect.x), std::round(rect.x + edge), std::round(rect.x + rect.w - edge),
                      std::round(rect.x + rect.w)};
  const float ys[] = {std::round(rect.y), std::round(rect.y + edge), std::round(rect.y + rect.h - edge),
                      std::round(rect.y + rect.h)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r.drawSprite(*it->second[size_t(row * 3 + col)], {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                   img.color, false);
}

void drawUiTree(RenderBackend& r, SliceCache& cache, GameObject& o, Rect parent, Vec2 screen) {
  if (!o.activeSelf() || !o.alive()) return;
  Rect rect = uiRectIn(o, parent, screen);
  if (auto* img = o.get<Image>(); img && img->enabled) {
    if (img->sprite && img->sprite->slice > 0)
      drawSliced(r, cache, *img, rect, uiUnit(o, screen));
    else if (img->sprite)
      r.drawSprite(*img->sprite, rect, img->color, false);
    else
      r.fillRect(rect, img->color);
  }
  if (auto* t = o.get<Text>(); t && t->enabled && !t->text.empty()) {
    Vec2 at = t->align == TextAlign::Left    ? Vec2{rect.x, rect.y + rect.h / 2}
              : t->align == TextAlign::Right ? Vec2{rect.x + rect.w, rect.y + rect.h / 2}
                                             : rect.center();
    drawUiText(r, *t, at, t->fontSize * uiUnit(o, screen));
  }
  for (auto* c : o.children()) drawUiTree(r, cache, *c, rect, screen);
}
}  // namespace

void Engine::drawUi(RenderBackend& r) {
  Vec2 screen = screenSize();
  scene_->uiRoots().forEach([&](const PassList<GameObject>::Entry& e) {
    // An entry with a parent is left out here because drawUiTree reaches it through that parent;
    // otherwise it would be drawn twice.
    if (!e.object->parent()) drawUiTree(r, sliceCache_, *e.object, {0, 0, screen.x, screen.y}, screen);
  });
}

}  // namespace engine
