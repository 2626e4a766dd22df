/*
 * Checks text from raw bytes to clickable labels: UTF-8 decoding, tag parsing into styled runs,
 * line layout, and a Label that applies all of it to a rect. Describe and Lines turn runs and
 * laid-out glyphs into plain strings, so expected results can be written as literals. Exact glyph
 * sizes depend on the installed font, so the layout tests derive their box widths and expected
 * positions from measured text. Those tests share a fixture that first requires a font to be
 * present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/TextLayout.h"

namespace eng {
namespace {

// "[text]" per run, with its styles after a '|': c=RRGGBBAA, b, s=N, l=index.
std::string Describe(const RichText& rt) {
  std::string out;
  for (const auto& run : rt.runs) {
    out += "[" + EncodeUtf8(run.text);
    std::string style;
    if (run.color) {
      char hex[16];
      // Adding 0.5 rounds to the nearest byte. Alpha 80 is stored as 128/255, and if the product
      // lands a hair under 128, plain truncation would print 7F.
      auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
      std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(run.color->r), byte(run.color->g), byte(run.color->b),
                    byte(run.color->a));
      style += " c=" + std::string(hex);
    }
    if (run.bold) style += " b";
    if (run.size) style += " s=" + std::to_string(run.size);
    // Zero is a valid index, the first link, so a negative value marks a run without one.
    if (run.link >= 0) style += " l=" + std::to_string(run.link);
    // Each style adds itself with a leading space; substr(1) drops the first of them.
    if (!style.empty()) out += "|" + style.substr(1);
    out += "]";
  }
  return out;
}

TEST(RichText, ParsesTagsAndKeepsWhatItDoesNotKnow) {
  struct Case {
    const char* input;
    const char* runs;
  };
  // A tag counts only if its name and value are both understood; otherwise its characters stay in
  // the text and join the run around them. A colour without alpha gets FF, colour names ignore
  // case, and a tag left open lasts to the end. In "<<b>x</b>" the first '<' becomes text and
  // parsing starts afresh at the second. Nested colours stack: after the inner </color> the outer
  // red returns for "c".
  const Case cases[] = {
      {"plain", "[plain]"},
      {"a<b>b</b>c", "[a][b|b][c]"},
      {"<color=red>x</color>y", "[x|c=FF0000FF][y]"},
      {"<color=GREY>x", "[x|c=808080FF]"},
      {"<color=#00FF0080>x</color>", "[x|c=00FF0080]"},
      {"<color=\"#0000FF\">x</color>", "[x|c=0000FFFF]"},
      {"<#FFFF00>x</color>y", "[x|c=FFFF00FF][y]"},
      {"<#FFFF00>x</#>y", "[x|c=FFFF00FF][y]"},
      {"<size=40>x</size>", "[x|s=40]"},
      {"<b><color=red>x</color>y</b>z", "[x|c=FF0000FF b][y|b][z]"},
      {"<color=red>a<color=blue>b</color>c</color>", "[a|c=FF0000FF][b|c=0000FFFF][c|c=FF0000FF]"},
      // Closing tags close the innermost tag of their own kind, whatever is open inside it.
      {"<b>a<size=20>b</b>c</size>", "[a|b][b|b s=20][c|s=20]"},
      {"<i>x</i>", "[<i>x</i>]"},
      {"<color=nocolour>x</color>", "[<color=nocolour>x</color>]"},
      {"<size=big>x</size>", "[<size=big>x</size>]"},
      {"<size=0>x", "[<size=0>x]"},
      {"<#12345>x", "[<#12345>x]"},
      {"</b>x", "[</b>x]"},
      {"1 < 2 > 0", "[1 < 2 > 0]"},
      {"a<b", "[a<b]"},
      {"<<b>x</b>", "[<][x|b]"},
      {"<>x", "[<>x]"},
      {"中<color=red>文</color>", "[中][文|c=FF0000FF]"},
      {"<link=shop>Buy</link> now <link=\"bag\">bag</link>", "[Buy|l=0][ now ][bag|l=1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseRichText(c.input)), c.runs) << c.input;

  const RichText links = ParseRichText("<link=shop>Buy</link> now <link=\"bag\">bag</link>");
  // Runs hold an index into this list, and quotes around a link's name are removed.
  EXPECT_EQ(links.links, (std::vector<std::string>{"shop", "bag"}));
  EXPECT_EQ(Describe(ParseRichText("<b>x</b>", false)), "[<b>x</b>]") << "rich text off";
}

TEST(RichText, Utf8DecodingNeverReadsPastTheEnd) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  // A bad sequence gives one U+FFFD per byte, as decoding resumes at the very next byte: the two
  // bytes of the cut-short character give two, the three of the surrogate give three.
  const Case cases[] = {
      {"a\xE4\xB8\xAD", U"a中"},
      {"\xE4\xB8", U"\uFFFD\uFFFD"},            // cut short
      {"\xC0\x80", U"\uFFFD\uFFFD"},            // overlong NUL
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF", U"\uFFFD"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.bytes;
  EXPECT_EQ(EncodeUtf8(U"a中\U0001F600"), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

// The text of each laid-out line, trailing spaces dropped.
std::vector<std::string> Lines(const TextLayout& layout) {
  // Sized from the layout's lines and not from its glyphs, so an empty line still yields an empty
  // string.
  std::vector<std::u32string> lines(layout.lines.size());
  for (const auto& g : layout.glyphs) lines[static_cast<size_t>(g.line)].push_back(g.c);
  std::vector<std::string> out;
  for (auto& l : lines) {
    while (!l.empty() && l.back() == U' ') l.pop_back();
    out.push_back(EncodeUtf8(l));
  }
  return out;
}

float Width(const char* text, int size = 32) {
  TextStyle style;
  style.fontSize = size;
  // A width limit of 0 means no wrapping. The wrapping and alignment tests compare this measure
  // with layouts in an otherwise default style, so the default size here and the style's own have
  // to agree.
  return LayoutText(ParseRichText(text), style, 0).width;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a machine without the font
    // gets this message instead of a null font further on.
    ASSERT_NE(FontLibrary::Get().GetFont(32), nullptr) << "no CJK font: install fonts-wqy-microhei";
  }
  TextStyle style;
};

TEST_F(TextLayoutTest, FindsAFontWithChineseThroughFontconfig) {
  auto found = FontLibrary::FindCjkFont();
  ASSERT_TRUE(found.has_value());
  Font* font = FontLibrary::Get().GetFont(32);
  EXPECT_GT(font->Advance(U'中'), 20) << "a Chinese character is about a font size wide";
}

TEST_F(TextLayoutTest, MeasuresEnglishAndChinese) {
  const float hello = Width("Hello");
  EXPECT_GT(hello, 40);
  // The tolerance is a tenth of the smaller width, since a font's advances need not scale exactly
  // with its size.
  EXPECT_NEAR(Width("Hello", 64), hello * 2, hello * 0.1f) << "twice the size, twice the width";
  EXPECT_NEAR(Width("中文中文"), 2 * Width("中文"), 1);
  EXPECT_GT(Width("<b>Hello</b>"), hello) << "bold is wider";
  EXPECT_NEAR(Width("<color=red>Hello</color>"), hello, 0.5f) << "tags take no room";
  EXPECT_GT(Width("<size=64>H</size>ello"), Width("Hello"));

  const TextLayout two = LayoutText(ParseRichText("a\nb"), style, 0);
  const TextLayout one = LayoutText(ParseRichText("a"), style, 0);
  EXPECT_EQ(Lines(two), (std::vector<std::string>{"a", "b"}));
  EXPECT_NEAR(two.height, 2 * one.height, 0.5f);
  style.lineSpacing = 1.5f;
  // The spacing multiplies the height of each line, the last included: two lines at 1.5 make three
  // single heights.
  EXPECT_NEAR(LayoutText(ParseRichText("a\nb"), style, 0).height, 3 * one.height, 0.5f);
}

TEST_F(TextLayoutTest, WrapsChineseBetweenCharactersAndKeepsEnglishWordsWhole) {
  const float han = Width("中");
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const float longWord = Width("internationalization");
  // A limit of 3.5 characters fits three whole ones, and the half keeps rounding from deciding the
  // break; the extra 2 after measured words does the same. In the punctuation case "中文字" would
  // fit, but the comma would then open the second line, so "字" moves down with it.
  const Case cases[] = {
      {"中文字符测试", han * 3.5f, {"中文字", "符测试"}},
      {"中文字符测试", han * 6.5f, {"中文字符测试"}},
      // Closing punctuation never starts a line: the character before it comes down too.
      {"中文字，测试", han * 3.5f, {"中文", "字，测", "试"}},
      {"hello wonderful world", Width("hello wonderful") + 2, {"hello wonderful", "world"}},
      {"a internationalization", longWord + 2, {"a", "internationalization"}},
      {"Win 中文字", Width("Win 中文") + 2, {"Win 中文", "字"}},
      {"one\n\ntwo", 1000, {"one", "", "two"}},
  };
  for (const auto& c : cases) {
    const TextLayout layout = LayoutText(ParseRichText(c.text), style, c.width);
    EXPECT_EQ(Lines(layout), c.lines) << c.text;
    for (const auto& line : layout.lines) EXPECT_LE(line.width, c.width + 0.01f) << c.text;
  }

  // A word wider than the whole line is cut where it overflows (where exactly depends on the font).
  const auto cut = Lines(LayoutText(ParseRichText("internationalization"), style, longWord * 0.6f));
  // At 0.6 of its width the word needs two lines, as two hold 1.2 times its length. Joining the
  // parts shows that no character is lost and no hyphen added.
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0] + cut[1], "internationalization");
}

TEST_F(TextLayoutTest, AlignsLinesInTheirBox) {
  const float w = Width("ab");
  struct Case {
    HorizontalAlign align;
    float x;
  };
  for (const Case& c : {Case{HorizontalAlign::Left, 0}, Case{HorizontalAlign::Center, (300 - w) / 2},
                        Case{HorizontalAlign::Right, 300 - w}}) {
    style.horizontal = c.align;
    // The box is 300 wide, so the free space is 300 - w: none of it goes before a left-aligned
    // line, half before a centred one and all before a right-aligned one.
    const TextLayout layout = LayoutText(ParseRichText("ab"), style, 300, 300);
    EXPECT_NEAR(layout.lines[0].x, c.x, 0.01f);
    EXPECT_NEAR(layout.glyphs[0].x, c.x, 0.01f);
  }
}

TEST_F(TextLayoutTest, FindsTheLinkUnderAPoint) {
  const TextLayout layout = LayoutText(ParseRichText("<link=a>AAA</link> x <link=b>BBB</link>"), style, 0);
  ASSERT_EQ(layout.links, (std::vector<std::string>{"a", "b"}));
  const float mid = layout.height / 2;
  const float aaa = Width("AAA");
  // Layout coordinates start at the text's top left with y growing downwards, so height + 1 lies
  // below the text. The point at aaa + 2 falls in the space after the first link.
  EXPECT_EQ(layout.LinkAt({aaa / 2, mid}), 0);
  EXPECT_EQ(layout.LinkAt({aaa + 2, mid}), -1) << "the text between links";
  EXPECT_EQ(layout.LinkAt({layout.width - 2, mid}), 1);
  EXPECT_EQ(layout.LinkAt({aaa / 2, layout.height + 1}), -1) << "below the text";
  EXPECT_EQ(layout.LinkAt({-1, mid}), -1);
}

TEST_F(TextLayoutTest, LabelMeasuresInItsRectAndAnswersLinksAtWorldPoints) {
  Scene scene;
  GameObject* object = scene.CreateObject("Label", nullptr, true);
  object->rectTransform()->set_sizeDelta({400, 300});
  object->rectTransform()->set_anchoredPosition({100, 50});
  auto* label = object->AddComponent<Label>();
  // Twelve Chinese characters at size 40 take about 480 units, and "Go" adds to that: too wide for
  // a 400 rect, but short enough for two lines.
  label->set_text("<link=go>Go</link> 前进前进前进前进前进前进");
  label->set_fontSize(40);
  label->set_alignment(HorizontalAlign::Left, VerticalAlign::Middle);

  EXPECT_GT(label->preferredWidth(), 400) << "unwrapped";
  ASSERT_EQ(label->layout().lines.size(), 2u) << "wrapped at 400";
  const float h = label->preferredHeight();
  EXPECT_NEAR(h, 2 * label->layout().lines[0].height, 0.5f);

  // The rect spans x 100-200..100+200, y 50-150..50+150; the block is centred vertically.
  const float top = 50 + h / 2;
  // The size tag makes Width measure at the label's 40 instead of its own default of 32.
  const float go = Width("<size=40>Go</size>");
  EXPECT_EQ(label->LinkAt({-100 + go / 2, top - 10}), std::optional<std::string>("go"));
  EXPECT_EQ(label->LinkIndexAt({-100 + go / 2, top + 10}), -1) << "above the centred block";
  EXPECT_EQ(label->LinkIndexAt({-100 + go + 30, top - 10}), -1);

  label->set_text("short");
  EXPECT_LT(label->preferredWidth(), 400) << "a new text is measured again";
  object->rectTransform()->set_sizeDelta({50, 300});
  // Changing the rect alone, with the same text, must also discard the old layout. "short" is one
  // word wider than 50 at this size, so it is cut across lines.
  EXPECT_GT(label->layout().lines.size(), 1u) << "a narrower rect wraps again";
}

}  // namespace
}  // namespace eng
