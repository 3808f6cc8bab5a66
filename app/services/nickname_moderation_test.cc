#include "app/services/nickname_moderation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/api/api_test_support.h"
#include "toolkit/foundation/errors.h"
#include "toolkit/foundation/json_codec.h"
#include "toolkit/services/asset_bundle.h"

namespace hf {
namespace {

using testing::fakeLoop;
using ui::Json;

// An invented policy: digits and symbols for letters, a Greek letter, a few Cyrillic
// look-alikes, and one entry of every list.
const char* const kPolicy = R"({
  "substitutions": {"0": "o", "1": "i", "3": "e", "4": "a", "5": "s", "@": "a", "$": "s",
                    "\u03b1": "a", "ae": "x"},
  "confusables": {"\u0430": "a", "\u0435": "e", "\u043e": "o", "\u0440": "p", "\u0441": "c",
                  "\u0445": "x"},
  "neutralTerms": ["Bass"],
  "blockedExactTerms": ["Admin"],
  "blockedNames": ["Vexor Tyrann"],
  "embeddedTerms": ["scumbag", "apex", "..."],
  "blockedPhrases": ["rim rat"]
})";
const char* const kWords = R"(["Idiot", "moron", "Dirty Rat", "bass", "idiot", "  ", "Crétin"])";

NicknameModeration catalogue() {
  return NicknameModeration::fromSources(ui::jsonDecode(kPolicy), ui::jsonDecode(kWords));
}

TEST(NicknameModeration, Verdicts) {
  const NicknameModeration m = catalogue();
  struct Case {
    const char* name;
    std::string text;
    bool blocked;
    std::size_t maxLength = 20;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"clean", "Flying Dutchman", false},
      {"listed word", "idiot", true},
      {"listed word in capitals", "IDIOT", true},
      {"listed word among others", "big idiot here", true},
      {"full-width letters", "\uff49\uff44\uff49\uff4f\uff54", true},
      {"zero-width space inside", "idi\u200bot", true},
      {"soft hyphen inside", "mo\u00adron", true},
      {"word with its accent", "crétin", true},
      {"word without its accent is another word", "cretin", false},
      {"one code unit over the maximum", "idiot idiot idiot xyz", false},
      {"exactly the maximum", "idiot idiot idiot xy", true},
      {"tighter maximum", "idiot", false, 4},
      {"embedded term inside a name", "xxscumbagxx", true},
      {"embedded with an accent", "Scúmbag", true},
      {"embedded with separators", "s.c.u.m_b a-g", true},
      {"embedded with doubled letters", "sccuumbbaag", true},
      {"embedded with tripled letters", "scuuumbaaag", true},
      {"embedded with digits for letters", "5cumb4g", true},
      {"embedded with a Greek letter", "scumb\u03b1g", true},
      {"blocked name with blanks removed", "VexorTyrann99", true},
      {"blocked phrase glued", "therimratclub", true},
      {"exact term", "admin", true},
      {"exact term with trailing digits", "Admin2024", true},
      {"exact term with leading digits", "77admin", true},
      {"exact term inside a longer name", "myadmin", false},
      {"exact term as a separate word", "the admin", true},
      {"listed word with glued digits", "idiot77", true},
      {"listed word with leading digits", "9moron", true},
      {"Cyrillic look-alike inside a Latin name", "\u0430pex", true},
      {"all-Cyrillic text is left in its script", "\u0430\u0440\u0435\u0445", false},
      {"phrase in order", "you dirty rat", true},
      {"phrase reversed", "rat dirty", false},
      {"phrase glued is another word", "dirtyrat", false},
      {"neutral word", "bass", false},
      {"neutral word as a phrase part", "bass player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m.isBlocked(c.text, c.maxLength), c.blocked) << c.text;
  }
}

