#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/BatchedGraphic.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

namespace eng {

// The software renderer stretches and tints pixel by pixel in its slowest blitter (a stretched
// half-transparent full-screen dim costs more than the rest of a busy frame), while a plain blend of
// a picture at its own size takes its fast path. So a copy that is stretched or tinted, and that asks
// again on a later frame, is drawn once at its final size and colour into a texture of its own,
// which later frames blend as is. A copy seen only once (a size or colour in a tween) is drawn
// directly, so animations do not fill the cache; entries not used for a while go.
class CopyCache {
 public:
  struct Key {
    std::uint64_t source;  // texture id and which copy of it
    int sx, sy, sw, sh;    // the part of the source
    int w, h;              // the size on screen
    int flip;
    std::uint32_t mod;  // colour and alpha modulation
    auto Tie() const { return std::tie(source, sx, sy, sw, sh, w, h, flip, mod); }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
  };

  ~CopyCache() { Clear(); }

  // Starts a frame on `renderer`; a different renderer (or one gone) drops everything.
  void BeginFrame(SDL_Renderer* renderer, const std::shared_ptr<const int>& device) {
    if (renderer != renderer_ || device_.lock() != device) {
      Clear();
      renderer_ = renderer;
      device_ = device;
    }
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (frame_ - it->second.lastUsed > kIdleFrames) {
        Drop(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  struct Prepared {
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;  // unique for the run: a new texture may take a freed one's address
  };
  // The prepared picture for `key`, made now when the key was also asked for on an earlier frame;
  // null means draw directly.
  Prepared Find(const Key& key, SDL_Texture* source, const SDL_Rect& src) {
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    const bool seenBefore = !added && e.lastUsed < frame_;
    e.lastUsed = frame_;
    if (e.texture || !seenBefore || e.failed) return {e.texture, e.serial};
    const std::int64_t bytes = std::int64_t{key.w} * key.h * 4;
    if (bytes > kBudgetBytes) {
      e.failed = true;
      return {};
    }
    if (!MakeRoom(bytes)) return {};
    e.texture = Prepare(key, source, src);
    if (!e.texture) {
      e.failed = true;
      return {};
    }
    e.bytes = bytes;
    e.serial = ++serials_;
    bytes_ += bytes;
    return {e.texture, e.serial};
  }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
    std::int64_t bytes = 0;
    std::int64_t lastUsed = 0;
    bool failed = false;
  };
  static constexpr std::int64_t kIdleFrames = 120;
  static constexpr std::int64_t kBudgetBytes = std::int64_t{96} << 20;

  SDL_Texture* Prepare(const Key& key, SDL_Texture* source, const SDL_Rect& src) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!target) return nullptr;
    SDL_Renderer* r = renderer_;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(r);
    if (clipped) SDL_RenderGetClipRect(r, &clip);
    SDL_BlendMode drawBlend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(r, &drawBlend);
    bool ok = SDL_SetRenderTarget(r, target) == 0;
    if (ok) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      // Stored, not blended: the pixels are what the direct copy would have blended.
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(source, static_cast<Uint8>(key.mod >> 24), static_cast<Uint8>(key.mod >> 16),
                             static_cast<Uint8>(key.mod >> 8));
      SDL_SetTextureAlphaMod(source, static_cast<Uint8>(key.mod));
      const SDL_Rect dst{0, 0, key.w, key.h};
      ok = SDL_RenderCopyEx(r, source, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(key.flip)) == 0;
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(source, 255, 255, 255);
      SDL_SetTextureAlphaMod(source, 255);
      SDL_RenderFlush(r);
    }
    SDL_SetRenderTarget(r, previous);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    SDL_SetRenderDrawBlendMode(r, drawBlend);
    if (!ok) {
      SDL_DestroyTexture(target);
      return nullptr;
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    return target;
  }

