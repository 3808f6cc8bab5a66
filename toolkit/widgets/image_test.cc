#include "toolkit/widgets/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/log.h"
#include "toolkit/services/asset_bundle.h"
#include "toolkit/testing/widget_tester.h"
#include "toolkit/widgets/basic.h"
#include "toolkit/widgets/text.h"

namespace ui {
namespace {

// Tiny PNGs whose size tells them apart.
std::vector<std::uint8_t> png(int width, int height, std::uint32_t argb = 0xff336699u) {
  return Image::solid(width, height, argb)->encodePng();
}
std::string pngString(int width, int height) {
  const std::vector<std::uint8_t> bytes = png(width, height);
  return std::string(bytes.begin(), bytes.end());
}

void flushDecodes(WidgetTester& tester) {
  ASSERT_TRUE(static_cast<FakeEventLoop*>(EventLoop::currentOrNull())->flushWorkers());
  tester.pump();
}

// The decoded image on screen, or null while nothing is shown.
ImageRef shownImage(WidgetTester& tester) {
  if (!tester.any(find::byType<RawImage>())) return nullptr;
  return tester.renderObject<RenderImage>(find::byType<RawImage>())->props().image;
}

// A fetcher whose responses the test completes; counts the requests per URL.
struct ControlledFetcher {
  std::map<std::string, Completer<std::string>> responses;
  std::map<std::string, int> requests;
  NetworkImage::Fetcher fetcher() {
    return [this](std::string url) {
      ++requests[url];
      return responses[url].future();
    };
  }
};

WidgetRef image(ImageProviderRef provider, ImageWidget::Props extra = {}) {
  extra.key = valueKey("image");
  extra.image = std::move(provider);
  extra.placeholder = make<SizedBox>({.key = valueKey("loading")});
  return make<Center>({.child = make<ImageWidget>(std::move(extra))});
}

class ImageWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { ImageCache::instance().clear(); }
  void TearDown() override { ImageCache::instance().clear(); }
};

TEST_F(ImageWidgetTest, MemoryPngShowsAtItsSizeAfterTheWorkerDecodeAndThenFromTheCache) {
  WidgetTester tester;
  static_cast<FakeEventLoop*>(EventLoop::currentOrNull())->holdWorkerResults(true);
  tester.pumpWidget(image(std::make_shared<MemoryImage>(png(7, 5)), {.semanticLabel = "Club crest"}));
  EXPECT_TRUE(tester.any(find::byValueKey("loading")));
  EXPECT_EQ(shownImage(tester), nullptr);

  flushDecodes(tester);
  ImageRef shown = shownImage(tester);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width(), 7);
  EXPECT_EQ(tester.getSize(find::byType<RawImage>()), Size(7, 5));
  EXPECT_FALSE(tester.any(find::byValueKey("loading")));
  EXPECT_NE(tester.semanticsByLabel("Club crest"), nullptr);

  // Same bytes in a fresh widget: the cached decode shows in the first frame.
  tester.pumpWidget(SizedBox::shrink());
  tester.pumpWidget(image(std::make_shared<MemoryImage>(png(7, 5)), {.width = 14.0, .fit = BoxFit::fill}));
  ASSERT_NE(shownImage(tester), nullptr);
  EXPECT_TRUE(shownImage(tester)->isCloneOf(*shown));
  EXPECT_EQ(tester.getSize(find::byType<RawImage>()), Size(14, 10));
}

TEST_F(ImageWidgetTest, WidgetsShowingOneUrlShareOneFetch) {
  WidgetTester tester;
  ControlledFetcher net;
  tester.pumpWidget(
      make<Row>({.children = {
                     make<ImageWidget>({.image = std::make_shared<NetworkImage>("u/a.png", net.fetcher())}),
                     make<ImageWidget>({.image = std::make_shared<NetworkImage>("u/a.png", net.fetcher())}),
                 }}));
  EXPECT_EQ(net.requests["u/a.png"], 1);
  net.responses["u/a.png"].complete(pngString(3, 4));
  flushDecodes(tester);
  const std::vector<Element*> shown = tester.findAll(find::byType<RawImage>());
  ASSERT_EQ(shown.size(), 2u);
  for (Element* e : shown) {
    auto* render = dynamic_cast<RenderImage*>(e->renderObject());
    ASSERT_NE(render->props().image, nullptr);
    EXPECT_EQ(render->props().image->height(), 4);
  }
}