TEST(NicknameModeration, NormalForms) {
  const NicknameModeration m = catalogue();
  struct Case {
    const char* text;
    const char* lexical;
    const char* folded;
  };
  const Case cases[] = {
      {"  Héllo,  World!! ", "héllo world", "hello world"},
      // The last sigma becomes final; no ASCII letter, so no look-alike pass.
      {"\u03a3\u039f\u03a6\u039f\u03a3", "\u03c3\u03bf\u03c6\u03bf\u03c2",
       "\u03c3\u03bf\u03c6\u03bf\u03c2"},
      {"p\u0430ss_w0rd", "p\u0430ss w0rd", "pass word"},
      {"ﬁne", "fine", "fine"},
      {"Æther", "æther", "æther"},  // no decomposition and no one-letter substitution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(nicknameLexical(c.text), c.lexical);
    EXPECT_EQ(m.normalize(c.text), c.folded);
  }
  EXPECT_EQ(m.compact("a b.c"), "abc");
  EXPECT_EQ(collapseRepeats("aaabccddd\u00e9\u00e9"), "abcd\u00e9");
}

TEST(NicknameModeration, TablesBuiltFromTheSources) {
  const NicknameModeration m = catalogue();
  EXPECT_EQ(m.terms(), (std::vector<std::string>{"crétin", "dirty rat", "idiot", "moron"}));
  EXPECT_EQ(m.exactTerms().count("admin"), 1u);
  // The empty compact form of "..." is left out: it would be found in every text.
  EXPECT_EQ(m.embedded(), (std::vector<std::string>{"vexortyrann", "scumbag", "apex", "rimrat"}));
  EXPECT_EQ(m.lowFold().at(U'0'), "o");
  EXPECT_EQ(m.lowFold().at(U'\u00e9'), "e");
  EXPECT_EQ(m.lowFold().count(U'a'), 0u);
  EXPECT_EQ(m.highSubstitutions().at(U'\u03b1'), "a");
  EXPECT_FALSE(m.isBlocked("Flying Dutchman"));
}

TEST(NicknameModeration, PrecomputedTablesAreSortedWhenOutOfOrder) {
  const Json tables = {
      {"terms", {"zebra", "apple", "mango"}},
      {"exactTerms", {"root"}},
      {"embedded", {"xyz"}},
      {"fold", {{"48", "o"}}},
      {"substitutionsHigh", {{"945", "a"}}},
      {"confusables", {{"\u0430", "a"}}},
  };
  const NicknameModeration m = NicknameModeration::fromPrecomputed(tables);
  EXPECT_EQ(m.terms(), (std::vector<std::string>{"apple", "mango", "zebra"}));
  for (const char* term : {"apple", "mango", "zebra"}) EXPECT_TRUE(m.hasTerm(term)) << term;
  EXPECT_FALSE(m.hasTerm("kiwi"));
  EXPECT_TRUE(m.isBlocked("zebra"));
  EXPECT_TRUE(m.isBlocked("r00t"));
  EXPECT_TRUE(m.isBlocked("\u03b1xyz"));
}

