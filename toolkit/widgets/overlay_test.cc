#include "toolkit/widgets/overlay.h"

#include <gtest/gtest.h>

#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/composited_transform.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Counts its builds and keeps a counter in its state (shows whether the state survived).
class Probe final : public StatefulWidget {
 public:
  struct Props {
    KeyRef key;
    std::string id;
  };
  explicit Probe(Props p) : StatefulWidget(p.key), props_(std::move(p)) {}
  const Props& props() const { return props_; }
  std::unique_ptr<State> createState() const override;

 private:
  Props props_;
};

class ProbeState final : public StateOf<Probe> {
 public:
  WidgetRef build(BuildContext&) override {
    ++builds;
    return make<SizedBox>({.key = valueKey(widget().props().id), .width = 20.0, .height = 20.0});
  }
  int builds = 0;
};

std::unique_ptr<State> Probe::createState() const { return std::make_unique<ProbeState>(); }

OverlayEntryRef probeEntry(const std::string& id, bool opaque = false, bool maintainState = false) {
  return OverlayEntry::create({.builder = [id](BuildContext&) { return make<Probe>({.id = id}); },
                               .opaque = opaque,
                               .maintainState = maintainState});
}

OverlayState* overlayOf(WidgetTester& tester) {
  return tester.state<OverlayState>(find::byType<Overlay>());
}

TEST(Overlay, OpaqueEntriesHideWhatIsBelowAndMaintainedStatesSurvive) {
  WidgetTester tester({200, 200});
  auto base = probeEntry("base", false, true);
  auto dropped = probeEntry("dropped");
  tester.pumpWidget(make<Overlay>({.initialEntries = {base, dropped}}));
  OverlayState* overlay = overlayOf(tester);
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(tester.any(find::byValueKey("base")));
  auto* baseState = tester.state<ProbeState>(find::byWidgetPredicate("base probe", [](const Widget& w) {
    auto* p = dynamic_cast<const Probe*>(&w);
    return p && p->props().id == "base";
  }));
  ASSERT_NE(baseState, nullptr);

  auto cover = probeEntry("cover", true);
  overlay->insert(cover);
  tester.pump();
  EXPECT_FALSE(overlay->isOnstage(*base));
  EXPECT_TRUE(base->mounted()) << "maintainState keeps the hidden entry mounted";
  EXPECT_FALSE(dropped->mounted()) << "a hidden entry without maintainState leaves the tree";
  EXPECT_TRUE(overlay->isOnstage(*cover));

  cover->remove();
  tester.pump();
  EXPECT_EQ(cover->overlay(), nullptr);
  EXPECT_TRUE(dropped->mounted());
  auto* baseAfter = tester.state<ProbeState>(find::byWidgetPredicate("base probe", [](const Widget& w) {
    auto* p = dynamic_cast<const Probe*>(&w);
    return p && p->props().id == "base";
  }));
  EXPECT_EQ(baseAfter, baseState) << "the maintained entry kept its state";
}

TEST(Overlay, InsertBelowAboveRearrangeAndRebuildOneEntry) {
  WidgetTester tester({200, 200});
  auto a = probeEntry("a");
  auto c = probeEntry("c");
  tester.pumpWidget(make<Overlay>({.initialEntries = {a, c}}));
  OverlayState* overlay = overlayOf(tester);
  auto b = probeEntry("b");
  auto d = probeEntry("d");
  overlay->insert(b, /*below=*/c.get());
  overlay->insert(d, nullptr, /*above=*/c.get());
  tester.pump();
  EXPECT_EQ(overlay->entries(), (std::vector<OverlayEntryRef>{a, b, c, d}));

  overlay->rearrange({d, a});
  tester.pump();
  EXPECT_EQ(overlay->entries(), (std::vector<OverlayEntryRef>{d, a}));
  EXPECT_EQ(b->overlay(), nullptr);
  EXPECT_FALSE(tester.any(find::byValueKey("b")));

  auto probeState = [&](const char* id) {
    return tester.state<ProbeState>(find::byWidgetPredicate(id, [id](const Widget& w) {
      auto* p = dynamic_cast<const Probe*>(&w);
      return p && p->props().id == id;
    }));
  };
  ProbeState* aState = probeState("a");
  ProbeState* dState = probeState("d");
  const int aBuilds = aState->builds;
  const int dBuilds = dState->builds;
  a->markNeedsBuild();
  tester.pump();
  EXPECT_EQ(aState->builds, aBuilds + 1) << "the marked entry rebuilds";
  EXPECT_EQ(dState->builds, dBuilds) << "its neighbour does not";
}

