#pragma once
// Draws the scene once per frame, in the Draw phase: world sprites first, through the main camera
// (whose viewport it sets to the letterbox), then every canvas by sorting order and scene order,
// each tree depth first, each enabled graphic of an active object, faded by the CanvasGroups above
// it. Without a window (headless) it draws nothing. Batched graphics (particles, skeletons, lines)
// outside canvases are drawn in the world pass with the sprites. Screen painters draw over the
// canvases, in window pixels, and the overlay over them.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ScreenGui.h"
#include "engine/Window.h"

namespace eng {

class Scene;
class Canvas;
class Graphic;
class BatchedGraphic;
class SpriteRenderer;
struct UiMesh;
class Texture;
class Material;
class CopyCache;
class FrameCommands;

class Renderer final : public FrameService {
 public:
  // The window may be null (headless) and set later; neither is owned.
  explicit Renderer(Scene& scene, Window* window = nullptr);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void SetWindow(Window* window) {
    window_ = window;
    screenGui_.SetWindow(window);
  }
  Window* window() const { return window_; }
  // The reference area's background when there is no camera; the letterbox bars stay black.
  void SetClearColor(Color color) { clearColor_ = color; }
  // On the software renderer, stretched or tinted copies that repeat from frame to frame are drawn
  // from a prepared picture of their final size and colour, and a frame that starts with the same
  // drawing as the one before starts from a kept picture of it (on by default). Off draws
  // everything directly, which shows the same picture.
  void SetCopyCache(bool on) { copyCacheOn_ = on; }

  // Draws the frame and presents it.
  void Tick(const Time& time) override;
  std::string_view ServiceName() const override { return "Renderer"; }
  // Draws the frame without presenting (screenshots, tests).
  void Draw();
  // Drawn last, over everything, in window pixels (the debugger overlay); empty for none.
  using Overlay = std::function<void(Window& window)>;
  void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  // Drawn after every canvas and before the overlay, in the order they were added; answers an id
  // for RemoveScreenPainter. A painter may add or remove painters while it runs: a removed one does
  // not run again, one added runs from the next frame.
  using ScreenPainter = std::function<void(ScreenGui& gui)>;
  int AddScreenPainter(ScreenPainter painter);
  void RemoveScreenPainter(int id);
  // Measuring text needs no frame; drawing with it outside a painter lands under the next clear.
  ScreenGui& screenGui() { return screenGui_; }

  // A window pixel in canvas reference units (lower-left origin, y up); absent without a window
  // or on the bars.
  std::optional<Vector2> WindowToCanvas(Vector2 windowPixel) const;

  // Canvases that own a drawing slot, in drawing order.
  static std::vector<Canvas*> CanvasesInDrawOrder(Scene& scene);
  // Every graphic that would be drawn, in drawing order (so raycasts walk it backwards), with the
  // canvas that places it and the alpha of the groups above it.
  // `mask`: the reference-space rect a RectMask2D above the graphic clips it to; null for none.
  using GraphicVisitor = std::function<void(Graphic& graphic, Canvas& canvas, float groupAlpha, const Rect* mask)>;
  static void ForEachGraphic(Scene& scene, const GraphicVisitor& visit);
  // The graphics a pointer at a reference point hits, top-most first (see Graphic::Raycast).
  static std::vector<Graphic*> RaycastAll(Scene& scene, Vector2 referencePoint);
  // Enabled sprites of active world objects (outside canvases), in drawing order; the world pass
  // draws batched graphics outside canvases among them by the same sorting order.
  static std::vector<SpriteRenderer*> WorldSpritesInDrawOrder(Scene& scene);

 private:
  void PaintScreen();
  void DrawGraphic(Graphic& graphic, Canvas& canvas, float alpha, const Letterbox& box);
  void DrawBatched(BatchedGraphic& graphic, Canvas& canvas, float alpha, const Letterbox& box);
  // Local positions map to pixels as origin + x * ex + y * ey. The material's cover, when above 0,
  // is drawn over the picture.
  void DrawMesh(const UiMesh& mesh, const Texture* texture, float gray, float alpha, Vector2 origin, Vector2 ex,
                Vector2 ey, const Material* material = nullptr);

  Scene& scene_;
  Window* window_;
  Color clearColor_ = Color::Black();
  Overlay overlay_;
  ScreenGui screenGui_;
  struct Painter {
    int id;
    ScreenPainter paint;
  };
  std::vector<Painter> painters_;
  int nextPainterId_ = 1;
  bool copyCacheOn_ = true;
  std::unique_ptr<CopyCache> copies_;
  std::unique_ptr<FrameCommands> commands_;
};

}  // namespace eng