  // Least recently used first, until `bytes` more fit the budget; false when they do not. Pictures
  // this frame uses stay: its drawing is played after it is gathered.
  bool MakeRoom(std::int64_t bytes) {
    while (bytes_ + bytes > kBudgetBytes) {
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.texture && it->second.lastUsed < frame_ &&
            (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
          oldest = it;
      if (oldest == entries_.end()) return false;
      Drop(oldest->second);
      entries_.erase(oldest);
    }
    return true;
  }

  void Drop(Entry& e) {
    // Textures of a renderer already gone were freed with it.
    if (e.texture && !device_.expired()) SDL_DestroyTexture(e.texture);
    bytes_ -= e.bytes;
    e = {};
  }

  void Clear() {
    for (auto& [key, e] : entries_) Drop(e);
    entries_.clear();
    bytes_ = 0;
  }

  std::map<Key, Entry> entries_;
  SDL_Renderer* renderer_ = nullptr;
  std::weak_ptr<const int> device_;
  std::int64_t frame_ = 0;
  std::int64_t bytes_ = 0;
  std::uint64_t serials_ = 0;
};

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The frame's drawing, gathered before it is played. When the start of the list is the same as the
// frame before's and covers more than the screen once over, the screen after that part is kept as
// a picture; while the list keeps starting the same way, a frame begins with that picture (one
// plain copy) and plays only the rest. A menu that stands still costs one copy, an animated part
// only what is drawn from it on.
class FrameCommands {
 public:
  struct Command {
    enum class Kind { Fill, FillOpaque, Copy, Geometry } kind = Kind::Fill;
    SDL_Texture* texture = nullptr;
    std::uint64_t source = 0;  // what the texture shows (its id and copy, or its prepared serial)
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Color color{};
    int flip = 0;
    SDL_Rect mask{0, 0, -1, -1};  // a mask's clip in window pixels; no mask when empty
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    bool operator==(const Command& o) const {
      auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
               a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
               a.color.b == b.color.b && a.color.a == b.color.a;
      };
      return kind == o.kind && texture == o.texture && source == o.source && src.x == o.src.x && src.y == o.src.y &&
             src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
             dst.h == o.dst.h && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
             color.a == o.color.a && flip == o.flip && SameRect(mask, o.mask) && indices == o.indices &&
             std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), sameVertex);
    }
  };

  ~FrameCommands() { DropSnapshot(); }

  void Begin() {
    current_.clear();
    mask_ = {0, 0, -1, -1};
  }
  // What the commands from now on are clipped to: a mask's rect in window pixels, or none.
  void SetMask(const std::optional<SDL_Rect>& mask) { mask_ = mask ? *mask : SDL_Rect{0, 0, -1, -1}; }
  void Fill(const SDL_FRect& dst, SDL_Color color, bool opaque) {
    Command& c = Add(opaque ? Command::Kind::FillOpaque : Command::Kind::Fill);
    c.dst = dst;
    c.color = color;
  }
  void Copy(SDL_Texture* texture, std::uint64_t source, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color,
            int flip) {
    Command& c = Add(Command::Kind::Copy);
    c.texture = texture;
    c.source = source;
    c.src = src;
    c.dst = dst;
    c.color = color;
    c.flip = flip;
  }
  void Geometry(SDL_Texture* texture, std::uint64_t source, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices) {
    Command& c = Add(Command::Kind::Geometry);
    c.texture = texture;
    c.source = source;
    c.vertices = vertices;
    c.indices = indices;
  }

  // Plays the frame into `r` under `clip`. `keep`: pictures may be kept (the software renderer,
  // where reading the screen back is cheap and drawing is not).
  void Play(SDL_Renderer* r, const SDL_Rect& clip, bool keep, const std::shared_ptr<const int>& device) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(r, &width, &height);
    if (snapshot_ && (!keep || r != renderer_ || device_.lock() != device || width != width_ || height != height_ ||
                      !SameRect(clip, clip_)))
      DropSnapshot();
    size_t from = 0;
    if (snapshot_ && StartsWith(current_, kept_)) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderCopy(r, snapshot_, nullptr, nullptr);
      from = kept_.size();
    }
    SDL_RenderSetClipRect(r, &clip);
    // The part that stayed since the frame before, and is worth keeping, is kept once it is drawn.
    // A kept picture that the unchanged part has outgrown is kept again, longer.
    size_t keepAt = 0;
    if (keep) {
      const size_t common = CommonPrefix(current_, previous_);
      if (common > from && Covered(from, common) > 1.5 * static_cast<double>(width) * static_cast<double>(height))
        keepAt = common;
    }
    SDL_Rect applied{0, 0, -1, -1};
    for (size_t i = from; i < current_.size(); ++i) {
      if (keepAt > 0 && i == keepAt) Keep(r, clip, device, width, height, keepAt);
      const Command& c = current_[i];
      if (!SameRect(c.mask, applied)) {
        // A masked command draws inside both the frame and its mask.
        SDL_Rect inside{};
        if (c.mask.w < 0 || !SDL_IntersectRect(&clip, &c.mask, &inside)) inside = c.mask.w < 0 ? clip : SDL_Rect{};
        SDL_RenderSetClipRect(r, &inside);
        applied = c.mask;
      }
      if (c.mask.w >= 0 && (c.mask.w == 0 || c.mask.h == 0)) continue;
      PlayOne(r, c);
    }
    SDL_RenderSetClipRect(r, &clip);
    if (keepAt > 0 && keepAt == current_.size()) Keep(r, clip, device, width, height, keepAt);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::swap(previous_, current_);
  }

 private:
  // A new command of the frame, under the mask in force.
  Command& Add(Command::Kind kind) {
    Command& c = current_.emplace_back();
    c.kind = kind;
    c.mask = mask_;
    return c;
  }
  static size_t CommonPrefix(const std::vector<Command>& a, const std::vector<Command>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
  }
  static bool StartsWith(const std::vector<Command>& all, const std::vector<Command>& start) {
    return start.size() <= all.size() && CommonPrefix(all, start) == start.size();
  }
  // Pixels the commands [from, to) cover, counted once per command.
  double Covered(size_t from, size_t to) const {
    double area = 0;
    for (size_t i = from; i < to; ++i) {
      const Command& c = current_[i];
      if (c.kind == Command::Kind::Geometry) {
        area += static_cast<double>(c.indices.size()) * 64;  // a guess; triangles are rare here
      } else {
        area += static_cast<double>(c.dst.w) * static_cast<double>(c.dst.h);
      }
    }
    return area;
  }

  void PlayOne(SDL_Renderer* r, const Command& c) {
    switch (c.kind) {
      case Command::Kind::Fill:
      case Command::Kind::FillOpaque:
        SDL_SetRenderDrawBlendMode(r, c.kind == Command::Kind::Fill ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(r, &c.dst);
        break;
      case Command::Kind::Copy:
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        break;
      case Command::Kind::Geometry:
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()), c.indices.data(),
                           static_cast<int>(c.indices.size()));
        break;
    }
  }

  void Keep(SDL_Renderer* r, const SDL_Rect& clip, const std::shared_ptr<const int>& device, int width, int height,
            size_t count) {
    DropSnapshot();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (width <= 0 || height <= 0 ||
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
      return;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
    // Put back as it was, alpha and all.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    snapshot_ = t;
    kept_.assign(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count));
    renderer_ = r;
    device_ = device;
    width_ = width;
    height_ = height;
    clip_ = clip;
  }

  void DropSnapshot() {
    if (snapshot_ && !device_.expired()) SDL_DestroyTexture(snapshot_);
    snapshot_ = nullptr;
    kept_.clear();
  }

  std::vector<Command> current_, previous_, kept_;
  SDL_Texture* snapshot_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::weak_ptr<const int> device_;
  int width_ = 0, height_ = 0;
  SDL_Rect clip_{};
  SDL_Rect mask_{0, 0, -1, -1};
};

