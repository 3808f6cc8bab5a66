#include "app/services/face_image_bytes.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/services/face_image_bytes_private.h"
#include "toolkit/async/fake_event_loop.h"
#include "toolkit/foundation/log.h"
#include "toolkit/net/soup_http_transport.h"
#include "toolkit/painting/image.h"
#include "toolkit/painting/picture.h"
#include "toolkit/services/asset_bundle.h"
#include "toolkit/testing/local_peer.h"
#include "toolkit/testing/real_loop.h"

namespace hf {
namespace {

ui::FakeEventLoop& loop() { return static_cast<ui::FakeEventLoop&>(ui::EventLoop::current()); }

ImageBytes bytesOf(std::string_view text) { return ImageBytes(text.begin(), text.end()); }

constexpr std::string_view kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
    R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";

// A cache whose downloads the test completes by hand.
class FaceImageBytesCacheTest : public ::testing::Test {
 protected:
  FaceImageBytesCache::Fetcher fetcher() {
    return [this](std::string url) {
      fetched.push_back(url);
      return downloads[url].emplace_back().future();
    };
  }

  std::vector<std::string> fetched;
  std::map<std::string, std::deque<ui::Completer<ImageBytes>>> downloads;
};

TEST_F(FaceImageBytesCacheTest, CallersOfOneUrlShareOneDownload) {
  FaceImageBytesCache cache(fetcher());
  auto first = cache.get("https://assets.test/a.png");
  auto second = cache.get("https://assets.test/a.png");
  EXPECT_EQ(fetched.size(), 1u);
  EXPECT_TRUE(cache.isLoading("https://assets.test/a.png"));
  downloads["https://assets.test/a.png"].front().complete(bytesOf("png"));
  loop().flushMicrotasks();
  ASSERT_TRUE(first.isCompleted() && second.isCompleted());
  EXPECT_EQ(first.peek(), bytesOf("png"));
  EXPECT_EQ(second.peek(), bytesOf("png"));
  EXPECT_FALSE(cache.isLoading("https://assets.test/a.png"));

  auto kept = cache.get("https://assets.test/a.png");
  ASSERT_TRUE(kept.isCompleted());
  EXPECT_EQ(kept.peek(), bytesOf("png"));
  EXPECT_EQ(fetched.size(), 1u);
}

TEST_F(FaceImageBytesCacheTest, AFailureReachesEveryCallerAndKeepsNothing) {
  FaceImageBytesCache cache(fetcher());
  auto first = cache.get("https://assets.test/a.png");
  auto second = cache.get("https://assets.test/a.png");
  first.ignore();
  second.ignore();
  downloads["https://assets.test/a.png"].front().completeError(
      std::make_exception_ptr(ImageFetchException(404, "https://assets.test/a.png")));
  loop().flushMicrotasks();
  for (const auto* result : {&first, &second}) {
    ASSERT_TRUE(result->hasError());
    EXPECT_THROW(result->peek(), ImageFetchException);
  }
  EXPECT_FALSE(cache.contains("https://assets.test/a.png"));
  EXPECT_FALSE(cache.isLoading("https://assets.test/a.png"));
  auto retry = cache.get("https://assets.test/a.png");
  EXPECT_EQ(fetched.size(), 2u);  // tried again
  downloads["https://assets.test/a.png"].back().complete(bytesOf("png"));
  loop().flushMicrotasks();
  EXPECT_EQ(retry.peek(), bytesOf("png"));
  EXPECT_TRUE(cache.contains("https://assets.test/a.png"));
}

TEST(FaceImageBytesCache, EvictsTheLeastRecentlyUsedByCountAndBytes) {
  std::map<std::string, std::size_t> sizes;
  int downloads = 0;
  FaceImageBytesCache cache([&](std::string url) {
    ++downloads;
    const auto size = sizes.count(url) ? sizes[url] : 1;
    return ui::Future<ImageBytes>::value(ImageBytes(size, 7));
  });
  auto url = [](int i) { return "https://assets.test/" + std::to_string(i) + ".png"; };
  for (int i = 0; i < 256; ++i) cache.get(url(i)).ignore();
  loop().flushMicrotasks();
  cache.get(url(0)).ignore();  // now the most recently used
  cache.get(url(256)).ignore();
  loop().flushMicrotasks();
  EXPECT_EQ(cache.length(), 256u);
  EXPECT_TRUE(cache.contains(url(0)));
  EXPECT_FALSE(cache.contains(url(1)));
  EXPECT_TRUE(cache.contains(url(256)));
  EXPECT_EQ(downloads, 257);

  sizes["https://assets.test/big.png"] = FaceImageBytesCache::kMaxBytes - 100;
  cache.get("https://assets.test/big.png").ignore();
  loop().flushMicrotasks();
  EXPECT_LE(cache.totalBytes(), FaceImageBytesCache::kMaxBytes);
  EXPECT_TRUE(cache.contains("https://assets.test/big.png"));
  EXPECT_EQ(cache.length(), 101u);  // 156 of the one-byte images left

  sizes["https://assets.test/huge.png"] = FaceImageBytesCache::kMaxBytes + 1;
  auto huge = cache.get("https://assets.test/huge.png");
  loop().flushMicrotasks();
  ASSERT_TRUE(huge.isCompleted());
  EXPECT_EQ(huge.peek().size(), FaceImageBytesCache::kMaxBytes + 1);  // returned, not kept
  EXPECT_FALSE(cache.contains("https://assets.test/huge.png"));
  EXPECT_EQ(cache.length(), 0u);
  EXPECT_EQ(cache.totalBytes(), 0u);
}

TEST(FaceImageBytesCache, StoresSvgDownloadsAsPngWhenTheyRender) {
  struct Case {
    const char* name;
    FaceImageBytesCache::SvgRasterizer rasterizer;
    ImageBytes kept;
  };
  const Case cases[] = {
      {"rasterised",
       [](ImageBytes) { return ui::Future<std::optional<ImageBytes>>::value(bytesOf("png")); },
       bytesOf("png")},
      {"rasteriser gives none",
       [](ImageBytes) { return ui::Future<std::optional<ImageBytes>>::value(std::nullopt); },
       bytesOf(kSvg)},
      {"rasteriser fails",
       [](ImageBytes) {
         return ui::Future<std::optional<ImageBytes>>::error(std::runtime_error("broken"));
       },
       bytesOf(kSvg)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaceImageBytesCache cache(
        [](std::string) { return ui::Future<ImageBytes>::value(bytesOf(kSvg)); }, c.rasterizer);
    auto bytes = cache.get("https://assets.test/part.svg");
    loop().flushMicrotasks();
    ASSERT_TRUE(bytes.isCompleted());
    EXPECT_EQ(bytes.peek(), c.kept);
  }

  // The default rasteriser renders on a worker and gives a real PNG.
  FaceImageBytesCache cache([](std::string) { return ui::Future<ImageBytes>::value(bytesOf(kSvg)); });
  auto png = cache.get("https://assets.test/part.svg");
  ASSERT_TRUE(loop().flushWorkers());
  loop().flushMicrotasks();
  ASSERT_TRUE(png.isCompleted());
  EXPECT_EQ(ImageBytes(png.peek().begin(), png.peek().begin() + 4), bytesOf("\x89PNG"));
}

TEST(FaceImageBytesCache, DecodesInlineImagesWithoutDownloading) {
  int downloads = 0;
  FaceImageBytesCache cache([&](std::string) {
    ++downloads;
    return ui::Future<ImageBytes>::value(ImageBytes{});
  });
  auto inlined = cache.get("data:image/png;base64,AAEC");
  loop().flushMicrotasks();
  ASSERT_TRUE(inlined.isCompleted());
  EXPECT_EQ(inlined.peek(), (ImageBytes{0, 1, 2}));
  EXPECT_EQ(downloads, 0);
  EXPECT_FALSE(cache.isLoading("data:image/png;base64,AAEC"));
  EXPECT_TRUE(cache.contains("data:image/png;base64,AAEC"));
}

TEST(ImageBytesSniffing, DataUrisAndSvgDocuments) {
  const std::pair<const char*, std::optional<ImageBytes>> uris[] = {
      {"data:image/png;base64,AAEC", ImageBytes{0, 1, 2}},
      {"DATA:image/svg+xml;BASE64,PHN2Zz4=", bytesOf("<svg>")},
      {"data:;base64,AAEC", ImageBytes{0, 1, 2}},
      {"data:image/png,AAEC", std::nullopt},
      {"data:image/png;base64,", std::nullopt},
      {"https://assets.test/data:;base64,AAEC", std::nullopt},
  };
  for (const auto& [uri, expected] : uris) {
    SCOPED_TRACE(uri);
    EXPECT_EQ(decodeDataUriImage(uri), expected);
  }

  const std::pair<std::string, bool> heads[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", true},
      {"<SVG>", true},
      {"<?xml version='1.0'?>\n<svg/>", true},
      {"<?xml version='1.0'?><html/>", false},
      {"<?xml " + std::string(260, ' ') + "<svg/>", false},  // beyond the first 256 bytes
      {"\x89PNG\r\n", false},
      {"", false},
  };
  for (const auto& [head, svg] : heads) {
    SCOPED_TRACE(head);
    EXPECT_EQ(looksLikeSvgImage(bytesOf(head)), svg);
  }
  EXPECT_FALSE(rasterizeSvgToPng(bytesOf("<svg")));
  EXPECT_EQ(imageFetchUrl("https://assets.test/a.png?x=1"), "https://assets.test/a.png?x=1");
}

TEST(FetchImageBytes, GivesTheBodyOfA2xxAnswerAndFailsWithTheStatusOtherwise) {
  ui::testing::RealLoop real;
  ui::testing::LocalPeer peer;
  peer.on("/face.png", ui::testing::PeerReply::text("pixels"));
  peer.on("/moved.png", ui::testing::PeerReply::redirect(302, "/face.png"));
  peer.on("/missing.png", ui::testing::PeerReply::text("not here", 404));
  peer.on("/empty.png", ui::testing::PeerReply::text(""));
  ui::testing::RefusedPort refused;
  auto http = std::make_shared<ui::SoupHttpTransport>();

  EXPECT_EQ(ui::testing::awaitOnRealLoop(fetchImageBytes(peer.url("/face.png"), http)),
            bytesOf("pixels"));
  EXPECT_EQ(ui::testing::awaitOnRealLoop(fetchImageBytes(peer.url("/moved.png"), http)),
            bytesOf("pixels"));

  const std::pair<std::string, std::optional<int>> failures[] = {
      {peer.url("/missing.png"), 404},
      {peer.url("/empty.png"), 200},
      {refused.url("/face.png"), std::nullopt},
  };
  for (const auto& [url, status] : failures) {
    SCOPED_TRACE(url);
    try {
      ui::testing::awaitOnRealLoop(fetchImageBytes(url, http));
      ADD_FAILURE() << "no ImageFetchException";
    } catch (const ImageFetchException& e) {
      EXPECT_EQ(e.status(), status);
      EXPECT_EQ(e.url(), url);
    }
  }
  EXPECT_EQ(ImageFetchException(404, "u").toString(), "ImageFetchException: HTTP 404 for u");
  EXPECT_EQ(ImageFetchException(std::nullopt, "u").toString(),
            "ImageFetchException: no response for u");
}

// Face parts read from a temporary asset folder installed as the root bundle.
class FaceVectorPartTest : public ::testing::Test {
 protected:
  FaceVectorPartTest() {
    root_ = std::filesystem::temp_directory_path() /
            ("hf-face-parts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "faces");
    std::ofstream(root_ / "faces/eyes.svg") << kSvg;
    previous_ = ui::setRootBundle(std::make_unique<ui::FileAssetBundle>(root_));
    detail::resetFaceSvgFallbackReport();
    previousSink_ = ui::setDebugPrintSink([this](std::string_view line) {
      if (line.find("face-svg-worker") != std::string_view::npos) lines.emplace_back(line);
    });
  }
  ~FaceVectorPartTest() override {
    ui::setDebugPrintSink(previousSink_);
    ui::setRootBundle(std::move(previous_));
    std::filesystem::remove_all(root_);
  }

  FaceVectorPart load(FaceVectorCompiler compiler = nullptr) {
    auto part = loadFaceVectorPart("faces/eyes.svg", std::move(compiler));
    loop().flushMicrotasks();
    EXPECT_TRUE(loop().flushWorkers());
    loop().flushMicrotasks();
    EXPECT_TRUE(part.isCompleted());
    return part.peek();
  }

  // The one image the picture draws, and where.
  static void expectSamePicture(const FaceVectorPart& part, const FaceVectorPart& expected) {
    EXPECT_EQ(part.size.width, expected.size.width);
    EXPECT_EQ(part.size.height, expected.size.height);
    const auto& ops = part.picture->ops();
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_EQ(expected.picture->ops().size(), 1u);
    const ui::DrawOp& drawn = ops[0];
    const ui::DrawOp& want = expected.picture->ops()[0];
    EXPECT_EQ(drawn.kind, ui::DrawOpKind::drawImageRect);
    EXPECT_EQ(drawn.rect, want.rect);
    ASSERT_EQ(drawn.image->width(), want.image->width());
    ASSERT_EQ(drawn.image->height(), want.image->height());
    for (int y = 0; y < want.image->height(); ++y) {
      for (int x = 0; x < want.image->width(); ++x) {
        ASSERT_EQ(drawn.image->pixelAt(x, y), want.image->pixelAt(x, y)) << x << "," << y;
      }
    }
  }

  std::vector<std::string> lines;

 private:
  std::filesystem::path root_;
  std::unique_ptr<ui::AssetBundle> previous_;
  ui::DebugPrintSink previousSink_;
};

TEST_F(FaceVectorPartTest, CompiledOnAWorkerDrawsLikeTheLoopParser) {
  const FaceVectorPart parsed = load();
  EXPECT_EQ(parsed.size.width, 20);
  EXPECT_EQ(parsed.size.height, 10);
  const ui::Image& raster = *parsed.picture->ops()[0].image;
  EXPECT_EQ(raster.width(), 40);  // twice the intrinsic size
  EXPECT_EQ(raster.pixelAt(5, 5), 0xFFFF0000u);
  EXPECT_EQ(raster.pixelAt(35, 5), 0u);

  expectSamePicture(load(faceVectorWorkerCompiler()), parsed);
  EXPECT_TRUE(lines.empty());
}

TEST_F(FaceVectorPartTest, FailedCompilesFallBackToTheLoopAndAreReportedOnce) {
  const FaceVectorPart parsed = load();
  expectSamePicture(load([](std::string, ImageBytes) -> ui::Future<ImageBytes> {
                      throw std::runtime_error("no worker");
                    }),
                    parsed);
  expectSamePicture(load([](std::string, ImageBytes) {
                      return ui::Future<ImageBytes>::value(ImageBytes{1, 2, 3});
                    }),
                    parsed);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "[hf:performance] face-svg-worker fallback=main-thread reason=no worker"}));

  auto missing = loadFaceVectorPart("faces/none.svg", faceVectorWorkerCompiler());
  missing.ignore();
  loop().flushMicrotasks();
  ASSERT_TRUE(missing.hasError());
  EXPECT_THROW(missing.peek(), ui::AssetLoadException);
}

}  // namespace
}  // namespace hf
