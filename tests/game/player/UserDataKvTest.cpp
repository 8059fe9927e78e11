/*
 * Checks a plain-text key/value store and its typed sibling by writing files, loading them and
 * comparing maps. Text passes through FromText into a map, or through Save onto disk and Load back
 * into a fresh object, so a value left in memory can't hide a loss. Files come in two forms: bare
 * lines with no header, and a form opened by "#kv 2" and closed by an "#end" line with the entry
 * count. IsStoreText decides which texts are whole, and Load turns to the backup when the file is
 * not.
 */
#include "player/UserDataKv.h"

#include "PlayerTestSupport.h"

#include "engine/Log.h"
#include "player/PlayerSupport.h"
#include "player/SaveTextHelper.h"
#include "player/UserDataKv2.h"

using namespace playertest;

namespace {
class UserDataKvTest : public PlayerDirTest {};
using Map = std::map<std::string, std::string>;
}  // namespace

// Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c". An empty key is kept, a
// line without "=" is dropped, and of two equal keys the later one wins.
TEST_F(UserDataKvTest, LinesSplitAtTheFirstEquals) {
  struct Case {
    const char* text;
    Map want;
  } cases[] = {
      {"a=b=c\r\n\r\nd=\r\n", {{"a", "b=c"}}},
      {"k=v\r\nx=1\r\n", {{"k", "v"}, {"x", "1"}}},
      {"=v\r\n", {{"", "v"}}},
      {"noequals\r\nk=v\r\n", {{"k", "v"}}},
      {"k=1\r\nk=2\r\n", {{"k", "2"}}},
      {"last=unterminated", {{"last", "unterminated"}}},
      // Old files are read as written: a backslash is only a byte.
      {"path=C:\\new\\e\r\n", {{"path", "C:\\new\\e"}}},
      // Written by hand, with Unix line ends or none at all.
      {"Language=English\n", {{"Language", "English"}}},
      {"Language=English\nSignInCount=2\n", {{"Language", "English"}, {"SignInCount", "2"}}},
      {"Language=English", {{"Language", "English"}}},
  };
  for (const auto& c : cases) {
    Map got;
    EXPECT_TRUE(UserDataKv::FromText(c.text, got)) << c.text;
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST_F(UserDataKvTest, SavesInKeyOrderAndLoadsBack) {
  UserDataKv kv;
  kv.Insert("b", "2");
  kv.Insert("a", "x=y");
  kv.Insert("A", "upper");
  ASSERT_TRUE(kv.Save());
  // Keys sort by byte value, which puts "A" (65) before "a" (97). The "=" inside a value is
  // written as "\e", and the last line counts the entries, here 3.
  EXPECT_EQ(Slurp(UserDataKv::FilePath()), "#kv 2\r\nA=upper\r\na=x\\ey\r\nb=2\r\n#end 3\r\n");
  UserDataKv r;
  // Load merges into what the object holds instead of clearing it, so this entry must still be
  // there afterwards.
  r.Insert("kept", "1");
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.GetAll(), (Map{{"A", "upper"}, {"a", "x=y"}, {"b", "2"}, {"kept", "1"}}));
}

TEST_F(UserDataKvTest, AMissingKeyIsRecordedEmptyAndNotReadBack) {
  UserDataKv kv;
  // Asking for an absent key inserts it with an empty value, so a read changes what the next Save
  // writes. Load then leaves empty entries out, which is why the second map is empty.
  EXPECT_EQ(kv.GetVal("Language"), "");
  ASSERT_TRUE(kv.Save());
  EXPECT_EQ(Slurp(UserDataKv::FilePath()), "#kv 2\r\nLanguage=\r\n#end 1\r\n");
  UserDataKv r;
  ASSERT_TRUE(r.Load());
  EXPECT_TRUE(r.GetAll().empty());
  EXPECT_EQ(r.GetVal("Language"), "");
}

TEST_F(UserDataKvTest, ContainerWithTheStoreKeyLoads) {
  Spit(UserDataKv::FilePath(), PlayerSupport::SealContainer("SignInCount=3\r\n", UserDataKv::GetKey()));
  UserDataKv kv;
  ASSERT_TRUE(kv.Load());
  EXPECT_EQ(kv.GetVal("SignInCount"), "3");
}

TEST_F(UserDataKvTest, StoresAreToldApartFromGarbageAndCutFiles) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    bool store;
  } cases[] = {
      {"", true},
      {"a=b\r\n", true},
      {"a=b", true},                 // no last line end
      {"junk\r\nk=v\r\n", true},     // a line without "="
      {"\x01\x02\xff torn", false},  // garbage
      {"a=b\r\n\0\0\0"s, false},      // zero bytes: a torn container
      {"#kv 2\r\na=b\r\n#end 1\r\n", true},
      {"#kv 2\r\n#end 0\r\n", true},
      {"#kv 2\r\na=b\r\n", false},  // cut at a line end
      {"#kv 2\r\na=b\r\nc=d\r\n#end 1\r\n", false},
      {"#kv 2\r\na=b\r\n#end 1", false},
      {"#kv 2\r\na=b\r\n#en", false},
  };
  // With a header, the closing line must be there, complete with its line end, and its number must
  // match the entries: two entries before "#end 1" are refused. Without a header there is no count
  // to check, so "a=b" passes.
  for (const auto& c : cases) EXPECT_EQ(UserDataKv::IsStoreText(c.text), c.store) << c.text;
}