Renderer::Renderer(Scene& scene, Window* window) : scene_(scene), window_(window), screenGui_(window) {}
Renderer::~Renderer() = default;

namespace {

void CollectCanvases(GameObject* object, std::vector<Canvas*>& out) {
  if (!object->activeSelf()) return;
  for (Canvas* c : object->GetComponents<Canvas>()) {
    if (c->enabled() && (c->isRootCanvas() || c->overrideSorting)) {
      out.push_back(c);
      break;
    }
  }
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectCanvases(t->GetChild(i)->gameObject(), out);
}

bool OwnsSlot(const GameObject* object) {
  for (const Canvas* c : object->GetComponents<Canvas>())
    if (c->enabled() && c->overrideSorting) return true;
  return false;
}

// The reference-space bounds of a masking object's rect, within the mask it already sits in.
std::optional<Rect> MaskOf(const GameObject& object, const Canvas& canvas, const std::optional<Rect>& outer) {
  const RectMask2D* mask = object.GetComponent<RectMask2D>();
  const RectTransform* rt = object.rectTransform();
  if (!mask || !mask->enabled() || !rt) return outer;
  const Rect r = rt->rect();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (Vector2 corner : {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMax(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                         Vector2{r.xMax(), r.yMax()}}) {
    const Vector2 p = canvas.WorldToReference(rt->TransformPoint(Vector3(corner)).xy());
    minX = first ? p.x : std::min(minX, p.x);
    maxX = first ? p.x : std::max(maxX, p.x);
    minY = first ? p.y : std::min(minY, p.y);
    maxY = first ? p.y : std::max(maxY, p.y);
    first = false;
  }
  if (outer) {
    minX = std::max(minX, outer->xMin());
    minY = std::max(minY, outer->yMin());
    maxX = std::min(maxX, outer->xMax());
    maxY = std::min(maxY, outer->yMax());
  }
  return Rect{minX, minY, std::max(maxX - minX, 0.0f), std::max(maxY - minY, 0.0f)};
}

void WalkCanvas(GameObject* object, Canvas& canvas, float alpha, bool top, std::optional<Rect> mask,
                const Renderer::GraphicVisitor& visit) {
  if (!object->activeSelf()) return;
  if (!top && OwnsSlot(object)) return;  // drawn in its own slot
  for (const CanvasGroup* g : object->GetComponents<CanvasGroup>())
    if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  mask = MaskOf(*object, canvas, mask);
  for (Graphic* graphic : object->GetComponents<Graphic>())
    if (graphic->enabled()) visit(*graphic, canvas, alpha, mask ? &*mask : nullptr);
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) WalkCanvas(t->GetChild(i)->gameObject(), canvas, alpha, false, mask, visit);
}

void CollectWorldSprites(GameObject* object, std::vector<SpriteRenderer*>& out) {
  if (!object->activeSelf()) return;
  for (const Canvas* c : object->GetComponents<Canvas>())
    if (c->enabled()) return;  // the canvas pass draws this tree
  for (SpriteRenderer* s : object->GetComponents<SpriteRenderer>())
    if (s->enabled()) out.push_back(s);
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectWorldSprites(t->GetChild(i)->gameObject(), out);
}

struct WorldItem {
  int order;
  SpriteRenderer* sprite;
  BatchedGraphic* batched;
};

void CollectWorldItems(GameObject* object, std::vector<WorldItem>& out, std::vector<Graphic*>& graphics) {
  if (!object->activeSelf()) return;
  for (const Canvas* c : object->GetComponents<Canvas>())
    if (c->enabled()) return;
  for (SpriteRenderer* s : object->GetComponents<SpriteRenderer>())
    if (s->enabled()) out.push_back({s->sortingOrder, s, nullptr});
  for (Graphic* g : object->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    if (auto* batched = dynamic_cast<BatchedGraphic*>(g))
      out.push_back({batched->sortingOrder, nullptr, batched});
    else
      graphics.push_back(g);  // labels and images in the world: damage numbers, bubbles
  }
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) CollectWorldItems(t->GetChild(i)->gameObject(), out, graphics);
}