TEST(NicknameModeration, MalformedDataFails) {
  struct Case {
    const char* name;
    Json tables;
    std::string message;
  };
  const Json ok = {{"terms", Json::array()}, {"exactTerms", Json::array()},
                   {"embedded", Json::array()}, {"confusables", Json::object()}};
  auto without = [&](const char* key) {
    Json t = ok;
    t.erase(key);
    return t;
  };
  auto with = [&](const char* key, Json value) {
    Json t = ok;
    t[key] = std::move(value);
    return t;
  };
  const Case cases[] = {
      {"missing terms", without("terms"), "Missing key \"terms\""},
      {"missing confusables", without("confusables"), "Missing key \"confusables\""},
      {"terms not a list", with("terms", "abc"), "\"terms\" is not a list"},
      {"a term not a text", with("terms", {1}), "\"terms\" holds a value that is not a text"},
      {"non-decimal fold key", with("fold", {{"x41", "a"}}),
       "\"fold\" has a key that is not a code point: x41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      NicknameModeration::fromPrecomputed(c.tables);
      ADD_FAILURE() << "no error";
    } catch (const ui::FormatException& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(NicknameModeration::fromSources(Json::object(), Json::array()), ui::FormatException);
}

class MemoryBundle final : public ui::AssetBundle {
 public:
  ui::Future<std::vector<std::uint8_t>> loadBytes(std::string key) override {
    return ui::Future<std::vector<std::uint8_t>>::error(std::runtime_error("no bytes: " + key));
  }
  ui::Future<std::string> loadString(std::string key, bool cache) override {
    reads.push_back(key);
    cached = cached || cache;
    auto it = files.find(key);
    if (it == files.end()) return ui::Future<std::string>::error(std::runtime_error("missing " + key));
    return ui::Future<std::string>::value(it->second);
  }
  void evict(std::string_view) override {}
  void clear() override {}

  std::map<std::string, std::string> files;
  std::vector<std::string> reads;
  bool cached = false;
};

class NicknameLoadTest : public ::testing::Test {
 protected:
  NicknameLoadTest() {
    auto owned = std::make_unique<MemoryBundle>();
    bundle = owned.get();
    previous = ui::setRootBundle(std::move(owned));
    resetNicknameModeration();
  }
  ~NicknameLoadTest() override {
    resetNicknameModeration();
    ui::setRootBundle(std::move(previous));
  }
  void settle() {
    fakeLoop().flushMicrotasks();
    ASSERT_TRUE(fakeLoop().flushWorkers());
    fakeLoop().flushMicrotasks();
  }

  MemoryBundle* bundle = nullptr;
  std::unique_ptr<ui::AssetBundle> previous;
};

TEST_F(NicknameLoadTest, SourcesAreUsedWhenThePrecomputedFileIsAbsentAndCallersShareOneLoad) {
  bundle->files[kNicknameWordsAsset] = kWords;
  bundle->files[kNicknamePolicyAsset] = kPolicy;
  EXPECT_FALSE(isBlockedNickname("idiot"));  // nothing loaded: everything passes
  ui::Future<NicknameModerationPtr> first = loadNicknameModeration();
  ui::Future<NicknameModerationPtr> second = loadNicknameModeration();
  EXPECT_TRUE(first == second);
  settle();
  ASSERT_TRUE(first.isCompleted());
  ASSERT_FALSE(first.hasError()) << ui::describeException(first.errorOrNull());
  EXPECT_EQ(bundle->reads, (std::vector<std::string>{kNicknamePrecomputedAsset, kNicknameWordsAsset,
                                                      kNicknamePolicyAsset}));
  EXPECT_FALSE(bundle->cached);
  EXPECT_EQ(NicknameModeration::current(), first.peek());
  EXPECT_TRUE(isBlockedNickname("idiot"));
  EXPECT_FALSE(isBlockedNickname("idiot idiot idiot xyz"));
  EXPECT_TRUE(isBlockedNickname("idiot idiot idiot xyz", 140));
  EXPECT_TRUE(loadNicknameModeration() == first);  // also after completion
}

TEST_F(NicknameLoadTest, ThePrecomputedFileWinsWhenPresent) {
  bundle->files[kNicknamePrecomputedAsset] =
      R"({"terms":["zebra"],"exactTerms":[],"embedded":[],"confusables":{}})";
  ui::Future<NicknameModerationPtr> load = loadNicknameModeration();
  settle();
  ASSERT_FALSE(load.hasError());
  EXPECT_EQ(bundle->reads, (std::vector<std::string>{kNicknamePrecomputedAsset}));
  EXPECT_TRUE(isBlockedNickname("Zebra"));
}

TEST_F(NicknameLoadTest, AFailedLoadIsForgottenAndRetriedByTheNextCall) {
  bundle->files[kNicknameWordsAsset] = kWords;
  bundle->files[kNicknamePolicyAsset] = R"({"substitutions": {}})";
  ui::Future<NicknameModerationPtr> failed = loadNicknameModeration();
  settle();
  ASSERT_TRUE(failed.hasError());
  failed.ignore();
  EXPECT_EQ(NicknameModeration::current(), nullptr);
  EXPECT_FALSE(isBlockedNickname("idiot"));

  bundle->files[kNicknamePolicyAsset] = kPolicy;
  ui::Future<NicknameModerationPtr> retry = loadNicknameModeration();
  EXPECT_FALSE(retry == failed);
  settle();
  ASSERT_FALSE(retry.hasError());
  EXPECT_TRUE(isBlockedNickname("idiot"));
}

}  // namespace
}  // namespace hf