TEST_F(UserDataKvTest, EveryValueRoundTrips) {
  // The values hold what the line format itself uses: line ends, "=", backslashes and a zero byte.
  // "C:\new\e\" would turn into something else if its backslashes were not escaped on writing. The
  // explicit length 3 keeps the zero byte in the string.
  const Map values = {{"multi", "line one\r\nline two\nthree\r"},
                      {"eq=key", "a=b==c"},
                      {"slash\\", "C:\\new\\e\\"},
                      {"zero", std::string("a\0b", 3)},
                      {"plain", "Language"}};
  UserDataKv kv;
  for (auto& [k, v] : values) kv.Insert(k, v);
  ASSERT_TRUE(kv.Save());
  UserDataKv r;
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.GetAll(), values);
}

TEST_F(UserDataKvTest, AStoreCutAtALineEndIsSetAsideForItsBackup) {
  UserDataKv kv;
  kv.Insert("SignInCount", "1");
  ASSERT_TRUE(kv.Save());
  // The second Save leaves the first one's content, with count 1, as the backup that Load falls
  // back to below.
  kv.Insert("SignInCount", "2");
  kv.Insert("rating", "5");
  ASSERT_TRUE(kv.Save());
  const std::string whole = Slurp(UserDataKv::FilePath());
  // "SignInCount" sorts before "rating", so the cut file still has its header and a readable
  // "SignInCount=2" but no closing line. Getting "1" below proves that the backup was used and not
  // the partial file.
  Spit(UserDataKv::FilePath(), whole.substr(0, whole.find("rating")));
  engine::LogCapture log;
  UserDataKv r;
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.GetAll(), (Map{{"SignInCount", "1"}}));
  EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(UserDataKvTest, AHandWrittenLanguageIsRead) {
  for (const char* text : {"Language=English", "Language=English\n", "Language=English\r\n"}) {
    SCOPED_TRACE(text);
    Spit(UserDataKv::FilePath(), text);
    engine::LogCapture log;
    UserDataKv kv;
    ASSERT_TRUE(kv.Load());
    EXPECT_EQ(kv.GetVal("Language"), "English");
    EXPECT_FALSE(log.contains("damaged"));
  }
}

TEST_F(UserDataKvTest, EmptyFileBesideAnEmptyBackupIsLogged) {
  Spit(UserDataKv::FilePath(), "");
  Spit(SaveFile::BackupPath(UserDataKv::FilePath()), "");
  engine::LogCapture log;
  UserDataKv kv;
  ASSERT_TRUE(kv.Load());
  EXPECT_TRUE(kv.GetAll().empty());
  EXPECT_TRUE(log.contains("both empty"));
}

TEST_F(UserDataKvTest, TypedStoreRoundTrip) {
  UserDataKv2 kv2;
  kv2.Data().BoolMap["GuideUiLevelStart"] = true;
  kv2.Data().MapStringIntMap["BossLevelEnterCount"] = {{"2025.12.23", 2}};
  kv2.Data().VectorStringMap["order"] = {"b", "a"};
  ASSERT_TRUE(kv2.Save());
  UserDataKv2 r;
  ASSERT_TRUE(r.Load());
  EXPECT_EQ(r.Data(), kv2.Data());
  EXPECT_TRUE(UserDataKv2::IsStoreText(Slurp(UserDataKv2::FilePath())));
  // Text in another format has to be refused too, not only a damaged store.
  EXPECT_FALSE(UserDataKv2::IsStoreText("<Root/>"));
}