SDL_Color ToSdl(Color c, float alpha) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

}  // namespace

std::vector<Canvas*> Renderer::CanvasesInDrawOrder(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (int i = 0; i < scene.rootCount(); ++i) CollectCanvases(scene.GetRoot(i), canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void Renderer::ForEachGraphic(Scene& scene, const GraphicVisitor& visit) {
  for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
    if (!canvas->gameObject()->activeInHierarchy()) continue;
    const Transform* parent = canvas->transform()->parent();
    const float alpha = parent ? CanvasGroup::AlphaOf(parent->gameObject()) : 1.0f;
    WalkCanvas(canvas->gameObject(), *canvas, alpha, true, std::nullopt, visit);
  }
}

std::vector<Graphic*> Renderer::RaycastAll(Scene& scene, Vector2 referencePoint) {
  std::vector<Graphic*> hits;
  ForEachGraphic(scene, [&](Graphic& g, Canvas& c, float, const Rect* mask) {
    // A masked graphic is hit only inside its mask.
    if (mask && !(referencePoint.x >= mask->xMin() && referencePoint.x <= mask->xMax() &&
                  referencePoint.y >= mask->yMin() && referencePoint.y <= mask->yMax()))
      return;
    if (g.Raycast(c.ReferenceToWorld(referencePoint))) hits.push_back(&g);
  });
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::vector<SpriteRenderer*> Renderer::WorldSpritesInDrawOrder(Scene& scene) {
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < scene.rootCount(); ++i) CollectWorldSprites(scene.GetRoot(i), sprites);
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  return sprites;
}

std::optional<Vector2> Renderer::WindowToCanvas(Vector2 windowPixel) const {
  if (!window_) return std::nullopt;
  return window_->letterbox().WindowToReferenceInside(windowPixel);
}

void Renderer::Tick(const Time&) {
  if (!window_) return;
  Draw();
  window_->Present();
}

void Renderer::Draw() {
  if (!window_ || !window_->renderer()) return;
  SDL_Renderer* r = window_->renderer();
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (copyCacheOn_ && software) {
    if (!copies_) copies_ = std::make_unique<CopyCache>();
    copies_->BeginFrame(r, window_->deviceToken());
  } else {
    copies_.reset();  // a renderer that stretches for free needs no prepared copies
  }
  if (!commands_) commands_ = std::make_unique<FrameCommands>();
  commands_->Begin();
  const Letterbox box = window_->letterbox();
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const Rect vp = box.viewport();
  const SDL_Rect clip{static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
                      static_cast<int>(std::lround(vp.width)), static_cast<int>(std::lround(vp.height))};
  Camera* camera = Camera::main();
  if (camera) camera->SetViewport({vp.x, vp.y}, {vp.width, vp.height});
  const SDL_Color bg = ToSdl(camera ? camera->backgroundColor() : clearColor_, 1);
  commands_->Fill(
      {static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w), static_cast<float>(clip.h)},
      bg, true);
  if (camera) {
    std::vector<WorldItem> items;
    std::vector<Graphic*> graphics;
    for (int i = 0; i < scene_.rootCount(); ++i) CollectWorldItems(scene_.GetRoot(i), items, graphics);
    std::stable_sort(items.begin(), items.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    std::vector<MeshBatch> batches;
    for (const WorldItem& item : items) {
      Component* owner = item.sprite ? static_cast<Component*>(item.sprite) : item.batched;
      Engine::Guard(owner->name(), [&] {
        const Transform* t = owner->transform();
        auto toPixel = [&](Vector2 local) {
          return camera->WorldToScreenPoint(t->TransformPoint(Vector3(local))).xy();
        };
        const Vector2 o = toPixel({0, 0});
        const Vector2 ex = toPixel({1, 0}) - o;
        const Vector2 ey = toPixel({0, 1}) - o;
        if (item.sprite) {
          UiMesh mesh;
          item.sprite->PopulateMesh(mesh);
          DrawMesh(mesh, item.sprite->sprite ? item.sprite->sprite->texture.get() : nullptr, 0, 1, o, ex, ey,
                   &item.sprite->material);
          return;
        }
        if (item.batched->color().a <= 0) return;
        batches.clear();
        item.batched->PopulateBatches(batches);
        for (const MeshBatch& b : batches) DrawMesh(b.mesh, b.texture, 0, 1, o, ex, ey, &item.batched->material);
      });
    }
    // Labels and images on world objects draw over the sprites, in scene order, through the camera.
    for (Graphic* g : graphics) {
      Engine::Guard(g->name(), [&] {
        const float alpha = CanvasGroup::AlphaOf(g->gameObject());
        if (alpha <= 0 || g->color().a <= 0) return;
        UiMesh mesh;
        g->PopulateMesh(mesh);
        if (auto* gradient = g->gameObject()->GetComponent<Gradient>(); gradient && gradient->enabled())
          gradient->ModifyMesh(mesh);
        if (mesh.vertices.empty() || mesh.indices.empty()) return;
        const Transform* t = g->transform();
        auto toPixel = [&](Vector2 local) {
          return camera->WorldToScreenPoint(t->TransformPoint(Vector3(local))).xy();
        };
        const Vector2 o = toPixel({0, 0});
        DrawMesh(mesh, g->mainTexture(), g->gray(), alpha, o, toPixel({1, 0}) - o, toPixel({0, 1}) - o);
      });
    }
  }
  ForEachGraphic(scene_, [&](Graphic& g, Canvas& c, float alpha, const Rect* mask) {
    std::optional<SDL_Rect> pixels;
    if (mask) {
      // Reference y runs up, window y down: the mask's top-left corner is its xMin, yMax.
      const Vector2 a = box.ReferenceToWindow({mask->xMin(), mask->yMax()});
      const Vector2 b = box.ReferenceToWindow({mask->xMax(), mask->yMin()});
      const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
      pixels = SDL_Rect{x0, y0, std::max(static_cast<int>(std::ceil(b.x)) - x0, 0),
                        std::max(static_cast<int>(std::ceil(b.y)) - y0, 0)};
    }
    commands_->SetMask(pixels);
    Engine::Guard(g.name(), [&] { DrawGraphic(g, c, alpha, box); });
  });
  commands_->SetMask(std::nullopt);
  commands_->Play(r, clip, copyCacheOn_ && software, window_->deviceToken());
  SDL_RenderSetClipRect(r, nullptr);
  PaintScreen();
  if (overlay_) Engine::Guard("Renderer overlay", [&] { overlay_(*window_); });
}

int Renderer::AddScreenPainter(ScreenPainter painter) {
  const int id = nextPainterId_++;
  painters_.push_back({id, std::move(painter)});
  return id;
}

void Renderer::RemoveScreenPainter(int id) {
  std::erase_if(painters_, [id](const Painter& p) { return p.id == id; });
}

void Renderer::PaintScreen() {
  // By id, against the live list, so that a painter removed by an earlier one this frame stays quiet.
  std::vector<int> ids;
  ids.reserve(painters_.size());
  for (const Painter& p : painters_) ids.push_back(p.id);
  for (int id : ids) {
    auto it = std::find_if(painters_.begin(), painters_.end(), [id](const Painter& p) { return p.id == id; });
    if (it == painters_.end() || !it->paint) continue;
    ScreenPainter paint = it->paint;  // the painter may remove itself
    Engine::Guard("Renderer screen painter", [&] { paint(screenGui_); });
  }
  screenGui_.EndFrame();
}

namespace {

// Local to window pixels is affine: origin + x * ex + y * ey, fixed by three points.
struct PixelAxes {
  Vector2 origin, ex, ey;
};

PixelAxes ToWindowPixels(const Transform& t, const Canvas& canvas, const Letterbox& box) {
  auto toPixel = [&](Vector2 local) {
    return box.ReferenceToWindow(canvas.WorldToReference(t.TransformPoint(Vector3(local)).xy()));
  };
  const Vector2 origin = toPixel({0, 0});
  return {origin, toPixel({1, 0}) - origin, toPixel({0, 1}) - origin};
}

}  // namespace

void Renderer::DrawGraphic(Graphic& graphic, Canvas& canvas, float alpha, const Letterbox& box) {
  if (alpha <= 0 || graphic.color().a <= 0) return;
  if (auto* batched = dynamic_cast<BatchedGraphic*>(&graphic)) {
    DrawBatched(*batched, canvas, alpha, box);
    return;
  }
  UiMesh mesh;
  graphic.PopulateMesh(mesh);
  if (auto* gradient = graphic.gameObject()->GetComponent<Gradient>(); gradient && gradient->enabled())
    gradient->ModifyMesh(mesh);
  if (mesh.vertices.empty() || mesh.indices.empty()) return;

  const PixelAxes axes = ToWindowPixels(*graphic.transform(), canvas, box);
  DrawMesh(mesh, graphic.mainTexture(), graphic.gray(), alpha, axes.origin, axes.ex, axes.ey);
}

void Renderer::DrawBatched(BatchedGraphic& graphic, Canvas& canvas, float alpha, const Letterbox& box) {
  std::vector<MeshBatch> batches;
  graphic.PopulateBatches(batches);
  if (batches.empty()) return;
  const PixelAxes axes = ToWindowPixels(*graphic.transform(), canvas, box);
  for (const MeshBatch& b : batches)
    DrawMesh(b.mesh, b.texture, 0, alpha, axes.origin, axes.ex, axes.ey, &graphic.material);
}

namespace {

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto mid = [](float x, float y) { return (x + y) * 0.5f; };
  auto midByte = [](Uint8 x, Uint8 y) {
    return static_cast<Uint8>((static_cast<int>(x) + static_cast<int>(y) + 1) / 2);
  };
  return {{mid(a.position.x, b.position.x), mid(a.position.y, b.position.y)},
          {midByte(a.color.r, b.color.r), midByte(a.color.g, b.color.g), midByte(a.color.b, b.color.b),
           midByte(a.color.a, b.color.a)},
          {mid(a.tex_coord.x, b.tex_coord.x), mid(a.tex_coord.y, b.tex_coord.y)}};
}

float LongestEdge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  auto extent = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    return std::max(std::abs(p.position.x - q.position.x), std::abs(p.position.y - q.position.y));
  };
  return std::max({extent(a, b), extent(b, c), extent(c, a)});
}