TEST_F(ImageWidgetTest, FailedLoadsShowTheErrorWidgetAndAreNotCached) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "image_widget_assets";
  std::filesystem::create_directories(root);
  auto previous = setRootBundle(std::make_unique<FileAssetBundle>(root));

  struct Case {
    const char* name;
    std::function<ImageProviderRef()> provider;
    const char* message;
  };
  const Case cases[] = {
      {"corrupt bytes",
       [] {
         return std::make_shared<MemoryImage>(std::vector<std::uint8_t>{1, 2, 3, 4});
       },
       nullptr},
      {"fetch fails",
       [] {
         return std::make_shared<NetworkImage>("u/missing.png", [](std::string url) {
           return Future<std::string>::error(std::runtime_error("404 " + url));
         });
       },
       "404 u/missing.png"},
      {"missing asset", [] { return std::make_shared<AssetImage>("images/none.png"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::string seen;
    const ImageProviderRef provider = c.provider();
    tester.pumpWidget(image(provider, {.errorBuilder = [&seen](BuildContext&, std::exception_ptr e) {
                              try {
                                std::rethrow_exception(e);
                              } catch (const std::exception& ex) {
                                seen = ex.what();
                              }
                              return make<SizedBox>({.key = valueKey("error")});
                            }}));
    flushDecodes(tester);
    EXPECT_TRUE(tester.any(find::byValueKey("error")));
    EXPECT_FALSE(tester.any(find::byValueKey("loading")));
    EXPECT_EQ(shownImage(tester), nullptr);
    EXPECT_FALSE(seen.empty());
    if (c.message) {
      EXPECT_EQ(seen, c.message);
    }
    EXPECT_FALSE(ImageCache::instance().containsKey(provider->cacheKey()));
  }
  setRootBundle(std::move(previous));
}

TEST_F(ImageWidgetTest, FailureWithoutErrorBuilderShowsNothingAndIsLogged) {
  std::vector<std::string> lines;
  DebugPrintSink previous = setDebugPrintSink([&lines](std::string_view line) { lines.emplace_back(line); });
  WidgetTester tester;
  tester.pumpWidget(make<Center>(
      {.child = make<ImageWidget>({
           .image = std::make_shared<NetworkImage>(
               "u/down.png", [](std::string) { return Future<std::string>::error(std::runtime_error("timeout")); }),
           .width = 30.0,
           .height = 20.0,
       })}));
  flushDecodes(tester);
  setDebugPrintSink(std::move(previous));
  EXPECT_EQ(shownImage(tester), nullptr);
  EXPECT_EQ(tester.getSize(find::byType<RawImage>()), Size(30, 20));  // keeps its box
  EXPECT_EQ(lines, std::vector<std::string>{"[image] could not load an image: timeout"});
}

TEST_F(ImageWidgetTest, AssetImageDecodesBytesFromTheRootBundle) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "image_widget_assets";
  std::filesystem::create_directories(root / "images");
  const std::vector<std::uint8_t> bytes = png(6, 2);
  std::ofstream(root / "images" / "ball.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  auto previous = setRootBundle(std::make_unique<FileAssetBundle>(root));

  WidgetTester tester;
  tester.pumpWidget(image(std::make_shared<AssetImage>("images/ball.png")));
  flushDecodes(tester);
  EXPECT_EQ(tester.getSize(find::byType<RawImage>()), Size(6, 2));
  setRootBundle(std::move(previous));
}

TEST_F(ImageWidgetTest, ProviderSwappedMidLoadShowsOnlyTheNewImage) {
  WidgetTester tester;
  ControlledFetcher net;
  tester.pumpWidget(image(std::make_shared<NetworkImage>("u/old.png", net.fetcher())));
  tester.pumpWidget(image(std::make_shared<NetworkImage>("u/new.png", net.fetcher())));
  EXPECT_TRUE(tester.any(find::byValueKey("loading")));

  net.responses["u/old.png"].complete(pngString(9, 9));
  flushDecodes(tester);
  EXPECT_EQ(shownImage(tester), nullptr);
  EXPECT_TRUE(tester.any(find::byValueKey("loading")));

  net.responses["u/new.png"].complete(pngString(2, 3));
  flushDecodes(tester);
  ASSERT_NE(shownImage(tester), nullptr);
  EXPECT_EQ(tester.getSize(find::byType<RawImage>()), Size(2, 3));
}

// An already decoded animation: frame i is (i + 1) pixels wide.
class FramesProvider final : public ImageProvider {
 public:
  FramesProvider(std::string key, std::vector<Duration> durations, int repetitionCount)
      : key_(std::move(key)), durations_(std::move(durations)), repetitionCount_(repetitionCount) {}
  std::string cacheKey() const override { return key_; }
  Future<DecodedImageRef> load() const override {
    auto decoded = std::make_shared<DecodedImage>();
    for (std::size_t i = 0; i < durations_.size(); ++i) {
      decoded->frames.push_back({Image::solid(int(i) + 1, 1, 0xff000000u), durations_[i]});
    }
    decoded->repetitionCount = repetitionCount_;
    return Future<DecodedImageRef>::value(DecodedImageRef(std::move(decoded)));
  }

 private:
  std::string key_;
  std::vector<Duration> durations_;
  int repetitionCount_;
};

TEST_F(ImageWidgetTest, AnimatedImagesAdvanceFramesOnTheirDurations) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    int repetitionCount;
    // Shown frame width after each step of fake time.
    std::vector<std::pair<milliseconds, int>> steps;
  };
  const Case cases[] = {
      {"loops forever",
       -1,
       {{milliseconds(0), 1},
        {milliseconds(99), 1},
        {milliseconds(1), 2},
        {milliseconds(200), 3},
        {milliseconds(100), 1},
        {milliseconds(100), 2}}},
      {"plays once", 0, {{milliseconds(100), 2}, {milliseconds(200), 3}, {milliseconds(1000), 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    // The last frame has no duration and shows for the default 100 ms.
    tester.pumpWidget(image(std::make_shared<FramesProvider>(
        c.name, std::vector<Duration>{milliseconds(100), milliseconds(200), Duration(0)}, c.repetitionCount)));
    for (const auto& [elapse, width] : c.steps) {
      tester.pump(elapse);
      ASSERT_NE(shownImage(tester), nullptr);
      EXPECT_EQ(shownImage(tester)->width(), width) << "after " << elapse.count() << " ms";
    }
    tester.pumpWidget(SizedBox::shrink());  // disposal stops the animation
    EXPECT_EQ(static_cast<FakeEventLoop*>(EventLoop::currentOrNull())->pendingTimerCount(), 0);
  }
}

TEST_F(ImageWidgetTest, DisposalMidLoadIsSafe) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "load fails" : "load succeeds");
    WidgetTester tester;
    ControlledFetcher net;
    const std::string url = fails ? "u/gone-fails.png" : "u/gone.png";
    tester.pumpWidget(image(std::make_shared<NetworkImage>(url, net.fetcher())));
    tester.pumpWidget(SizedBox::shrink());
    if (fails) {
      net.responses[url].completeError(std::runtime_error("offline"));
    } else {
      net.responses[url].complete(pngString(4, 4));
    }
    flushDecodes(tester);
    EXPECT_FALSE(tester.hasScheduledFrame());
    EXPECT_EQ(ImageCache::instance().containsKey("network:" + url), !fails);
  }
}

}  // namespace
}  // namespace ui
