/*
 * Paints through ScreenGui into a small offscreen window, checks the pixels that come back, and
 * checks text measuring on its own. A painter registered with AddScreenPainter runs inside the
 * renderer's Draw, so its lambda and whatever it captures must live until then. The fixture's
 * Draw() copies the finished frame into rgba_, and the pixel helpers read that copy, so they mean
 * nothing before it. The font library is shared by the whole process, which is why the test that
 * swaps the font file sets one again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/ScreenGui.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

constexpr int kWidth = 400, kHeight = 300;

// A rect given as position and size turns into edges by adding: {40, 30, 120, 80} becomes {40, 30,
// 160, 110}, so x = 159 is inside and x = 160 is not.
struct Box {
  int left, top, right, bottom;  // right and bottom excluded
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

class ScreenGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::OpenOffscreen(kWidth, kHeight);
    ASSERT_NE(window_, nullptr);
    renderer_ = std::make_unique<Renderer>(scene_, window_.get());
  }

  // Draws one frame and reads it back.
  void Draw() {
    renderer_->Draw();
    ASSERT_TRUE(window_->ReadPixels(rgba_).has_value());
  }
  // Four bytes a pixel, row after row from the top: (10, 10) starts at (10 * 400 + 10) * 4 =
  // 16040. There is no range check, so callers keep x below kWidth and y below kHeight.
  const unsigned char* At(int x, int y) const {
    return &rgba_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
  }
  // Black counts as unpainted and alpha is ignored, so a test must paint in some other colour to
  // be seen.
  bool Background(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  }
  // Text rather than numbers, so a failed comparison prints both colours.
  std::string Rgb(int x, int y) const {
    const unsigned char* p = At(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  }

  // Members are destroyed in reverse order: the renderer goes before the window and the scene it
  // was built on.
  Scene scene_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<unsigned char> rgba_;
};

TEST_F(ScreenGuiTest, ABoxAndCentredTextDrawWhereTheyStandAndNowhereElse) {
  ASSERT_NE(FontLibrary::Get().GetFont(32), nullptr) << "no CJK font: install fonts-wqy-microhei";
  const Rect textRect{160, 140, 230, 120};
  const std::string text = "Ashgrave 灰烬";
  renderer_->AddScreenPainter([&](ScreenGui& gui) {
    EXPECT_EQ(gui.width(), kWidth);
    EXPECT_EQ(gui.height(), kHeight);
    gui.FillRect({40, 30, 120, 80}, {1, 0, 0, 1});
    gui.DrawText(textRect, text, 32, Color::White());
  });
  Draw();

  const Box box{40, 30, 160, 110};
  const Box textArea{160, 140, 390, 260};
  // Starts inside out, so the first text pixel sets all four edges. With no text at all, right
  // stays at -1 and left at 400, which the check on the width catches.
  Box ink{kWidth, kHeight, -1, -1};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (box.Contains(x, y)) {
        ASSERT_EQ(Rgb(x, y), "255,0,0") << "box pixel " << x << "," << y;
      } else if (!Background(x, y)) {
        ASSERT_TRUE(textArea.Contains(x, y)) << "stray pixel at " << x << "," << y;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      }
    }
  }
  // The glyphs sit inside the measured block, and that block is centred on the rect.
  const Vector2 size = ScreenGui::MeasureText(text, 32);
  const Vector2 centre = textRect.center();
  ASSERT_GT(ink.right, ink.left) << "no text was drawn";
  // The centre is (160 + 115, 140 + 60) = (275, 200). Ink may be smaller than the measured block
  // but may pass it by one pixel at most.
  EXPECT_GE(ink.left, centre.x - size.x / 2 - 1);
  EXPECT_LE(ink.right, centre.x + size.x / 2 + 1);
  EXPECT_GE(ink.top, centre.y - size.y / 2 - 1);
  EXPECT_LE(ink.bottom, centre.y + size.y / 2 + 1);
  EXPECT_NEAR((ink.left + ink.right) / 2.0f, centre.x, 3);
  EXPECT_GT(ink.right - ink.left, size.x * 0.8f) << "the whole text, not a part of it";
}

TEST_F(ScreenGuiTest, ARoundedTranslucentBoxHasClearCornersAndNoSeams) {
  renderer_->AddScreenPainter([](ScreenGui& gui) { gui.FillRect({100, 100, 200, 100}, {1, 1, 1, 0.5f}, 20); });
  Draw();
  // The corner's arc is centred on (120, 120) with radius 20, and this pixel lies about 28 away.
  // The opposite corner's last pixel is (299, 199), since right and bottom are excluded.
  EXPECT_TRUE(Background(100, 100)) << "the corner is cut";
  EXPECT_TRUE(Background(299, 199));
  EXPECT_TRUE(Background(99, 150)) << "outside the box";
  // Every covered pixel is blended exactly once: overlapping row fills would show as lighter seams.
  const std::string half = Rgb(200, 150);
  // Half-transparent white over black: 0.5 * 255 = 127.5, rounded up. A pixel filled twice would
  // come out near 191.
  EXPECT_EQ(half, "128,128,128");
  for (int y = 100; y < 200; ++y) {
    for (int x = 100; x < 300; ++x) {
      // Only full background or the exact half tone passes, so the rounded edge must be hard: a
      // softened edge pixel would fail here.
      if (!Background(x, y)) {
        ASSERT_EQ(Rgb(x, y), half) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(Rgb(100, 150), half) << "the straight edge between the corners";
  EXPECT_EQ(Rgb(200, 100), half);
}

TEST_F(ScreenGuiTest, PaintersRunOverTheCanvasesInOrderAndBeforeTheOverlay) {
  // A full-screen red image in a canvas underneath.
  ASSERT_NE(
      Instantiate(scene_, nlohmann::json::parse(R"({"name": "Form", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "Red", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                    "components": [{"type": "Image", "color": "#FF0000"}]}]})")),
      nullptr);
  std::string order;
  // Captured by reference because the painter that removes it is registered first; the id is
  // filled in below, before any frame runs.
  int third = 0;
  renderer_->AddScreenPainter([&](ScreenGui& gui) {
    order += "a";
    gui.FillRect({0, 0, 20, 20}, {0, 1, 0, 1});
  });
  const int removed = renderer_->AddScreenPainter([&](ScreenGui&) { order += "b"; });
  renderer_->AddScreenPainter([&](ScreenGui&) {
    order += "c";
    renderer_->RemoveScreenPainter(third);  // a later painter removed while the frame is drawn
  });
  third = renderer_->AddScreenPainter([&](ScreenGui&) { order += "d"; });
  renderer_->SetOverlay([&](Window&) { order += "o"; });
  renderer_->RemoveScreenPainter(removed);
  Draw();
  EXPECT_EQ(order, "aco");
  EXPECT_EQ(Rgb(200, 150), "255,0,0");
  EXPECT_EQ(Rgb(10, 10), "0,255,0") << "the painter draws over the canvas";

  // Painters stay registered between frames, so a second draw gives the same letters, and removing
  // the third painter again does no harm.
  order.clear();
  renderer_->RemoveScreenPainter(12345);  // unknown ids are ignored
  Draw();
  EXPECT_EQ(order, "aco");
}

TEST_F(ScreenGuiTest, OnlyTextStillDrawnStaysCached) {
  bool both = true;
  renderer_->AddScreenPainter([&](ScreenGui& gui) {
    gui.DrawText({0, 0, 200, 100}, "stays", 24, Color::White());
    if (both) gui.DrawText({0, 100, 200, 100}, "goes", 24, Color::White());
  });
  Draw();
  EXPECT_EQ(renderer_->screenGui().cachedTextCount(), 2u);
  both = false;
  // One frame without "goes" is enough to drop its cached text.
  Draw();
  EXPECT_EQ(renderer_->screenGui().cachedTextCount(), 1u);
}

TEST(ScreenGuiHeadless, NothingDrawsAndPaintersDoNotRun) {
  Scene scene;
  Renderer renderer(scene);
  int runs = 0;
  renderer.AddScreenPainter([&](ScreenGui&) { ++runs; });
  renderer.Draw();
  EXPECT_EQ(runs, 0);
  ScreenGui& gui = renderer.screenGui();
  EXPECT_EQ(gui.width(), 0);
  gui.FillRect({0, 0, 10, 10}, Color::White(), 3);  // no window: no effect, no crash
  gui.DrawText({0, 0, 10, 10}, "x", 12, Color::White());
  EXPECT_EQ(gui.cachedTextCount(), 0u);
}

TEST(ScreenGuiMeasure, GrowsWithTheFontSizeAndTheText) {
  // Without a font the measuring falls back to fixed advances, as the last test shows, and the
  // cases would no longer test real glyphs.
  ASSERT_NE(FontLibrary::Get().GetFont(32), nullptr) << "no CJK font: install fonts-wqy-microhei";
  struct Case {
    const char* smaller;
    int smallerSize;
    const char* larger;
    int largerSize;
    // False demands an equal size, not merely no growth. For "one\ntwo" that means the width is
    // the widest line's, not the sum.
    bool wider, taller;
  };
  const Case cases[] = {
      {"toast", 24, "toast", 48, true, true},
      {"toast", 32, "toast toast", 32, true, false},
      {"灰", 32, "灰烬", 32, true, false},
      {"one", 32, "one\ntwo", 32, false, true},
      {"<b>tags</b>", 32, "<b>tags</b>x", 32, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.smaller) + " @" + std::to_string(c.smallerSize) + " vs " + c.larger + " @" +
                 std::to_string(c.largerSize));
    const Vector2 a = ScreenGui::MeasureText(c.smaller, c.smallerSize);
    const Vector2 b = ScreenGui::MeasureText(c.larger, c.largerSize);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(a.y, 0);
    if (c.wider) {
      EXPECT_GT(b.x, a.x);
    } else {
      EXPECT_FLOAT_EQ(b.x, a.x);
    }
    if (c.taller) {
      EXPECT_GT(b.y, a.y);
    } else {
      EXPECT_FLOAT_EQ(b.y, a.y);
    }
  }
  // Markup is not measured as text.
  EXPECT_FLOAT_EQ(ScreenGui::MeasureText("<color=red>ab</color>", 32).x, ScreenGui::MeasureText("ab", 32).x);
}

TEST(ScreenGuiMeasure, WithoutAFontAFixedAdvanceAnswers) {
  // Looked up before the swap, so that the shared library can get this font back for later tests.
  const auto found = FontLibrary::FindCjkFont();
  LogCapture log;
  FontLibrary::Get().SetFontFile("/nonexistent/ashgrave-no-font.ttf");
  const Vector2 ascii = ScreenGui::MeasureText("ab", 20);
  const Vector2 wide = ScreenGui::MeasureText("灰烬\nx", 20);
  if (found)
    FontLibrary::Get().SetFontFile(found->first, found->second);
  else
    FontLibrary::Get().SetFontFile("");
  // At size 20 an ASCII letter advances 10 and a CJK one 20, and a line is 24 high. The second
  // text is two lines, 48 high, and 40 wide from its first line, as the "x" below is narrower.
  EXPECT_FLOAT_EQ(ascii.x, 20);
  EXPECT_FLOAT_EQ(ascii.y, 24);
  EXPECT_FLOAT_EQ(wide.x, 40);
  EXPECT_FLOAT_EQ(wide.y, 48);
}

}  // namespace
}  // namespace eng