// Splits a triangle into four until its edges are short enough; texture coordinates and colours are
// affine over a triangle, so the halves show exactly what the whole would.
void Subdivide(std::vector<SDL_Vertex>& vertices, std::vector<int>& out, int a, int b, int c, int depth) {
  constexpr float kLongestTexturedEdge = 256;
  if (depth >= 6 || LongestEdge(vertices[a], vertices[b], vertices[c]) <= kLongestTexturedEdge) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  const int ab = static_cast<int>(vertices.size());
  vertices.push_back(Midpoint(vertices[a], vertices[b]));
  vertices.push_back(Midpoint(vertices[b], vertices[c]));
  vertices.push_back(Midpoint(vertices[c], vertices[a]));
  const int bc = ab + 1, ca = ab + 2;
  Subdivide(vertices, out, a, ab, ca, depth + 1);
  Subdivide(vertices, out, ab, b, bc, depth + 1);
  Subdivide(vertices, out, ca, bc, c, depth + 1);
  Subdivide(vertices, out, ab, bc, ca, depth + 1);
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A quad as UiMesh::AddQuad lays it out (corners 0..3, triangles 0 1 2 and 2 3 0) that stays an upright
// rectangle on screen, in one colour, with its texture upright too: it can be drawn as one copy.
bool DrawAsCopy(FrameCommands& out, SDL_Texture* texture, std::uint64_t source, CopyCache* cache,
                const std::vector<SDL_Vertex>& v, const int* idx) {
  const int base = idx[0];
  if (idx[1] != base + 1 || idx[2] != base + 2 || idx[3] != base + 2 || idx[4] != base + 3 || idx[5] != base ||
      base < 0 || static_cast<size_t>(base) + 3 >= v.size())
    return false;
  const SDL_Vertex& a = v[static_cast<size_t>(base)];  // lower left of the rect
  const SDL_Vertex& b = v[static_cast<size_t>(base) + 1];
  const SDL_Vertex& c = v[static_cast<size_t>(base) + 2];
  const SDL_Vertex& d = v[static_cast<size_t>(base) + 3];
  auto same = [](float x, float y) { return std::abs(x - y) < 0.01f; };
  if (!same(a.position.x, b.position.x) || !same(b.position.y, c.position.y) || !same(c.position.x, d.position.x) ||
      !same(d.position.y, a.position.y))
    return false;
  if (!same(a.tex_coord.x, b.tex_coord.x) || !same(b.tex_coord.y, c.tex_coord.y) ||
      !same(c.tex_coord.x, d.tex_coord.x) || !same(d.tex_coord.y, a.tex_coord.y))
    return false;
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color) || !SameColor(a.color, d.color)) return false;
  const SDL_FRect dst{std::min(a.position.x, c.position.x), std::min(a.position.y, c.position.y),
                      std::abs(c.position.x - a.position.x), std::abs(c.position.y - a.position.y)};
  if (!texture) {
    out.Fill(dst, a.color, false);
    return true;
  }
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  // Texture x runs with screen x unless mirrored; texture y (down) runs with screen y (down) likewise.
  const bool flipX = (c.tex_coord.x - a.tex_coord.x) * (c.position.x - a.position.x) < 0;
  const bool flipY = (c.tex_coord.y - a.tex_coord.y) * (c.position.y - a.position.y) < 0;
  const float u0 = std::min(a.tex_coord.x, c.tex_coord.x), u1 = std::max(a.tex_coord.x, c.tex_coord.x);
  const float v0 = std::min(a.tex_coord.y, c.tex_coord.y), v1 = std::max(a.tex_coord.y, c.tex_coord.y);
  const int sx = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
  const int sy = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
  const SDL_Rect src{sx, sy, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - sx,
                     static_cast<int>(std::lround(v1 * static_cast<float>(th))) - sy};
  if (src.w <= 0 || src.h <= 0) return true;  // nothing of the picture to show
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // The software renderer takes a copy's size whole pixels wide and high.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  const bool plain = w == src.w && h == src.h && flip == 0 && SameColor(a.color, {255, 255, 255, 255});
  if (cache && !plain && w > 0 && h > 0) {
    const std::uint32_t mod = (std::uint32_t{a.color.r} << 24) | (std::uint32_t{a.color.g} << 16) |
                              (std::uint32_t{a.color.b} << 8) | a.color.a;
    if (const auto prepared = cache->Find({source, src.x, src.y, src.w, src.h, w, h, flip, mod}, texture, src);
        prepared.texture) {
      const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
      // Prepared serials live apart from texture ids.
      out.Copy(prepared.texture, prepared.serial | (std::uint64_t{1} << 63), {0, 0, w, h}, at, {255, 255, 255, 255}, 0);
      return true;
    }
  }
  out.Copy(texture, source, src, dst, a.color, flip);
  return true;
}