TEST(OverlayPortal, ShowsItsChildInTheOverlayWhileTheControllerSays) {
  WidgetTester tester({300, 300});
  OverlayPortalController controller;
  LayerLink link;
  auto page = OverlayEntry::create({.builder = [&](BuildContext&) -> WidgetRef {
    return make<Padding>({
        .padding = EdgeInsets::fromLTRB(40, 60, 0, 0),
        .child = make<Align>({
            .alignment = Alignment::topLeft(),
            .child = make<OverlayPortal>({
                .controller = &controller,
                .overlayChildBuilder = [&](BuildContext&) -> WidgetRef {
                  return make<Align>({
                      .alignment = Alignment::topLeft(),
                      .child = make<CompositedTransformFollower>({
                          .link = &link,
                          .showWhenUnlinked = false,
                          .targetAnchor = Alignment::bottomLeft(),
                          .child = make<Listener>({
                              .behavior = HitTestBehavior::opaque,
                              .child = make<SizedBox>({.key = valueKey("popup"), .width = 50.0, .height = 30.0}),
                          }),
                      }),
                  });
                },
                .child = make<CompositedTransformTarget>({
                    .link = &link,
                    .child = make<SizedBox>({.key = valueKey("field"), .width = 100.0, .height = 20.0}),
                }),
            }),
        }),
    });
  }});
  tester.pumpWidget(make<Overlay>({.initialEntries = {page}}));
  EXPECT_FALSE(tester.any(find::byValueKey("popup")));

  controller.show();
  tester.pump();
  ASSERT_TRUE(tester.any(find::byValueKey("popup")));
  // The popup hangs below the field: field (40,60) 100x20, popup at its bottom left.
  EXPECT_EQ(tester.getRect(find::byValueKey("popup")), Rect::fromLTWH(40, 80, 50, 30));
  EXPECT_EQ(overlayOf(tester)->entries().size(), 2u);

  // Hit testing follows the painted place.
  BoxHitTestResult hit = tester.binding().hitTest({60, 95});
  bool hitPopup = false;
  for (const auto& entry : hit.path()) {
    if (dynamic_cast<RenderPointerListener*>(entry.target)) {
      hitPopup = true;
      EXPECT_EQ(entry.localPosition, Offset(20, 15));
    }
  }
  EXPECT_TRUE(hitPopup);

  controller.hide();
  tester.pump();
  EXPECT_FALSE(tester.any(find::byValueKey("popup")));
  EXPECT_EQ(overlayOf(tester)->entries().size(), 1u);
}

TEST(CompositedTransform, FollowerMovesWithItsTargetAndHidesWhenUnlinked) {
  WidgetTester tester({300, 300});
  LayerLink link;
  auto build = [&](double left, bool withTarget) {
    std::vector<WidgetRef> children;
    if (withTarget) {
      children.push_back(make<Positioned>({.left = left, .top = 10.0,
                                           .child = make<CompositedTransformTarget>({
                                               .link = &link,
                                               .child = make<SizedBox>({.width = 30.0, .height = 30.0}),
                                           })}));
    }
    children.push_back(make<Positioned>({.left = 200.0, .top = 200.0,
                                         .child = make<CompositedTransformFollower>({
                                             .link = &link,
                                             .showWhenUnlinked = false,
                                             .offset = {5, 5},
                                             .child = make<SizedBox>({.key = valueKey("f"), .width = 10.0, .height = 10.0}),
                                         })}));
    return make<Stack>({.children = children});
  };
  tester.pumpWidget(build(20, true));
  EXPECT_EQ(tester.getRect(find::byValueKey("f")), Rect::fromLTWH(25, 15, 10, 10));
  tester.pumpWidget(build(120, true));
  EXPECT_EQ(tester.getRect(find::byValueKey("f")), Rect::fromLTWH(125, 15, 10, 10));

  tester.pumpWidget(build(0, false));
  EXPECT_EQ(link.leader(), nullptr);
  auto* follower = tester.renderObject<RenderFollowerLayer>(find::byType<CompositedTransformFollower>());
  ASSERT_NE(follower, nullptr);
  EXPECT_FALSE(follower->followerTransform().has_value());
  BoxHitTestResult hit = tester.binding().hitTest({205, 205});
  for (const auto& entry : hit.path()) EXPECT_NE(dynamic_cast<RenderFollowerLayer*>(entry.target), follower);
}

}  // namespace
}  // namespace ui
