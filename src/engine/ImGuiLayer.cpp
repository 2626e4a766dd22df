/*
 * Runs Dear ImGui on an SDL window that the game draws to as well. Create sets up a context, the
 * SDL platform backend and a font texture, or gives back null; after that the owner passes events
 * to ProcessEvent and calls Frame, which builds the controls and hands ImGui's draw data to
 * DrawLists. ImGui works on one global current context, so the entry points select this layer's
 * own first, and BuildFont relies on Create having done so. Frame draws straight into the
 * renderer, so it belongs after the game's own drawing and before the present.
 */
#include "engine/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Window.h"

namespace eng {

namespace {

// Draws ImGui's lists with the window's renderer; coordinates are ImGui's display units, scaled to pixels.
void DrawLists(SDL_Renderer* r, const ImDrawData& data, float scaleX, float scaleY) {
  // The game shares this renderer, so its scale is kept and put back at the end. SDL applies the
  // new scale to vertices and clip rects alike, so both stay in ImGui units below.
  float oldX = 1, oldY = 1;
  SDL_RenderGetScale(r, &oldX, &oldY);
  SDL_RenderSetScale(r, scaleX, scaleY);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ClipRect holds two corners while SDL wants a corner and a size: (10, 20, 110, 70) becomes
      // 100 by 50 at (10, 20).
      const ImVec2 lo{cmd.ClipRect.x - data.DisplayPos.x, cmd.ClipRect.y - data.DisplayPos.y};
      const ImVec2 hi{cmd.ClipRect.z - data.DisplayPos.x, cmd.ClipRect.w - data.DisplayPos.y};
      if (hi.x <= lo.x || hi.y <= lo.y) continue;
      const SDL_Rect clip{static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                          static_cast<int>(hi.y - lo.y)};
      SDL_RenderSetClipRect(r, &clip);
      const ImDrawVert* v = vertices + cmd.VtxOffset;
      // Indices count from VtxOffset, so the vertex range starts there too: 1000 vertices with an
      // offset of 400 leave 600.
      const int count = list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset);
      // ImGui packs colours as R, G, B, A bytes, as SDL_Color is laid out.
      SDL_RenderGeometryRaw(r, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                            sizeof(ImDrawVert), count, indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount),
                            sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderSetScale(r, oldX, oldY);
}

}  // namespace

std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window) {
  if (window.offscreen() || !window.sdlWindow() || !window.renderer()) return nullptr;
  std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer(window));
  ImGuiContext* previous = ImGui::GetCurrentContext();
  layer->context_ = ImGui::CreateContext();
  // CreateContext leaves an already current context selected, so the new one is chosen by hand
  // before GetIO and the backend use it.
  ImGui::SetCurrentContext(layer->context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  layer->platformReady_ = ImGui_ImplSDL2_InitForSDLRenderer(window.sdlWindow());
  if (!layer->platformReady_ || !layer->BuildFont()) {
    log::Error("The debugger overlay can not start ImGui on this window.");
    ImGui::SetCurrentContext(previous);
    return nullptr;
  }
  return layer;
}

bool ImGuiLayer::BuildFont() {
  ImGuiIO& io = ImGui::GetIO();
  // The developer texts are Chinese: the same font file the labels use, with its common glyphs.
  if (auto cjk = FontLibrary::FindCjkFont()) {
    ImFontConfig config;
    // A font file can be a collection of faces; FontNo picks the one inside it.
    config.FontNo = cjk->second;
    if (!io.Fonts->AddFontFromFileTTF(cjk->first.c_str(), 18.0f, &config,
                                      io.Fonts->GetGlyphRangesChineseSimplifiedCommon()))
      io.Fonts->AddFontDefault();
  } else {
    io.Fonts->AddFontDefault();
  }
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  font_ = SDL_CreateTexture(window_.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!font_) return false;
  // The atlas owns the pixels and SDL copies them here. A row has four bytes per pixel, so a width
  // of 512 gives a pitch of 2048.
  SDL_UpdateTexture(font_, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(font_, SDL_ScaleModeLinear);
  // Draw commands carry this id back, and DrawLists casts it to the SDL texture again.
  io.Fonts->SetTexID(static_cast<ImTextureID>(font_));
  return true;
}

// The backend has to shut down while its context still exists and is current. The texture belongs
// to the window's renderer, so the layer must be destroyed before the window.
ImGuiLayer::~ImGuiLayer() {
  if (!context_) return;
  ImGui::SetCurrentContext(context_);
  if (platformReady_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
  if (font_) SDL_DestroyTexture(font_);
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_MOUSEBUTTONUP:
      return false;  // the game always sees a release, so no touch stays pressed under the overlay
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiLayer::Frame(const std::function<void()>& build) {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  int pixelsX = 0;
  int pixelsY = 0;
  SDL_GetRendererOutputSize(window_.renderer(), &pixelsX, &pixelsY);
  // The backend's NewFrame has just set DisplaySize. A minimised window reports zero, which would
  // be a divisor below, so such a frame skips `build` altogether.
  if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;
  ImGui::NewFrame();
  if (build) build();
  ImGui::Render();
  DrawLists(window_.renderer(), *ImGui::GetDrawData(), static_cast<float>(pixelsX) / io.DisplaySize.x,
            static_cast<float>(pixelsY) / io.DisplaySize.y);
}

}  // namespace eng