// Upright one-colour quads (most images and text) go as copies and fills, which the software renderer
// does much faster than triangles. The rest goes as triangles; SDL's software rasteriser overflows on
// textured triangles that span much of a large target (a full-screen background crashes it), so long
// ones are cut into smaller ones first.
void RenderMesh(FrameCommands& out, SDL_Texture* texture, std::uint64_t source, CopyCache* cache,
                std::vector<SDL_Vertex>& vertices, int meshVertexCount, const std::vector<int>& meshIndices,
                std::vector<int>& indices) {
  indices.clear();
  // Splitting appends vertices; those of an earlier pass go.
  vertices.resize(static_cast<size_t>(meshVertexCount));
  const int n = meshVertexCount;
  auto flush = [&] {
    if (indices.empty()) return;
    out.Geometry(texture, source, vertices, indices);
    indices.clear();
  };
  size_t i = 0;
  while (i + 2 < meshIndices.size()) {
    if (i + 5 < meshIndices.size()) {
      // Triangles gathered so far go first, so that everything keeps its drawing order.
      flush();
      if (DrawAsCopy(out, texture, source, cache, vertices, &meshIndices[i])) {
        i += 6;
        continue;
      }
    }
    const int a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
    i += 3;
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    if (texture)
      Subdivide(vertices, indices, a, b, c, 0);
    else
      indices.insert(indices.end(), {a, b, c});
  }
  flush();
}

}  // namespace

