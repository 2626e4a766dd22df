#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

namespace eng {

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

void WalkCanvas(GameObject* object, Canvas& canvas, float alpha, bool top, const Renderer::GraphicVisitor& visit) {
  if (!object->activeSelf()) return;
  if (!top && OwnsSlot(object)) return;  // drawn in its own slot
  for (const CanvasGroup* g : object->GetComponents<CanvasGroup>())
    if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  for (Graphic* graphic : object->GetComponents<Graphic>())
    if (graphic->enabled()) visit(*graphic, canvas, alpha);
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) WalkCanvas(t->GetChild(i)->gameObject(), canvas, alpha, false, visit);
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
    WalkCanvas(canvas->gameObject(), *canvas, alpha, true, visit);
  }
}

std::vector<Graphic*> Renderer::RaycastAll(Scene& scene, Vector2 referencePoint) {
  std::vector<Graphic*> hits;
  ForEachGraphic(scene, [&](Graphic& g, Canvas& c, float) {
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
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderFillRect(r, &clip);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(r, &clip);
  if (camera) {
    for (SpriteRenderer* sprite : WorldSpritesInDrawOrder(scene_)) {
      Engine::Guard(sprite->name(), [&] {
        UiMesh mesh;
        sprite->PopulateMesh(mesh);
        const Transform* t = sprite->transform();
        auto toPixel = [&](Vector2 local) {
          return camera->WorldToScreenPoint(t->TransformPoint(Vector3(local))).xy();
        };
        const Vector2 o = toPixel({0, 0});
        DrawMesh(mesh, sprite->sprite ? sprite->sprite->texture.get() : nullptr, 0, 1, o, toPixel({1, 0}) - o,
                 toPixel({0, 1}) - o);
      });
    }
  }
  ForEachGraphic(scene_, [&](Graphic& g, Canvas& c, float alpha) {
    Engine::Guard(g.name(), [&] { DrawGraphic(g, c, alpha, box); });
  });
  SDL_RenderSetClipRect(r, nullptr);
}

void Renderer::DrawGraphic(Graphic& graphic, Canvas& canvas, float alpha, const Letterbox& box) {
  if (alpha <= 0 || graphic.color().a <= 0) return;
  UiMesh mesh;
  graphic.PopulateMesh(mesh);
  if (auto* gradient = graphic.gameObject()->GetComponent<Gradient>(); gradient && gradient->enabled())
    gradient->ModifyMesh(mesh);
  if (mesh.vertices.empty() || mesh.indices.empty()) return;

  // Local to window pixels is affine: three points fix it.
  const Transform* t = graphic.transform();
  auto toPixel = [&](Vector2 local) {
    const Vector2 world = t->TransformPoint(Vector3(local)).xy();
    return box.ReferenceToWindow(canvas.WorldToReference(world));
  };
  const Vector2 o = toPixel({0, 0});
  const Vector2 ex = toPixel({1, 0}) - o;
  const Vector2 ey = toPixel({0, 1}) - o;

  DrawMesh(mesh, graphic.mainTexture(), graphic.gray(), alpha, o, ex, ey);
}

void Renderer::DrawMesh(const UiMesh& mesh, const Texture* texture, float gray, float alpha, Vector2 o, Vector2 ex,
                        Vector2 ey) {
  if (mesh.vertices.empty() || mesh.indices.empty()) return;
  gray = std::clamp(gray, 0.0f, 1.0f);
  std::vector<SDL_Vertex> vertices(mesh.vertices.size());
  auto fill = [&](float passAlpha, bool greyColours) {
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const UiVertex& v = mesh.vertices[i];
      const Vector2 p = o + ex * v.position.x + ey * v.position.y;
      Color c = v.color;
      if (greyColours) {
        const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        c = {c.r + (y - c.r) * gray, c.g + (y - c.g) * gray, c.b + (y - c.b) * gray, c.a};
      }
      vertices[i] = {{p.x, p.y}, ToSdl(c, passAlpha), {v.uv.x, v.uv.y}};
    }
  };
  SDL_Renderer* r = window_->renderer();
  const int count = static_cast<int>(vertices.size());
  const int indexCount = static_cast<int>(mesh.indices.size());
  if (!texture) {
    fill(alpha, gray > 0);
    SDL_RenderGeometry(r, nullptr, vertices.data(), count, mesh.indices.data(), indexCount);
    return;
  }
  // Grey is the colour texture crossfaded into its grey copy.
  if (gray < 1) {
    if (SDL_Texture* colour = texture->ForWindow(*window_, false)) {
      fill(alpha, false);
      SDL_RenderGeometry(r, colour, vertices.data(), count, mesh.indices.data(), indexCount);
    }
  }
  if (gray > 0) {
    if (SDL_Texture* grey = texture->ForWindow(*window_, true)) {
      fill(alpha * gray, false);
      SDL_RenderGeometry(r, grey, vertices.data(), count, mesh.indices.data(), indexCount);
    }
  }
}

}  // namespace eng
