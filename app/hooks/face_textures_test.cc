#include "app/hooks/face_textures.h"

#include <gtest/gtest.h>

#include "app/hooks/hooks_test_support.h"

namespace hf {
namespace {

using testing::flush;

TEST(ImageMimeType, ReadsTheSignature) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* mime;
  };
  const Case cases[] = {
      {"jpeg", std::string("\xFF\xD8\xFF\xE0", 4), "image/jpeg"},
      {"gif", "GIF89a", "image/gif"},
      {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"riff but wave", std::string("RIFF\x10\0\0\0WAVEfmt ", 12), "image/png"},
      {"two bytes", std::string("\xFF\xD8", 2), "image/png"},
      {"png", "\x89PNG\r\n\x1a\n", "image/png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(imageMimeType(c.bytes), c.mime);
  }
  EXPECT_EQ(imageDataUri("GIF8a"), "data:image/gif;base64,R0lGOGE=");
  EXPECT_EQ(imageDataUri(std::string("\xFF\xD8\xFF", 3)), "data:image/jpeg;base64,/9j/");
}

TEST(FaceImageAddresses, FollowTheAssetLayout) {
  const FaceImageAddresses a =
      faceImageAddresses({.eyeType = 3, .mouthType = 12, .eyebrowType = 2, .hairColor = 5},
                         "https://assets.test/classic/");
  EXPECT_EQ(a.eyes, "https://assets.test/classic/faces/eyes/3.png");
  EXPECT_EQ(a.mouth, "https://assets.test/classic/faces/mouth/12.png");
  EXPECT_EQ(a.eyebrow, "https://assets.test/classic/faces/eyebrow/5/2.png");
}

TEST(FaceDataUriCache, SharesDownloadsAndRetriesFailures) {
  testing::ManualLoader<std::string> fetch;
  FaceDataUriCache cache([&](std::string url) { return fetch(std::move(url)); });
  auto first = cache.dataUriFor("u/eyes.png");
  auto second = cache.dataUriFor("u/eyes.png");
  EXPECT_EQ(fetch.calls(), 1u);
  fetch.complete(0, "GIF8");
  flush();
  EXPECT_EQ(first.peek(), std::optional<std::string>("data:image/gif;base64,R0lGOA=="));
  EXPECT_EQ(second.peek(), first.peek());
  EXPECT_EQ(cache.dataUriFor("u/eyes.png").peek(), first.peek());  // held
  EXPECT_EQ(fetch.calls(), 1u);

  auto failed = cache.dataUriFor("u/mouth.png");
  fetch.fail(1);
  flush();
  EXPECT_EQ(failed.peek(), std::nullopt);
  (void)cache.dataUriFor("u/mouth.png");
  EXPECT_EQ(fetch.calls(), 3u);  // not remembered: tried again
}

TEST(FaceDataUriCache, EvictsTheLeastRecentlyUsedBeyondTheBudget) {
  testing::ManualLoader<std::string> fetch;
  // Three bytes make a 26-character data URI ("data:image/png;base64," + 4).
  FaceDataUriCache cache([&](std::string url) { return fetch(std::move(url)); }, 70);
  for (int i = 0; i < 2; ++i) {
    (void)cache.dataUriFor("a" + std::to_string(i));
    fetch.complete(i, "abc");
    flush();
  }
  EXPECT_EQ(cache.totalChars(), 52u);
  (void)cache.dataUriFor("a0");  // reading protects a0
  (void)cache.dataUriFor("a2");
  fetch.complete(2, "abc");
  flush();
  EXPECT_TRUE(cache.holds("a0"));
  EXPECT_FALSE(cache.holds("a1"));
  EXPECT_TRUE(cache.holds("a2"));
  EXPECT_EQ(cache.totalChars(), 52u);

  (void)cache.dataUriFor("big");
  fetch.complete(3, std::string(60, 'x'));  // alone above the budget
  flush();
  EXPECT_FALSE(cache.holds("big"));
  EXPECT_EQ(cache.totalChars(), 0u);
}

TEST(FaceTexturesController, PublishesOneSetPerFaceInOrder) {
  testing::ManualLoader<std::string> fetch;
  FaceDataUriCache cache([&](std::string url) { return fetch(std::move(url)); });
  FaceTexturesController home(&cache, "b");
  FaceTexturesController away(&cache, "b");
  int notifications = 0;
  auto counting = home.addListener([&] { ++notifications; });

  const std::vector<FaceKeys> faces = {{.eyeType = 1, .mouthType = 2, .eyebrowType = 3, .hairColor = 4},
                                       {.eyeType = 1, .mouthType = 5, .eyebrowType = 3, .hairColor = 4}};
  home.setFaces(faces);
  home.setFaces(faces);
  away.setFaces({faces[0]});  // the same images: no further download
  EXPECT_EQ(fetch.args, (std::vector<std::string>{"b/faces/eyes/1.png", "b/faces/mouth/2.png",
                                                   "b/faces/eyebrow/4/3.png", "b/faces/mouth/5.png"}));
  EXPECT_TRUE(home.sceneState().isPending());
  fetch.complete(0, "GIF8");
  fetch.fail(1);
  fetch.complete(2, "GIF8");
  fetch.complete(3, "GIF8");
  flush();
  const std::string gif = "data:image/gif;base64,R0lGOA==";
  const std::vector<FaceTextureSet> expected = {{gif, std::nullopt, gif}, {gif, gif, gif}};
  EXPECT_EQ(home.sceneState(), SceneInput<std::vector<FaceTextureSet>>::ready(expected));
  EXPECT_EQ(notifications, 1);
  EXPECT_TRUE(away.sceneState().isReady());

  home.setFaces({});
  EXPECT_EQ(home.sceneState(), SceneInput<std::vector<FaceTextureSet>>::ready(
                                   std::vector<FaceTextureSet>{}));
  EXPECT_EQ(notifications, 1);
}

TEST(FaceTexturesController, ANewerRequestSupersedesOneInFlight) {
  testing::ManualLoader<std::string> fetch;
  FaceDataUriCache cache([&](std::string url) { return fetch(std::move(url)); });
  FaceTexturesController controller(&cache, "b");
  controller.setFaces({{.eyeType = 1}});
  controller.setFaces({{.eyeType = 2}});
  for (std::size_t i = 0; i < 4; ++i) fetch.complete(i, "x");  // first request's eyes, mouth, brow, then 2's eyes
  flush();
  EXPECT_EQ(controller.textures().size(), 1u);
  EXPECT_TRUE(controller.sceneState().isReady());
}

}  // namespace
}  // namespace hf