void Renderer::DrawMesh(const UiMesh& mesh, const Texture* texture, float gray, float alpha, Vector2 o, Vector2 ex,
                        Vector2 ey, const Material* material) {
  if (mesh.vertices.empty() || mesh.indices.empty()) return;
  gray = std::clamp(gray, 0.0f, 1.0f);
  static const int kCover = Material::PropertyToID("_Cover");
  static const int kCoverColor = Material::PropertyToID("_CoverColor");
  const float cover = material ? std::clamp(material->GetFloat(kCover), 0.0f, 1.0f) : 0.0f;
  const Color coverColor = cover > 0 ? material->GetColor(kCoverColor) : Color::White();
  auto greyed = [&](Color c) {
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return Color{c.r + (y - c.r) * gray, c.g + (y - c.g) * gray, c.b + (y - c.b) * gray, c.a};
  };
  auto covered = [&](Color c) {
    return Color{c.r + (coverColor.r - c.r) * cover, c.g + (coverColor.g - c.g) * cover,
                 c.b + (coverColor.b - c.b) * cover, c.a};
  };
  const int vertexCount = static_cast<int>(mesh.vertices.size());
  std::vector<SDL_Vertex> vertices(mesh.vertices.size());
  auto fill = [&](float passAlpha, auto recolour) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const UiVertex& v = mesh.vertices[i];
      const Vector2 p = o + ex * v.position.x + ey * v.position.y;
      vertices[i] = {{p.x, p.y}, ToSdl(recolour(v.color), passAlpha), {v.uv.x, v.uv.y}};
    }
  };
  FrameCommands& r = *commands_;
  CopyCache* cache = copyCacheOn_ ? copies_.get() : nullptr;
  std::vector<int> indices;
  if (!texture) {
    // A plain colour is recoloured in place: exact, and one pass.
    fill(alpha, [&](Color c) {
      if (gray > 0) c = greyed(c);
      return cover > 0 ? covered(c) : c;
    });
    RenderMesh(r, nullptr, 0, nullptr, vertices, vertexCount, mesh.indices, indices);
    return;
  }
  auto asIs = [](Color c) { return c; };
  // At full cover only the silhouette shows, so the picture under it is not drawn at all (which also
  // keeps half-transparent edges from showing through).
  if (cover < 1) {
    // Grey is the colour texture crossfaded into its grey copy.
    if (gray < 1) {
      if (SDL_Texture* colour = texture->ForWindow(*window_, false)) {
        fill(alpha, asIs);
        RenderMesh(r, colour, texture->id() * 4, cache, vertices, vertexCount, mesh.indices, indices);
      }
    }
    if (gray > 0) {
      if (SDL_Texture* grey = texture->ForWindow(*window_, true)) {
        fill(alpha * gray, asIs);
        RenderMesh(r, grey, texture->id() * 4 + 1, cache, vertices, vertexCount, mesh.indices, indices);
      }
    }
  }
  // The cover is the picture's silhouette in the cover colour, faded in by the strength; the vertex
  // colours keep only their alpha.
  if (cover > 0) {
    if (SDL_Texture* silhouette = texture->SilhouetteForWindow(*window_)) {
      fill(alpha * cover, [&](Color c) { return Color{coverColor.r, coverColor.g, coverColor.b, c.a}; });
      RenderMesh(r, silhouette, texture->id() * 4 + 2, cache, vertices, vertexCount, mesh.indices, indices);
    }
  }
}

}  // namespace eng
