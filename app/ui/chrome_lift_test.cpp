#include "app/ui/chrome_lift.h"

#include <gtest/gtest.h>

#include <functional>

namespace tovra::app::ui {
namespace {

TovraChromeButton action(QString label) {
  TovraChromeButton a;
  a.label = std::move(label);
  a.onPressed = [] {};
  return a;
}

TovraMenuItem row(QString label, bool enabled = true, QString key = {}) {
  return TovraMenuItem{std::move(label), [] {}, {}, enabled, false, std::move(key)};
}

TEST(ChromeAction, EnabledAndMenuItems) {
  TovraChromeButton plain = action("Save");
  EXPECT_TRUE(plain.enabled());
  TovraChromeButton disabled = action("Save");
  disabled.onPressed = nullptr;
  EXPECT_FALSE(disabled.enabled());
  const auto single = disabled.menuItems();
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].key, "chrome.Save");
  EXPECT_FALSE(single[0].enabled);
  ASSERT_TRUE(single[0].onTap);  // a handler that does nothing
  single[0].onTap();

  TovraChromeButton dropDown = action("Export");  // with a handler, yet all items disabled
  dropDown.items = std::vector{row("PDF", false), row("CSV", false)};
  EXPECT_FALSE(dropDown.enabled());
  dropDown.items->push_back(row("Excel"));
  EXPECT_TRUE(dropDown.enabled());
  EXPECT_EQ(dropDown.menuItems().size(), 3u);
}

TEST(ChromeLift, SameLookIgnoresHandlers) {
  const auto base = [] {
    TovraChromeLift lift;
    lift.title = "Invoice INV-7";
    lift.subtitle = "Draft";
    lift.dot = QColor(Qt::red);
    lift.onBack = [] {};
    lift.actions = {action("Save"), action("Print")};
    lift.menu = {row("Duplicate", true, "menu.duplicate")};
    auto tag = std::make_shared<TovraLiftTag>();
    tag->kind = TovraLiftTag::Kind::stateTag;
    tag->label = "Paid";
    tag->tone = "up";
    lift.tag = tag;
    return lift;
  };
  struct Case {
    const char* name;
    std::function<void(TovraChromeLift&)> change;
    bool same;
  };
  const auto otherKind = std::make_shared<TovraLiftTag>();  // a view of another kind
  const Case cases[] = {
      {"identical", [](TovraChromeLift&) {}, true},
      {"new callbacks only",
       [](TovraChromeLift& l) {
         l.onBack = [] {};
         l.actions[0].onPressed = [] {};
         l.menu[0].onTap = [] {};
       },
       true},
      {"title", [](TovraChromeLift& l) { l.title = "Invoice INV-8"; }, false},
      {"no title", [](TovraChromeLift& l) { l.title.reset(); }, false},
      {"subtitle", [](TovraChromeLift& l) { l.subtitle = "Sent"; }, false},
      {"dot", [](TovraChromeLift& l) { l.dot = QColor(Qt::green); }, false},
      {"no back", [](TovraChromeLift& l) { l.onBack = nullptr; }, false},
      {"menu key", [](TovraChromeLift& l) { l.menuKey = "invoice.more"; }, false},
      {"one action fewer", [](TovraChromeLift& l) { l.actions.pop_back(); }, false},
      {"action disabled", [](TovraChromeLift& l) { l.actions[1].onPressed = nullptr; }, false},
      {"action primary", [](TovraChromeLift& l) { l.actions[0].primary = true; }, false},
      {"action menu-only", [](TovraChromeLift& l) { l.actions[0].menuOnly = true; }, false},
      {"action icon", [](TovraChromeLift& l) { l.actions[0].icon = "save"; }, false},
      {"action key", [](TovraChromeLift& l) { l.actions[0].key = "invoice.save"; }, false},
      {"action gains items", [](TovraChromeLift& l) { l.actions[0].items = std::vector{row("Save")}; }, false},
      {"menu entry disabled", [](TovraChromeLift& l) { l.menu[0].enabled = false; }, false},
      {"menu entry key", [](TovraChromeLift& l) { l.menu[0].key = "menu.copy"; }, false},
      {"equal new tag",
       [](TovraChromeLift& l) {
         auto tag = std::make_shared<TovraLiftTag>(*l.tag);
         l.tag = tag;
       },
       true},
      {"tag tone",
       [](TovraChromeLift& l) {
         auto tag = std::make_shared<TovraLiftTag>(*l.tag);
         tag->tone = "down";
         l.tag = tag;
       },
       false},
      {"tag dense",
       [](TovraChromeLift& l) {
         auto tag = std::make_shared<TovraLiftTag>(*l.tag);
         tag->dense = true;
         l.tag = tag;
       },
       false},
      {"no tag", [](TovraChromeLift& l) { l.tag.reset(); }, false},
      {"tag of another kind", [otherKind](TovraChromeLift& l) { l.tag = otherKind; }, false},
  };
  for (const auto& c : cases) {
    TovraChromeLift changed = base();
    c.change(changed);
    EXPECT_EQ(base().sameAs(changed), c.same) << c.name;
    EXPECT_EQ(changed.sameAs(base()), c.same) << c.name << " (reversed)";
  }
}

TEST(ChromeLift, TagsByKind) {
  const auto make = [](TovraLiftTag t) { return std::make_shared<const TovraLiftTag>(std::move(t)); };
  TovraLiftTag spacer;
  spacer.kind = TovraLiftTag::Kind::spacer;
  spacer.width = 8;
  spacer.height = 4;
  TovraLiftTag withChild = spacer;
  withChild.hasChild = true;
  TovraLiftTag state;
  state.kind = TovraLiftTag::Kind::stateTag;
  state.label = "Paid";
  TovraLiftTag keyed = state;
  keyed.key = "tag.paid";
  TovraLiftTag row;
  row.kind = TovraLiftTag::Kind::row;
  row.children = {make(state), make(spacer)};
  TovraLiftTag shorterRow = row;
  shorterRow.children.pop_back();
  const auto text = make({});  // any other view

  EXPECT_TRUE(sameLiftTag(nullptr, nullptr));
  EXPECT_FALSE(sameLiftTag(make(state), nullptr));
  EXPECT_TRUE(sameLiftTag(make(spacer), make(spacer)));
  EXPECT_FALSE(sameLiftTag(make(withChild), make(withChild)));  // a spacer holding a view
  EXPECT_FALSE(sameLiftTag(make(state), make(keyed)));
  EXPECT_FALSE(sameLiftTag(make(state), make(spacer)));
  EXPECT_TRUE(sameLiftTag(make(row), make(row)));
  EXPECT_FALSE(sameLiftTag(make(row), make(shorterRow)));
  EXPECT_TRUE(sameLiftTag(text, text));  // the very same object
  EXPECT_FALSE(sameLiftTag(text, make({})));
}

}  // namespace
}  // namespace tovra::app::ui
