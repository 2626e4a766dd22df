/*
 * Pins down the contract of the path-addressed value tree in DataNodeComponent and of the typed
 * Variable held in its nodes. A Variable answers only a read of the exact kind it was built with,
 * and the same rule shows in the tree's typed reads with a default. Paths are split at '.' or '/',
 * and a write creates the nodes that are missing on the way. The fixture gives each tree test a
 * fresh component, so a test first writes the nodes that it then reads, replaces or removes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Log.h"
#include "framework/DataNodeComponent.h"

namespace {

using fw::DataNode;
using fw::DataNodeComponent;
using fw::Variable;

TEST(VariableTest, KeepsItsKindAndPrints) {
  struct Case {
    Variable value;
    Variable::Kind kind;
    const char* text;
  };
  // The argument type alone selects the kind, so the literals must keep their exact types: 2.5 is
  // a Double, 0.1f a Float. Printing the float widened to double at full precision would give
  // 0.10000000149 and fail.
  const Case cases[] = {
      {Variable(), Variable::Kind::Empty, "<Empty>"},
      {Variable(std::uint8_t{200}), Variable::Kind::Byte, "200"},
      {Variable(std::int32_t{-5}), Variable::Kind::Int32, "-5"},
      {Variable(std::numeric_limits<std::int64_t>::max()), Variable::Kind::Int64, "9223372036854775807"},
      {Variable(false), Variable::Kind::Bool, "false"},
      {Variable(0.1f), Variable::Kind::Float, "0.1"},
      {Variable(2.5), Variable::Kind::Double, "2.5"},
      {Variable("CanGetCoin"), Variable::Kind::String, "CanGetCoin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetKind(), c.kind) << c.text;
    EXPECT_EQ(c.value.ToString(), c.text);
    // No reading across kinds: exactly one getter answers.
    const int answered = c.value.Get<std::uint8_t>().has_value() + c.value.Get<std::int32_t>().has_value() +
                         c.value.Get<std::int64_t>().has_value() + c.value.Get<bool>().has_value() +
                         c.value.Get<float>().has_value() + c.value.Get<double>().has_value() +
                         c.value.Get<std::string>().has_value();
    // has_value() adds as 0 or 1, so the Byte 200 must sum to 1 although 200 would also fit an
    // int32.
    EXPECT_EQ(answered, c.kind == Variable::Kind::Empty ? 0 : 1) << c.text;
  }
  EXPECT_EQ(Variable(std::uint8_t{3}).Get<std::uint8_t>(), std::uint8_t{3});
}

class DataNodeComponentTest : public ::testing::Test {
 protected:
  DataNodeComponent nodes;
};

TEST_F(DataNodeComponentTest, PathsMakeNodesWithEitherSeparator) {
  ASSERT_TRUE(nodes.SetData("Battle.CanGetCoin", Variable(true)));
  EXPECT_EQ(nodes.GetData("Battle/CanGetCoin"), Variable(true));
  // Both separators may be mixed in one path. Wave joins the existing Battle node, which is why
  // Battle has two children below.
  EXPECT_TRUE(nodes.SetData("Battle/Wave.Index", Variable(std::int32_t{3})));

  DataNode* battle = nodes.GetNode("Battle");
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(battle->Data().IsEmpty());
  EXPECT_EQ(battle->ChildCount(), 2u);
  EXPECT_EQ(battle->GetChild(0)->Name(), "CanGetCoin");
  EXPECT_EQ(battle->Parent(), &nodes.Root());

  DataNode* index = nodes.GetNode("Battle.Wave.Index");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->FullName(), "Battle.Wave.Index");
  EXPECT_EQ(index->Parent()->Parent(), battle);
  EXPECT_EQ(battle->FullName(), "Battle");

  // Setting again replaces the value in the same node.
  nodes.SetData("Battle.Wave.Index", Variable(std::int32_t{4}));
  // The pointer taken before the write still names the node, so a held DataNode survives a change
  // of its value.
  EXPECT_EQ(nodes.GetNode("Battle.Wave.Index"), index);
  EXPECT_EQ(nodes.GetData<std::int32_t>("Battle.Wave.Index", 0), 4);
  EXPECT_EQ(nodes.GetOrAddNode("Battle.Wave"), index->Parent());
}

TEST_F(DataNodeComponentTest, TypedReadsFallBackToTheDefault) {
  nodes.SetData("Battle.CanGetCoin", Variable(true));
  nodes.SetData("Battle.Round", Variable(std::int32_t{7}));

  EXPECT_TRUE(nodes.GetData<bool>("Battle.CanGetCoin", false));
  EXPECT_EQ(nodes.GetData<std::int32_t>("Battle.Round", -1), 7);
  EXPECT_EQ(nodes.GetData<std::int64_t>("Battle.Round", -1), -1);  // another kind
  EXPECT_EQ(nodes.GetData<std::string>("Battle.Missing", "none"), "none");
  EXPECT_FLOAT_EQ(nodes.GetData<float>("Battle", 1.5f), 1.5f);  // a node without a value
  // The untyped read separates what the typed read folds into its default: nullopt for a missing
  // node, an empty Variable for a node without a value.
  EXPECT_EQ(nodes.GetData("Battle.Missing"), std::nullopt);
  EXPECT_EQ(nodes.GetData("Battle"), Variable());
}

TEST_F(DataNodeComponentTest, MalformedPathsAreLoggedAndIgnored) {
  nodes.SetData("a.b", Variable(1));
  // Every path here has an empty segment: "a./b" splits into "a", "" and "b".
  for (const char* path : {"", ".", "/", "a..b", ".a", "a.", "a//b", "a./b"}) {
    // A new capture per path keeps the count at five, one error for each call below.
    eng::LogCapture log;
    EXPECT_FALSE(nodes.SetData(path, Variable(2))) << path;
    EXPECT_EQ(nodes.GetNode(path), nullptr) << path;
    EXPECT_EQ(nodes.GetOrAddNode(path), nullptr) << path;
    EXPECT_FALSE(nodes.RemoveNode(path)) << path;
    EXPECT_EQ(nodes.GetData(path), std::nullopt) << path;
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "is invalid"), 5) << path;
  }
  // Nodes created before the bad segment was noticed would show up here as extra children.
  EXPECT_EQ(nodes.Root().ChildCount(), 1u);
  EXPECT_EQ(nodes.GetNode("a")->ChildCount(), 1u);
  EXPECT_EQ(nodes.GetData<std::int32_t>("a.b", 0), 1);
}

TEST_F(DataNodeComponentTest, RemovingANodeTakesItsSubtree) {
  nodes.SetData("Battle.Wave.Index", Variable(std::int32_t{1}));
  nodes.SetData("Battle.Coins", Variable(std::int32_t{2}));
  nodes.SetData("Menu.Tab", Variable(std::int32_t{3}));

  EXPECT_FALSE(nodes.RemoveNode("Battle.Missing"));
  EXPECT_FALSE(nodes.RemoveNode("Missing.Wave"));
  EXPECT_TRUE(nodes.RemoveNode("Battle/Wave"));
  EXPECT_EQ(nodes.GetNode("Battle.Wave.Index"), nullptr);
  EXPECT_EQ(nodes.GetData<std::int32_t>("Battle.Coins", 0), 2);

  nodes.Clear();
  EXPECT_EQ(nodes.Root().ChildCount(), 0u);
  EXPECT_EQ(nodes.GetNode("Menu.Tab"), nullptr);
}

}  // namespace
